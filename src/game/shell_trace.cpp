// The smoke trail of a projectile.
#include "game/shell_trace.h"

#include "engine/fx/particle_system.h"
#include "game/game_world.h"

const TItemClass TShellTrace::Class = {"TShellTrace", CreateItemOf<TShellTrace>};

void TShellTrace::Initialize() {
  TItem::Initialize();
  // Children are initialised after the item itself.
  for (auto& child : Children)
    if (child) child->Initialize();
}

void TShellTrace::Track(const TVector3& Position, const TVector3& V) {
  SetPosition(Position);
  const TGameWorld* game = GameWorldOf(World);
  // Without a game world, the smoke gets no wind drift.
  const TVector3 drift = game ? game->WindDrift() : TVector3{};
  for (auto& child : Children)
    if (auto* system = dynamic_cast<TParticleSystem*>(child.get())) {
      system->InitialVelocity = V;
      system->Acceleration = drift;
    }
}

bool TShellTrace::Process() {
  const bool result = TItem::Process();
  // Until Stop is called, the trail only follows Track.
  if (!Stopped) return result;
  bool smoking = false;
  for (auto& child : Children)
    if (auto* system = dynamic_cast<TParticleSystem*>(child.get())) {
      // Emission is stopped again each tick; only particle systems keep the trace alive, and it is
      // deleted once none of them has particles left.
      system->EmissionStopped = true;
      smoking = smoking || system->ParticleCount() > 0;
    }
  if (!smoking && World) World->DeleteLater(this, death_flag::Destroy);
  return result;
}
