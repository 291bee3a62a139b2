// The item classes every world registers first, in registration order; scene
// files name them.
#include "engine/terrain/landscape.h"
#include "engine/terrain/sky.h"
#include "engine/world/item.h"
#include "engine/world/world.h"

std::span<const TItemClass* const> EngineItemClasses() {
  static const TItemClass* const classes[] = {&TItem::Class, &TSky::Class, &TBigLandscape::Class,
                                              &TIslandLandcape::Class};
  return classes;
}
