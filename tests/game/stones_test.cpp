/*
 * Checks how stones and rolling shells move over the fixture's height map: resting on flat ground,
 * rolling down a slope, and ending when their lifetime is over. MakeStone gives each stone fixed
 * mass, gravity factor, stability and friction, turns off the landscape collision test and sets a
 * very large DentsInterval. Each test spawns one stone and ticks the world a fixed number of
 * times.
 */
#include <gtest/gtest.h>

#include "game/stones.h"
#include "game_fixture.h"

namespace {

// A stone of radius 10 that rolls without exploding on the ground.
template <typename TKind = TStone>
std::unique_ptr<TKind> MakeStone(TWorld& World) {
  auto stone = MakeShell<TKind>(World, "Stone");
  stone->LandscapeCollisionTest = false;
  stone->Stability = 0.1f;
  stone->GravityK = 1;
  stone->Mass = 1;
  stone->Friction = 0.01f;
  stone->DentsInterval = 1e6f;
  return stone;
}

using Stones = GameTest;

TEST_F(Stones, AStoneComesToRestOnFlatGround) {
  auto stone = MakeStone(World);
  TACAmmo* rolling = World.SpawnAmmo(*stone, {0, kGround + 50, 0}, nullptr);
  for (int32_t tick = 0; tick < 30; ++tick) World.Tick();
  auto& resting = static_cast<TStone&>(*rolling);
  EXPECT_TRUE(resting.Grounded);
  // The stone rests at its radius of 10 above the ground, with no drift and no rotation.
  EXPECT_EQ(resting.Position.Y, kGround + 10);
  EXPECT_EQ(resting.Position.X, 0);
  EXPECT_EQ(resting.Velocity.X, 0);
  EXPECT_EQ(resting.Spin.W, 1);
}

TEST_F(Stones, AStoneRollsDownASteeperSlope) {
  // Height grows with x, so downhill is toward -X.
  FillMap(Map, [](int32_t x, int32_t) { return 16u + uint32_t(x); });  // rises towards +X
  auto stone = MakeStone(World);
  const float start = float(Map.GetHeight(0, 0)) + 10;
  TACAmmo* rolling = World.SpawnAmmo(*stone, {0, start, 0}, nullptr);
  for (int32_t tick = 0; tick < 50; ++tick) World.Tick();
  EXPECT_LT(rolling->Velocity.X, -1);
  EXPECT_LT(rolling->Position.X, -200);  // heights step by 64 every half cell
  EXPECT_LT(rolling->Position.Y, start);
  // Rolling changes Spin away from the W = 1 it has while resting.
  EXPECT_NE(static_cast<TStone&>(*rolling).Spin.W, 1);
}

TEST_F(Stones, ARollingShellExplodesWhenItsLifeIsOver) {
  auto shell = MakeStone<TRollingShell>(World);
  shell->LifeTime = 5;
  TACAmmo* rolling = World.SpawnAmmo(*shell, {0, kGround + 10, 0}, nullptr);
  EXPECT_EQ(rolling->AmmoKind, ammo_kind::RollingShell);
  // With LifeTime 5, the shell is still there after five ticks and gone on the sixth.
  for (int32_t tick = 0; tick < 5; ++tick) World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 1);
  World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
}

}  // namespace
