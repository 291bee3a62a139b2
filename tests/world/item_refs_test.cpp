// Item references: a reference waiting in a queue reads as none once its item
// is destroyed, slots are reused under new references, and a reference names
// items of its own world only.
#include <gtest/gtest.h>

#include <functional>

#include "world/world_fixture.h"

namespace {

// Clock is declared before World, because World takes Clock.Function() when it is built.
struct TRefWorld {
  TManualClock Clock;
  TWorld World{nullptr, kTestItemClasses, {}, Clock.Function()};
};

TEST(ItemRefs, AReferenceWaitingInAQueueReadsAsNoneOnceItsItemIsDestroyed) {
  // Alive tells whether shell must still be found. The four ways that destroy it must read as
  // null; DeleteLater with no flag and moving to the root keep it.
  const struct {
    const char* Name;
    std::function<void(TWorld&, TItem& Group, TItem& Shell)> Remove;
    bool Alive;
  } cases[] = {
      {"destroyed at the flush", [](TWorld& w, TItem&, TItem& s) { w.DeleteLater(&s, death_flag::Destroy); }, false},
      {"destroyed with its parent", [](TWorld& w, TItem& g, TItem&) { w.DeleteLater(&g, death_flag::Destroy); },
       false},
      {"taken out and dropped", [](TWorld& w, TItem&, TItem& s) { w.RemoveItem(&s).reset(); }, false},
      {"the world cleared", [](TWorld& w, TItem&, TItem&) { w.ClearWorld(); }, false},
      {"taken out to be kept", [](TWorld& w, TItem&, TItem& s) { w.DeleteLater(&s, 0); }, true},
      {"moved to the root", [](TWorld& w, TItem&, TItem& s) { w.MoveItem(&s, nullptr); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRefWorld r;
    TItem* group = r.World.AddItem(NewItem<TGadget>("Group", &r.World));
    TItem* shell = group->AddChild(NewItem<TGadget>("Shell", &r.World));
    // The reference is stored as the event's argument before the removal happens.
    r.World.Events.Post(world_event::RemoveItem, r.World.ItemRefs.Ref(shell));
    c.Remove(r.World, *group, *shell);
    r.World.FlushDeletions();
    // The event stays queued through the flush; only what its reference resolves to changes.
    ASSERT_EQ(r.World.Events.Count(), 1);
    EXPECT_EQ(r.World.ItemRefs.Get(r.World.Events[0].Args[0]), c.Alive ? shell : nullptr);
  }
}

TEST(ItemRefs, AFreedSlotIsReusedUnderANewReference) {
  TRefWorld r;
  TWorld& world = r.World;
  std::vector<int32_t> old;
  for (int round = 0; round < 3; ++round) {
    TItem* item = world.AddItem(NewItem<TGadget>("Shell", &world));
    // A live item keeps one value. Once it goes, that value resolves to null, and a later item
    // never receives it again even though it reuses the slot.
    const int32_t ref = world.ItemRefs.Ref(item);
    EXPECT_EQ(world.ItemRefs.Ref(item), ref) << "an item keeps its reference while it lives";
    EXPECT_EQ(world.ItemRefs.Get(ref), item);
    for (int32_t stale : old) EXPECT_NE(ref, stale);
    old.push_back(ref);
    if (round < 2)
      world.RemoveItem(item).reset();
    else
      world.ClearWorld();
    EXPECT_EQ(world.ItemRefs.Get(ref), nullptr);
  }
  EXPECT_EQ(world.ItemRefs.SlotCount(), 1) << "one item named at a time needs one slot";

  TItem* a = world.AddItem(NewItem<TGadget>("A", &world));
  TItem* b = world.AddItem(NewItem<TGadget>("B", &world));
  const int32_t refA = world.ItemRefs.Ref(a), refB = world.ItemRefs.Ref(b);
  EXPECT_EQ(world.ItemRefs.Get(refA), a);
  EXPECT_EQ(world.ItemRefs.Get(refB), b);
  // Values never handed out resolve to null, including refA with one bit flipped and refA + 5.
  for (int32_t made : {TItemRefs::None, 0, 1, INT32_MAX, refA ^ (1 << 16), refA + 5})
    EXPECT_EQ(world.ItemRefs.Get(made), nullptr) << made;
  EXPECT_EQ(world.ItemRefs.Ref(nullptr), TItemRefs::None);
}

TEST(ItemRefs, AReferenceNamesItemsOfItsOwnWorldOnly) {
  TRefWorld here, there;
  auto stranger = NewItem<TGadget>("Stranger", &there.World);
  // An item that belongs to another world gets None here.
  EXPECT_EQ(here.World.ItemRefs.Ref(stranger.get()), TItemRefs::None);

  // An item moved into another world's tree leaves the references of its first world.
  TItem* traveller = there.World.AddItem(NewItem<TGadget>("Traveller", &there.World));
  const int32_t ref = there.World.ItemRefs.Ref(traveller);
  TItem* host = here.World.AddItem(NewItem<TGadget>("Host", &here.World));
  // Removing traveller from its first world drops its reference there; the new world hands out a
  // fresh one.
  host->AddChild(there.World.RemoveItem(traveller));
  EXPECT_EQ(there.World.ItemRefs.Get(ref), nullptr);
  EXPECT_EQ(here.World.ItemRefs.Get(here.World.ItemRefs.Ref(traveller)), traveller);
}

}  // namespace
