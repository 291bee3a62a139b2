/*
 * Backs TItemRefs with a slot table: Ref gives an item a freed slot first, else a new one up to
 * kMaxSlots, and packs the slot's generation above its index; Get unpacks a reference and returns
 * the slot's item only while the generations match; Forget empties the slot, advances its
 * generation and queues the slot for reuse.
 */
#include "engine/world/item_refs.h"

#include "engine/world/item.h"

namespace {

// A reference: the generation above the slot index; the sign bit stays clear.
constexpr int32_t kSlotBits = 16;
constexpr int32_t kMaxSlots = 1 << kSlotBits;
// With 16 slot bits this is 32767, so 32767 << 16 | 65535 stays below 2^31 and no reference is
// negative or equal to None.
constexpr int32_t kMaxGeneration = (1 << (31 - kSlotBits)) - 1;

}  // namespace

int32_t TItemRefs::Ref(TItem* Item) {
  if (!Item || Item->World != Owner) return None;
  int32_t slot = Item->RefSlot;
  if (slot < 0) {
    if (!FreeSlots.empty()) {
      slot = FreeSlots.back();
      FreeSlots.pop_back();
    } else if (SlotCount() < kMaxSlots) {
      slot = SlotCount();
      Slots.emplace_back();
    } else {
      return None;
    }
    Slots[size_t(slot)].Item = Item;
    Item->RefSlot = slot;
  }
  // Generation 3 in slot 5 gives 3 << 16 | 5 = 196613.
  return Slots[size_t(slot)].Generation << kSlotBits | slot;
}

TItem* TItemRefs::Get(int32_t Ref) const {
  if (Ref < 0) return nullptr;
  const int32_t slot = Ref & (kMaxSlots - 1);
  if (slot >= SlotCount()) return nullptr;
  const TSlot& entry = Slots[size_t(slot)];
  return entry.Generation == Ref >> kSlotBits ? entry.Item : nullptr;
}

void TItemRefs::Forget(TItem& Item) {
  const int32_t slot = Item.RefSlot;
  if (slot < 0 || slot >= SlotCount() || Slots[size_t(slot)].Item != &Item) return;
  TSlot& entry = Slots[size_t(slot)];
  entry.Item = nullptr;
  // Cycles 1..kMaxGeneration and never reaches 0: 32767 % 32767 + 1 = 1.
  entry.Generation = entry.Generation % kMaxGeneration + 1;
  FreeSlots.push_back(slot);
  Item.RefSlot = -1;
}
