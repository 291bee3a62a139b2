// TItemRefs: the world's 32-bit references to items, for command arguments
// that name an item which may be destroyed before the command is handled. A
// reference is a slot index and the slot's generation: an item keeps its slot
// while it lives; when it is destroyed the slot is freed and its generation
// moves on, so every reference issued for the item reads as none from then on.
// Freed slots are reused, so the table never holds more slots than items that
// were named and alive at the same time.
#pragma once

#include <cstdint>
#include <vector>

class TItem;
class TWorld;

class TItemRefs {
 public:
  static constexpr int32_t None = -1;

  // References to items of Owner only.
  explicit TItemRefs(const TWorld* Owner) : Owner(Owner) {}
  TItemRefs(const TItemRefs&) = delete;
  TItemRefs& operator=(const TItemRefs&) = delete;

  // The item's reference; its slot is taken on the first call. None for null,
  // an item of another world, or when every slot holds a living item.
  int32_t Ref(TItem* Item);
  // The living item the reference names; null for None, a reference whose item
  // has been destroyed, and any number no reference has.
  TItem* Get(int32_t Ref) const;
  // Called as the item is destroyed or leaves the world: its slot is freed and
  // every reference to it goes stale.
  void Forget(TItem& Item);

  // Slots taken or free.
  int32_t SlotCount() const { return int32_t(Slots.size()); }

 private:
  struct TSlot {
    TItem* Item = nullptr;
    int32_t Generation = 1;  // 1 .. kMaxGeneration; no reference is 0
  };

  const TWorld* Owner;
  std::vector<TSlot> Slots;
  std::vector<int32_t> FreeSlots;
};
