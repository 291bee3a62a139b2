#include "game/napalm.h"

#include <gtest/gtest.h>

#include "engine/fx/billboard.h"
#include "game/rc_tree.h"
#include "game_fixture.h"

namespace {

class Napalm : public GameTest {
 protected:
  Napalm() {
    World.Extent = {1e5f, 1e4f, 1e5f};
    // Open water below the floor under the map's first eight columns.
    Map.FloorHeight = 64;
    FillMap(Map, [](int32_t X, int32_t) { return X < 8 ? 0u : 16u; });
  }

  // A blob of TurnsBurning turns dealing Damage within 600 units, burning at Position in the Shells group.
  TNapalm* Blob(const TVector3& Position, int32_t TurnsBurning, int32_t Damage = 30, TTank* Shooter = nullptr) {
    auto blob = NewItem<TNapalm>("Napalm", &World);
    auto damage = MakeShell(World, "Napalm damage");
    damage->Damage = Damage;
    damage->ExplosiveDamageRadius = 600;
    blob->AddChild(std::move(damage));
    blob->TurnsBurning = TurnsBurning;
    blob->Damage = Damage;
    blob->Shooter = Shooter;
    blob->Initialize();
    blob->SetPosition(Position);
    return static_cast<TNapalm*>(World.Shells->AddChild(std::move(blob)));
  }
  bool InShells(const TItem* Item) const {
    for (const auto& child : World.Shells->Children)
      if (child.get() == Item) return true;
    return false;
  }
  bool IsRoot(const TItem* Item) const {
    for (int32_t i = 0; i < World.RootCount(); ++i)
      if (World.RootItem(i) == Item) return true;
    return false;
  }
};

TEST_F(Napalm, BlobsLandOnGroundAndLeaveTheShellsGroupButSinkOnOverWater) {
  // Two blobs landing in the same tick both leave the group, after it has walked them both.
  TNapalm* first = Blob({1000, kGround, 0}, 3);
  TNapalm* second = Blob({2000, kGround, 0}, 3);
  TNapalm* sinking = Blob({-3500, 50, 0}, 3);
  first->ScorchTimeout = second->ScorchTimeout = -1;  // a scorch every tick, up to 30
  World.Tick();
  for (const TNapalm* landed : {first, second}) {
    EXPECT_TRUE(landed->Landed);
    EXPECT_FLOAT_EQ(landed->Position.Y, kGround);
    EXPECT_TRUE(IsRoot(landed));
    EXPECT_EQ(landed->ScorchCount, 1);
  }
  EXPECT_EQ(World.Shells->ChildCount(), 1);
  float y = sinking->Position.Y;
  for (int32_t tick = 0; tick < 20; ++tick) {
    World.Tick();
    ASSERT_TRUE(InShells(sinking));
    EXPECT_FALSE(sinking->Landed);
    EXPECT_LT(sinking->Position.Y, y);
    y = sinking->Position.Y;
  }
  EXPECT_EQ(first->ScorchCount, 21);
  for (int32_t tick = 0; tick < 20; ++tick) World.Tick();
  EXPECT_EQ(first->ScorchCount, 30);
  // Below the world it is gone, and off the wind list.
  World.AddWindAffected(sinking);
  for (int32_t tick = 0; tick < 2000 && World.Shells->ChildCount() > 0; ++tick) World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
  EXPECT_TRUE(World.WindAffected.empty());
}

TEST_F(Napalm, ABlobDealsItsDamageWhereItLiesOncePerTurnCycleForItsTurnsBurning) {
  InstallGun();
  TTank* shooter = AddTank(-3000);
  TTank* victim = AddTank(3000);
  ASSERT_TRUE(Settle(*victim));
  // Far from the world's origin: a blast at the blob's own (local) place would reach nobody.
  const struct {
    int32_t TurnsBurning;
    int32_t Blasts;  // one per turn cycle until it is gone; the last ones weaker
  } cases[] = {{0, 1}, {-1, 1}, {2, 3}};
  for (const auto& c : cases) {
    victim->SetHealth(1000);
    World.TurnCycle = 1;
    TNapalm* blob = Blob({3300, kGround, 0}, c.TurnsBurning, 40, shooter);
    blob->Distance = 6000;
    // Its damage ammunition is a template, never a live shell of its own.
    EXPECT_EQ(blob->Child(0)->Flags & (item_flag::Visible | item_flag::Processed), 0);
    std::vector<int32_t> damages;
    for (int32_t cycle = 0; cycle < 4; ++cycle) {
      const int32_t before = victim->Health;
      World.Tick();
      World.Tick();
      if (before != victim->Health) damages.push_back(before - victim->Health);
      ++World.TurnCycle;
    }
    EXPECT_FALSE(IsRoot(blob) || InShells(blob)) << c.TurnsBurning;
    ASSERT_EQ(int32_t(damages.size()), c.Blasts) << c.TurnsBurning;
    EXPECT_GT(damages[0], 0);
    if (c.Blasts == 3) {
      // Damage x (2 - 0) / 2, then x (2 - 1) / 2.
      EXPECT_EQ(damages[1], damages[0]);
      EXPECT_NEAR(damages[2], damages[0] / 2.0, 1);
    }
  }
  EXPECT_GT(shooter->Score, 0);
}

TEST_F(Napalm, ABurningBlobSetsBurningTheTreesItsBlastReaches) {
  TItem* trees = World.AddItem(NewItem<TItem>("Trees", &World));
  const auto tree = [&](float X) {
    auto made = NewItem<TRCTree>("Tree", &World);
    made->BurningTime = 100;
    made->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 300, 0}, {200, 200, 200}));
    made->SetPosition({X, kGround, 0});
    return static_cast<TRCTree*>(trees->AddChild(std::move(made)));
  };
  TRCTree* near = tree(3400);
  TRCTree* far = tree(5000);
  Blob({3000, kGround, 0}, 2);
  World.Tick();
  EXPECT_TRUE(near->Burning);
  EXPECT_FALSE(far->Burning);
}

TEST_F(Napalm, TheFlareFlickersWithinHalfAndTwiceItsSize) {
  TNapalm* blob = Blob({1000, kGround, 0}, 3);
  auto flare = NewItem<TBillboard>("Flare", &World);
  blob->FlareWidth = 4000;
  blob->FlareHeight = 2000;
  blob->FlareWidthJitter = 1500;
  blob->FlareHeightJitter = 900;
  blob->AddChild(std::move(flare));
  bool changed = false;
  for (int32_t tick = 0; tick < 200; ++tick) {
    World.Tick();
    ASSERT_NE(blob->FlareBillboard, nullptr);
    const TBillboard& billboard = *blob->FlareBillboard;
    EXPECT_GE(billboard.Width, 2000);
    EXPECT_LE(billboard.Width, 8000);
    EXPECT_GE(billboard.Height, 1000);
    EXPECT_LE(billboard.Height, 4000);
    changed = changed || billboard.Width != 4000;
  }
  EXPECT_TRUE(changed);
}

}  // namespace
