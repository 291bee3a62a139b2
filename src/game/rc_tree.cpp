// The island tree: the sound of its fire while it burns, and its removal
// once it has sunk out of the world.
#include "game/rc_tree.h"

#include "engine/world/world.h"
#include "game/game_world.h"

const TItemClass TRCTree::Class = {"TRCTree", CreateItemOf<TRCTree>};

bool TRCTree::Process() {
  const bool result = TColoredTree::Process();
  if (Burning)
    if (TGameWorld* game = GameWorldOf(World)) game->PlayFireSound(GetWorldPosition());
  if (World && Position.Y < -World->Extent.Y) World->DeleteLater(this, death_flag::Destroy);
  return result;
}
