// The item classes every world registers first, in registration order; scene
// files name them.
#include "engine/world/item.h"
#include "engine/world/world.h"

std::span<const TItemClass* const> EngineItemClasses() {
  static const TItemClass* const classes[] = {&TItem::Class};
  return classes;
}
