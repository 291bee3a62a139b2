// The smoke trail of a projectile.
#include "game/shell_trace.h"

#include "engine/world/world.h"

const TItemClass TShellTrace::Class = {"TShellTrace", CreateItemOf<TShellTrace>};

void TShellTrace::Initialize() {
  TItem::Initialize();
  for (auto& child : Children)
    if (child) child->Initialize();
}

void TShellTrace::Track(const TVector3& Position) { SetPosition(Position); }

bool TShellTrace::Process() {
  const bool result = TItem::Process();
  if (Stopped && World) World->DeleteLater(this, death_flag::Destroy);
  return result;
}
