// Item references through the world's temporary store.
#include "engine/actors/item_ref.h"

#include <cstring>

#include "engine/world/world.h"

namespace item_ref {

int32_t Store(TWorld& World, TItem* Item) {
  return Item ? World.TempStore.AddData(&Item, int32_t(sizeof(Item))) : None;
}

TItem* Take(TWorld& World, int32_t Entry) {
  const uint8_t* data = World.TempStore.GetData(Entry);
  if (!data || World.TempStore.GetDataSize(Entry) != int32_t(sizeof(TItem*))) return nullptr;
  TItem* item;
  std::memcpy(&item, data, sizeof(item));
  World.TempStore.DeleteData(Entry);
  return item;
}

}  // namespace item_ref
