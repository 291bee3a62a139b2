// The island tree's removal once it has sunk out of the world.
#include "game/rc_tree.h"

#include "engine/world/world.h"

const TItemClass TRCTree::Class = {"TRCTree", CreateItemOf<TRCTree>};

bool TRCTree::Process() {
  const bool result = TColoredTree::Process();
  if (World && Position.Y < -World->Extent.Y) World->DeleteLater(this, death_flag::Destroy);
  return result;
}
