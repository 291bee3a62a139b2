// Items carried by 32-bit command arguments: the item's address is kept as an
// entry of the world's temporary store and the argument is the entry number.
// Every stored reference must be taken exactly once, by whoever handles the
// command, which frees the entry.
#pragma once

#include <cstdint>

class TItem;
class TWorld;

namespace item_ref {

inline constexpr int32_t None = -1;

// The entry holding Item; None for null.
int32_t Store(TWorld& World, TItem* Item);
// The item of the entry, which is freed; null for None or an entry that holds no item.
TItem* Take(TWorld& World, int32_t Entry);

}  // namespace item_ref
