// The world: fixed ticks with a capped catch-up, pausing, random streams, deferred
// deletion, look-ups, moving items, lights and messages.
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace {

class WorldTest : public ::testing::Test {
 protected:
  // Clock and Renderer are declared before World, so both exist when the world is constructed with
  // the clock function. Paused is set to false after Initialize so that ticks process ordinary
  // items.
  WorldTest() : World(nullptr, kTestItemClasses, {}, Clock.Function()) {
    World.Renderer = &Renderer;
    World.Initialize();
    World.Paused = false;
  }

  // Adds a root-level gadget and sets its flags. The default of 3 is what the tests use for items
  // processed every tick, and tests pass other flags to change that.
  TItem* Add(std::string_view name, int32_t flags = 3) {
    TItem* item = World.AddItem(NewItem<TGadget>(name, &World));
    item->Flags = flags;
    return item;
  }

  TManualClock Clock;
  TRecordingRenderer Renderer;
  TWorld World;
};

// The tick is 30 ms. The first frame sees 95 ms, which runs 3 ticks (90 ms) and keeps a 5 ms
// remainder as Now - ProcessTime. Adding 26 ms makes 31 ms due, which is one more tick with 1 ms
// left. AfterTick runs once per tick.
TEST_F(WorldTest, AFrameRunsTheDueTicksAndKeepsTheRemainder) {
  TItem* item = Add("ticker");
  int32_t afterTicks = 0;
  World.AfterTick = [&](TCommandQueue&) { ++afterTicks; };
  const uint32_t start = World.ProcessTime;

  Clock.Now = start + 95;
  World.Frame();
  EXPECT_EQ(World.TickCount, 3);
  EXPECT_EQ(item->ProcessCount, 3);
  EXPECT_EQ(afterTicks, 3);
  EXPECT_EQ(World.Now - World.ProcessTime, 5u);

  Clock.Now += 26;  // 31 ms due: one more tick
  World.Frame();
  EXPECT_EQ(World.TickCount, 4);
}

// 600007 ms have passed, but only 1000 ms worth of ticks run: 33 ticks, or 990 ms. The skipped
// time is dropped in whole 30 ms ticks, so the 7 ms phase (600007 mod 30) survives. With a tick of
// 2500 ms, longer than the 1000 ms limit, a frame still runs one tick, and the remainder stays
// under one tick length.
TEST_F(WorldTest, AfterAStallAFrameCatchesUpASecondOfTicksAndSkipsTheRest) {
  const uint32_t start = World.ProcessTime;
  Clock.Now = start + 10 * 60 * 1000 + 7;  // ten minutes stopped, 7 ms into a tick
  World.Frame();
  EXPECT_EQ(World.TickCount, 33) << "1000 ms of 30 ms ticks";
  EXPECT_EQ(World.Now - World.ProcessTime, 7u) << "the skipped time is whole ticks";
  Clock.Now += 30;
  World.Frame();
  EXPECT_EQ(World.TickCount, 34) << "then the ticks follow the clock again";

  World.TickLength = 2500;  // longer than the limit: still one tick a frame
  Clock.Now += 60000;
  World.Frame();
  EXPECT_EQ(World.TickCount, 35);
  EXPECT_LT(World.Now - World.ProcessTime, 2500u);
}

// The first pass has the renderer inactive; the second has it active with a lost device. In both,
// 61 ms still run two 30 ms ticks, so drawing state never holds back processing.
TEST_F(WorldTest, TicksRunWhileTheRendererCannotDraw) {
  Add("ticker");
  for (bool active : {false, true}) {
    Renderer.Active = active;
    Renderer.RendererState = active ? renderer_state::DeviceLost : renderer_state::Running;
    const int32_t before = World.TickCount;
    Clock.Now += 61;
    World.Frame();
    EXPECT_EQ(World.TickCount - before, 2);
  }
}

// Initialize is called again at the new clock value, so time is measured from just before the
// wrap. 40 ms across zero still counts as 40 ms and gives one tick. With a tick length of zero,
// the frame must still return and run ticks rather than loop forever.
TEST_F(WorldTest, TheClockMayWrapAndADamagedTickLengthCannotStallTheLoop) {
  Clock.Now = 0xFFFFFFF0u;
  World.Initialize();
  Clock.Now += 40;  // wraps past zero
  World.Frame();
  EXPECT_EQ(World.TickCount, 1);

  World.TickLength = 0;  // as a damaged scene could set it
  Clock.Now += 100;
  World.Frame();
  EXPECT_GT(World.TickCount, 1);
}

// While paused, only items flagged ProcessPaused run, and a child needs the flag itself. The gui
// item's plain child is skipped, while its flagged child runs. Once unpaused, all the processed
// items run again.
TEST_F(WorldTest, APausedWorldProcessesOnlyItemsMarkedForIt) {
  TItem* plain = Add("plain");
  TItem* gui = Add("gui", 3 | item_flag::ProcessPaused);
  TItem* child = gui->AddChild(NewItem<TItem>("child", &World));
  TItem* pausedChild = gui->AddChild(NewItem<TItem>("pausedChild", &World));
  pausedChild->Flags |= item_flag::ProcessPaused;
  TItem* idle = Add("idle", item_flag::Visible | item_flag::ProcessPaused);  // not processed at all

  World.Paused = true;
  World.Tick();
  World.Tick();
  EXPECT_EQ(plain->ProcessCount, 0);
  EXPECT_EQ(gui->ProcessCount, 2);
  EXPECT_EQ(child->ProcessCount, 0);
  EXPECT_EQ(pausedChild->ProcessCount, 2);
  EXPECT_EQ(idle->ProcessCount, 0);

  World.Paused = false;
  World.Tick();
  EXPECT_EQ(plain->ProcessCount, 1);
  EXPECT_EQ(child->ProcessCount, 1);
}

// Each stream keeps its own state: drawing from stream 3 between reseeding stream 0 and drawing
// from it leaves stream 0's sequence unchanged. Random(1) stays within [0, 1].
TEST_F(WorldTest, EachRandomStreamRepeatsForTheSameSeed) {
  auto draw = [&](int32_t stream, int n) {
    World.RandomStream = stream;
    std::vector<float> values;
    for (int i = 0; i < n; ++i) values.push_back(World.Random(1));
    return values;
  };
  World.SetRandomSeed(0, 12345, 1);
  World.SetRandomSeed(3, 777, 3);
  const std::vector<float> first = draw(0, 4);
  const std::vector<float> other = draw(3, 4);
  World.SetRandomSeed(0, 12345, 1);
  draw(3, 2);  // another stream moving does not disturb stream 0
  EXPECT_EQ(draw(0, 4), first);
  EXPECT_NE(first, other);
  for (float v : first) EXPECT_TRUE(v >= 0 && v <= 1);

  World.RandomStream = 0;
  World.SetRandomSeed(0, 1, 1);
  // Pins the first draw after seed 1, so any change to the generator fails here.
  EXPECT_FLOAT_EQ(World.Random(1), float(97781174.0 / 4294967295.0));
  // RandomInt(6) gives 0 to 5, RandomSigned(2) stays within [-2, 2], and RandomInt(0) gives 0.
  for (int i = 0; i < 200; ++i) {
    const int32_t n = World.RandomInt(6);
    EXPECT_TRUE(n >= 0 && n < 6);
    const float s = World.RandomSigned(2);
    EXPECT_TRUE(s >= -2 && s <= 2);
  }
  EXPECT_EQ(World.RandomInt(0), 0);
}

// Two DeleteLater calls for the same item leave a single pending entry. The item is still
// processed in that tick and stays in the tree until FlushDeletions. The flush removes it,
// renumbers the remaining root's Index to 0, and a second flush with nothing pending changes
// nothing.
TEST_F(WorldTest, DeleteLaterRemovesOnceAtTheFlushAfterTheTick) {
  TItem* doomed = Add("doomed");
  TItem* keeper = Add("keeper");
  World.AfterTick = [&](TCommandQueue&) {
    World.DeleteLater(doomed, death_flag::Destroy);
    World.DeleteLater(doomed, death_flag::Destroy);
  };
  World.Tick();
  EXPECT_EQ(World.PendingDeletions.size(), 1u);
  EXPECT_EQ(World.RootCount(), 2);  // still there until the flush
  EXPECT_EQ(doomed->ProcessCount, 1);

  World.AfterTick = nullptr;
  World.FlushDeletions();
  EXPECT_TRUE(World.PendingDeletions.empty());
  ASSERT_EQ(World.RootCount(), 1);
  EXPECT_EQ(World.RootItem(0), keeper);
  EXPECT_EQ(keeper->Index, 0);
  World.FlushDeletions();
  EXPECT_EQ(World.RootCount(), 1);
}

// Both entries are pending when the flush runs; the root count of zero shows that the parent went
// and took the child with it.
TEST_F(WorldTest, DeletingAParentAndItsChildTogetherFreesEachOnce) {
  TItem* parent = Add("parent");
  TItem* child = parent->AddChild(NewItem<TItem>("child", &World));
  World.DeleteLater(parent, death_flag::Destroy);
  World.DeleteLater(child, death_flag::Destroy);
  World.FlushDeletions();  // the child goes with its parent; its own entry must not be used
  EXPECT_EQ(World.RootCount(), 0);
}

// Without death_flag::Destroy the item leaves the tree but stays alive, and TakeDetachedItem hands
// its ownership to the caller under the same pointer. The template list then holds the pointer
// without owning it.
TEST_F(WorldTest, ItemsTakenOutWithoutTheDestroyFlagStayAlive) {
  TItem* tank = Add("tank");
  World.DeleteLater(tank, 0);
  World.FlushDeletions();
  EXPECT_EQ(World.RootCount(), 0);
  std::unique_ptr<TItem> kept = World.TakeDetachedItem(tank);
  ASSERT_EQ(kept.get(), tank);
  World.AddTemplate(tank);
  EXPECT_EQ(World.FindTemplate("tank"), tank);
  kept.reset();  // a destroyed template leaves the list
  EXPECT_EQ(World.FindTemplate("tank"), nullptr);
}

// FindTemplate matches names with case. FindItem ignores case, and its second argument decides
// whether children are searched: with false only the root "Group" is found, with true the nested
// "Shell" is found. ClearTemplates empties the list.
TEST_F(WorldTest, TemplatesCompareNamesExactlyAndItemsIgnoreCase) {
  auto prototype = NewItem<TItem>("Shell", &World);
  World.AddTemplate(prototype.get());
  EXPECT_EQ(World.FindTemplate("Shell"), prototype.get());
  EXPECT_EQ(World.FindTemplate("shell"), nullptr);

  TItem* group = Add("Group");
  TItem* deep = group->AddChild(NewItem<TItem>("Shell", &World));
  EXPECT_EQ(World.FindItem("GROUP", false), group);
  EXPECT_EQ(World.FindItem("shell", false), nullptr);
  EXPECT_EQ(World.FindItem("sHeLl", true), deep);
  World.ClearTemplates();
  EXPECT_EQ(World.FindTemplate("Shell"), nullptr);
}

// ForEachItem visits each item before its children, children in order, and then the next root. It
// returns the first item for which the callback returns true, or null when none does.
TEST_F(WorldTest, ForEachItemVisitsDepthFirstAndStopsOnTrue) {
  TItem* a = Add("a");
  a->AddChild(NewItem<TItem>("a1", &World))->AddChild(NewItem<TItem>("a11", &World));
  a->AddChild(NewItem<TItem>("a2", &World));
  Add("b");
  std::string order;
  EXPECT_EQ(World.ForEachItem([&](TItem& item) {
    order += item.Name + " ";
    return false;
  }),
            nullptr);
  EXPECT_EQ(order, "a a1 a11 a2 b ");
  TItem* found = World.ForEachItem([](TItem& item) { return item.Name == "a2"; });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, "a2");
}

// MoveItem with a null parent appends the item as the last root. It keeps the pending deletion and
// DeathFlags. Moving it back under "Shells" removes it from the roots, and the later flush deletes
// it from its new place.
TEST_F(WorldTest, MoveItemReattachesWithoutDestroying) {
  TItem* shells = Add("Shells");
  TItem* shell = shells->AddChild(NewItem<TItem>("shell", &World));
  World.DeleteLater(shell, death_flag::Destroy);  // pending deletion does not stop the move
  World.MoveItem(shell, nullptr);
  EXPECT_EQ(shells->ChildCount(), 0);
  ASSERT_EQ(World.RootCount(), 2);
  EXPECT_EQ(World.RootItem(1), shell);
  EXPECT_EQ(shell->Parent, nullptr);
  EXPECT_EQ(shell->DeathFlags, death_flag::Destroy);

  World.MoveItem(shell, shells);
  EXPECT_EQ(shell->Parent, shells);
  EXPECT_EQ(World.RootCount(), 1);
  World.FlushDeletions();  // now found under its new parent
  EXPECT_EQ(shells->ChildCount(), 0);
}

// During its own Process the lander moves itself to the roots and spawns a root item, so the tick
// must cope with the tree changing under it. Three roots means exactly one item was spawned, so
// the lander ran once in that tick even after moving.
TEST_F(WorldTest, ItemsMayMoveAndSpawnWhileTheTickRuns) {
  class TLander : public TItem {
   public:
    using TItem::TItem;
    bool Process() override {
      if (Parent) World->MoveItem(this, nullptr);
      World->AddItem(NewItem<TItem>("spawned", World));
      return TItem::Process();
    }
  };
  TItem* group = Add("group");
  group->AddChild(NewItem<TLander>("lander", &World));
  World.Tick();
  EXPECT_EQ(group->ChildCount(), 0);
  EXPECT_EQ(World.RootCount(), 3);  // group, the lander, one spawned item
}

// Directional lights are kept ahead of point lights. After adding ranges 1 and 2 as points and
// then the sun, the order is 3, 2, 1, and DirectionalCount counts the directional lights at the
// front.
TEST_F(WorldTest, ADirectionalLightGoesBeforeThePointLights) {
  TLight point1{}, point2{}, sun{};
  point1.Kind = lkPoint;
  point1.Range = 1;
  point2.Kind = lkPoint;
  point2.Range = 2;
  sun.Kind = lkDirectional;
  sun.Range = 3;
  World.AddLight(point1);
  World.AddLight(point2);
  EXPECT_EQ(World.AddLight(sun), 2);
  ASSERT_EQ(World.Lights.size(), 3u);
  EXPECT_EQ(World.Lights[0].Range, 3);
  EXPECT_EQ(World.Lights[1].Range, 2);
  EXPECT_EQ(World.Lights[2].Range, 1);
  EXPECT_EQ(World.DirectionalCount, 1);
  // The renderer's slots hold the lights in the world's order.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Renderer.Lights[i].Range, World.Lights[i].Range) << i;

  // Deleting the sun leaves two lights, so the renderer's third slot is disabled and the first two
  // slots are refreshed in the world's order.
  World.DeleteLight(0);
  EXPECT_EQ(World.DirectionalCount, 0);
  ASSERT_EQ(World.Lights.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Renderer.Lights[i].Range, World.Lights[i].Range) << i;
  EXPECT_FALSE(Renderer.Enabled[2]);

  TLight turned = point1;
  turned.Kind = lkDirectional;
  // When SetLight turns a point light directional, the light moves to the front, and the
  // renderer's slots follow the new order.
  World.SetLight(1, turned);  // becomes directional: moves to the front
  EXPECT_EQ(World.DirectionalCount, 1);
  EXPECT_EQ(World.Lights[0].Kind, lkDirectional);
  EXPECT_EQ(Renderer.Lights[0].Kind, lkDirectional);
  EXPECT_EQ(Renderer.Lights[1].Range, World.Lights[1].Range);

  // ClearLights also disables the renderer slots that were in use.
  World.ClearLights();
  EXPECT_TRUE(World.Lights.empty());
  EXPECT_FALSE(Renderer.Enabled[0] || Renderer.Enabled[1]);
}

// Lights beyond the renderer's 8 slots still get world indices 0 to 11. Once the world list
// reaches kMaxWorldLights, AddLight refuses and returns -1.
TEST_F(WorldTest, LightsBeyondTheRendererSlotsStayInTheWorldOnly) {
  TLight point{};
  point.Kind = lkPoint;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(World.AddLight(point), i);
  EXPECT_EQ(World.Lights.size(), 12u);
  World.Lights.resize(kMaxWorldLights, point);
  EXPECT_EQ(World.AddLight(point), -1);
}

// The renderer gets only the red, green and blue bytes, 0x112233, while the world keeps the full
// packed value with its fourth byte.
TEST_F(WorldTest, AmbientGoesToTheRendererAsRgb) {
  World.SetAmbient(PackColor(0x11, 0x22, 0x33, 0x44));
  EXPECT_EQ(Renderer.AmbientColor, 0x112233u);
  EXPECT_EQ(World.Ambient, PackColor(0x11, 0x22, 0x33, 0x44));
}

// Only items currently set to receive messages get them, so turning b off takes it out of
// delivery.
TEST_F(WorldTest, MessagesReachTheListedItemsInOrder) {
  struct TListener : TItem {
    using TItem::TItem;
    void HandleMessage(const TCommand& message) override { Seen.push_back(message.Code); }
    std::vector<int32_t> Seen;
  };
  auto* a = static_cast<TListener*>(World.AddItem(NewItem<TListener>("a", &World)));
  auto* b = static_cast<TListener*>(World.AddItem(NewItem<TListener>("b", &World)));
  a->SetReceivesMessages(true);
  b->SetReceivesMessages(true);
  b->SetReceivesMessages(false);
  TCommand message;
  message.Code = renderer_event::Suspend;
  World.HandleMessage(message);
  EXPECT_EQ(a->Seen, std::vector<int32_t>{renderer_event::Suspend});
  EXPECT_TRUE(b->Seen.empty());
  EXPECT_TRUE(Renderer.Active) << "window events reach the renderer from the application, not through the world";
}

// After two ticks, the queued command keeps its Code and Args[0], and Args[3] carries the tick
// count, 2.
TEST_F(WorldTest, TimedCommandsCarryTheTickCount) {
  World.Tick();
  World.Tick();
  TCommand command;
  command.Code = 600;
  command.Args[0] = 7;
  World.PostTimedCommand(command);
  ASSERT_EQ(World.TimedCommands.Count(), 1);
  EXPECT_EQ(World.TimedCommands[0].Code, 600);
  EXPECT_EQ(World.TimedCommands[0].Args[0], 7);
  EXPECT_EQ(World.TimedCommands[0].Args[3], 2);
}

// TItem holds index 0 and the test classes come after it. Registering a class again returns its
// first index. Name lookup matches case, and CreateItem builds the named class with ClassIndex
// set, or returns null for an unknown name.
TEST_F(WorldTest, TheRegistryKeepsTheFirstIndexOfAName) {
  EXPECT_EQ(World.ItemClassIndex("TItem"), 0);
  const int32_t gadget = World.ItemClassIndex("TGadget");
  EXPECT_GT(gadget, 0);
  EXPECT_EQ(World.RegisterItemClass(TGadget::Class), gadget);
  EXPECT_EQ(World.ItemClassIndex("tgadget"), -1);
  std::unique_ptr<TItem> made = World.CreateItem("TGadget", "made");
  ASSERT_NE(dynamic_cast<TGadget*>(made.get()), nullptr);
  EXPECT_EQ(made->ClassIndex, gadget);
  EXPECT_EQ(World.CreateItem("TNothing", "x"), nullptr);
}

}  // namespace
