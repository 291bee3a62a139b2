#include <gtest/gtest.h>

#include "game/rc_tree.h"
#include "game_fixture.h"

namespace {

using IslandTrees = GameTest;

// A tree that can burn, with a collision sphere of radius 200 around its crown.
std::unique_ptr<TRCTree> MakeTree(TWorld& World, const TVector3& Position, int32_t BurningTime = 100) {
  auto tree = NewItem<TRCTree>("Tree", &World);
  tree->BurningTime = BurningTime;
  tree->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 300, 0}, {200, 200, 200}));
  tree->SetPosition(Position);
  return tree;
}

TEST_F(IslandTrees, TheGameWorldCreatesThemByName) {
  std::unique_ptr<TItem> tree = World.CreateItem("TRCTree", "Tree");
  ASSERT_NE(dynamic_cast<TRCTree*>(tree.get()), nullptr);
}

TEST_F(IslandTrees, ATreeOverOpenWaterSinksAndIsDeletedOnceBelowTheWorld) {
  World.Extent.Y = 100;
  TItem* trees = World.AddItem(NewItem<TItem>("Trees", &World));
  TRCTree* sinking = static_cast<TRCTree*>(trees->AddChild(MakeTree(World, {0, kGround, 0})));
  Map.FloorHeight = 2000;  // the whole map is open water
  int32_t ticks = 0;
  while (trees->ChildCount() > 0 && ticks < 500) {
    ASSERT_GE(sinking->Position.Y, -100 - 10) << ticks;
    World.Tick();
    ++ticks;
  }
  // Ten units a tick from 1024 to below -100.
  EXPECT_EQ(ticks, 113);
  EXPECT_EQ(trees->ChildCount(), 0);
}

TEST_F(IslandTrees, ABlastSetsBurningTheTreesItReachesAndNoOthers) {
  TItem* trees = World.AddItem(NewItem<TItem>("Trees", &World));
  const TVector3 blast{0, kGround, 0};
  TRCTree* near = static_cast<TRCTree*>(trees->AddChild(MakeTree(World, {300, kGround, 0})));
  // Its crown meets the blast, but its foot is farther than the radius.
  TRCTree* crownOnly = static_cast<TRCTree*>(trees->AddChild(MakeTree(World, {-420, kGround - 200, 0})));
  TRCTree* far = static_cast<TRCTree*>(trees->AddChild(MakeTree(World, {1500, kGround, 0})));
  TRCTree* fireproof = static_cast<TRCTree*>(trees->AddChild(MakeTree(World, {-200, kGround, 0}, 0)));
  auto shell = MakeShell(World);
  shell->SetPosition(blast);
  World.ApplyHit(*shell, nullptr);
  EXPECT_TRUE(near->Burning);
  EXPECT_FALSE(crownOnly->Burning);
  EXPECT_FALSE(far->Burning);
  EXPECT_FALSE(fireproof->Burning);

  // A tree outside the Trees group does not burn, nor does a burnt one again.
  TItem* loose = World.AddItem(MakeTree(World, {100, kGround, 0}));
  for (int32_t tick = 0; tick < 200 && !near->Burnt; ++tick) World.Tick();
  ASSERT_TRUE(near->Burnt);
  World.ApplyHit(*shell, nullptr);
  EXPECT_FALSE(static_cast<TRCTree*>(loose)->Burning);
  EXPECT_FALSE(near->Burning);
}

}  // namespace
