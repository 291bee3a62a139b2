// The explosion effect: when and how deep it digs its crater, the emitters'
// schedule, the ring and the flash growing and fading on their own meshes,
// missing or removed children, and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/fx/billboard.h"
#include "engine/fx/fx_explosion.h"
#include "engine/fx/ps_smoke.h"
#include "engine/scenery/plane.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "fx/fx_fixture.h"
#include "terrain/map_fixture.h"

namespace {

// Every cell is filled to height 16, and 16 × 64 is the world height of that flat ground, so Y
// minus kGround is the height above it.
constexpr float kGround = 16 * 64;

// An island that notes the craters asked of it before digging them.
class TCraterSpy : public TIslandLandcape {
 public:
  using TIslandLandcape::TIslandLandcape;
  void MakeCrater(float Radius, float X, float Z) override {
    // Records the world tick at which the crater was requested, or 0 with no world, then digs as
    // usual.
    Craters.push_back({Radius, World ? World->TickCount : 0});
    TIslandLandcape::MakeCrater(Radius, X, Z);
  }
  struct TCrater {
    float Radius;
    int32_t Tick;
  };
  std::vector<TCrater> Craters;
};

class FxExplosion : public FxWorld {
 protected:
  // The world is unpaused so that Tick advances items, and the flat island is lent to the world as
  // its ground.
  FxExplosion() {
    World.Paused = false;
    FillMap(Map, [](int32_t, int32_t) { return 16u; });
    Island->SetMap(&Map);
    World.Ground = Island.get();
  }
  // Clears the world's pointer before the Island member is destroyed, because the base's World
  // outlives it.
  ~FxExplosion() override { World.Ground = nullptr; }

  // An effect with the given children ("Shockwave", "Flare", "Core", "Smoke")
  // at Position, its timing set by Setup, started and in the world.
  template <typename TSetup>
  TFXExplosion& Spawn(const TVector3& Position, std::vector<std::string_view> Parts, TSetup Setup) {
    // Children are attached first, so the effect's Shockwave, Flare, Core and Smoke pointers are
    // bound before Setup and StartEffect run.
    auto effect = NewItem<TFXExplosion>("Boom", &World);
    for (std::string_view part : Parts) effect->AddChild(NewPart(part));
    Setup(*effect);
    effect->SetPosition(Position);
    effect->StartEffect(true);
    // The world takes ownership, and the returned reference stays valid while the item remains in
    // the world.
    return static_cast<TFXExplosion&>(*World.AddItem(std::move(effect)));
  }
  // "Shockwave" becomes a plane and "Flare" a billboard. Any other name becomes an explosion
  // particle system with fixed size, life and colours.
  std::unique_ptr<TItem> NewPart(std::string_view Part) {
    if (Part == "Shockwave") {
      auto plane = NewItem<TPlane>(Part, &World);
      plane->SetColor(0xC8FFFFFF);
      return plane;
    }
    if (Part == "Flare") {
      auto flare = NewItem<TBillboard>(Part, &World);
      flare->SetColor(0xF0FFFFFF);
      flare->SetSize(900000, 600000);
      return flare;
    }
    auto system = NewItem<TPSExplosion>(Part, &World);
    system->DefaultSize = 100;
    system->DefaultLifetime = 50;
    system->CircleCompleteness = 1;
    system->EndColor = 0xFF808080;
    system->ColoredLength = 40;
    return system;
  }
  void Tick() {
    World.Tick();
    // Deletions are flushed on every tick, so Alive sees an ended effect as gone.
    World.FlushDeletions();
  }
  // Searches only the world's root items.
  bool Alive(const TItem* Item) const {
    for (int32_t i = 0; i < World.RootCount(); ++i)
      if (World.RootItem(i) == Item) return true;
    return false;
  }

  THCNMap Map{32, 4, 256};
  // The fixture owns the island; the world only borrows it as Ground.
  std::unique_ptr<TCraterSpy> Island = NewItem<TCraterSpy>("Island", &World);
};

TEST_F(FxExplosion, TheCraterIsSmallerByTheHeightAboveTheGround) {
  struct TCase {
    float Above, Size, Radius;  // Radius 0: no crater at all
  };
  // The radius is Size minus the height above the ground, with heights below the ground counted as
  // 0 and the result floored at 0. So 1000 - 300 = 700, -200 gives the full 600, and 1000 or 1001
  // gives 0. MakeCrater is still called once with radius 0.
  const TCase cases[] = {{300, 1000, 700}, {0, 1000, 1000}, {-200, 600, 600}, {1001, 1000, 0}, {1000, 1000, 0}};
  for (const TCase& c : cases) {
    Island->Craters.clear();
    // Records the map's visibility before the blast, so a change shows whether the ground was dug.
    const uint32_t before = Visible(Map, 16, 2);
    TFXExplosion& effect = Spawn({0, kGround + c.Above, 0}, {}, [&](TFXExplosion& e) {
      e.ExplosionSize = c.Size;
      e.SmokeEmitDuration = 0;
      e.SmokeDelay = 0;
      // With LifeTime 3, five ticks are enough for the effect to end and be flushed.
      e.LifeTime = e.TicksLeft = 3;
    });
    for (int32_t i = 0; i < 5; ++i) Tick();
    EXPECT_FALSE(Alive(&effect)) << c.Above;
    ASSERT_EQ(Island->Craters.size(), 1u) << c.Above;
    EXPECT_FLOAT_EQ(Island->Craters[0].Radius, c.Radius) << c.Above;
    // Only a positive radius lowers the ground.
    EXPECT_EQ(Visible(Map, 16, 2) != before, c.Radius > 0) << c.Above;
    // Refills the map so that each case starts from flat ground.
    FillMap(Map, [](int32_t, int32_t) { return 16u; });
  }
}

TEST_F(FxExplosion, AHugeBlastDigsOnlyTheMapAndDeepBlastsDigNothing) {
  Spawn({0, kGround, 0}, {}, [](TFXExplosion& e) {
    e.ExplosionSize = 1e30f;
    e.SmokeEmitDuration = e.SmokeDelay = 0;
  });
  // SmokeDelay 0 and SmokeEmitDuration 0 put the crater at Age 0, so one tick is enough.
  Tick();
  ASSERT_EQ(Island->Craters.size(), 1u);
  EXPECT_EQ(Map.GetCellHeight(0, 0), 0);  // the whole map down to the floor, and no further

  Island->Craters.clear();
  // This blast lies below the map's whole thickness, so no crater is requested at all.
  Spawn({0, -Map.Thickness - 1, 0}, {}, [](TFXExplosion& e) { e.SmokeEmitDuration = e.SmokeDelay = 0; });
  Tick();
  EXPECT_TRUE(Island->Craters.empty());
}

TEST_F(FxExplosion, TheCraterComesHalfWayThroughTheSmoke) {
  const int32_t start = World.TickCount;
  Spawn({0, kGround, 0}, {"Smoke"}, [](TFXExplosion& e) {
    e.SmokeEmitDuration = 10;
    e.SmokeDelay = 1;
    e.LifeTime = e.TicksLeft = 20;
  });
  for (int32_t i = 0; i < 20; ++i) Tick();
  ASSERT_EQ(Island->Craters.size(), 1u);
  // The crater comes at SmokeDelay + SmokeEmitDuration / 2 = 1 + 5 = Age 6.
  EXPECT_EQ(Island->Craters[0].Tick - start - 1, 6);  // Age 6: the first tick is Age 0
}

TEST_F(FxExplosion, EmittersRunOnTheirScheduleAndRise) {
  TFXExplosion& effect = Spawn({0, kGround, 0}, {"Core", "Smoke"}, [](TFXExplosion& e) {
    e.CoreEmitDelay = 2;
    e.CoreEmitDuration = 3;
    e.CoreEmitAmount = 4;
    e.CoreElevation = 10;
    e.CoreStartY = 50;
    e.SmokeDelay = 100;  // never within this test
    e.LifeTime = e.TicksLeft = 30;
  });
  std::vector<int32_t> counts;
  for (int32_t age = 0; age < 7; ++age) {
    Tick();
    counts.push_back(effect.Core->ParticleCount());
  }
  // The core emits 4 particles on each of Ages 2, 3 and 4 (delay 2, duration 3). The count then
  // holds at 12 because the particles live 50 ticks.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 4, 8, 12, 12, 12}));
  // The last emitting tick (Age 4) lifted the emitter to (4 - 2) x 10 + 50.
  EXPECT_FLOAT_EQ(effect.Core->GetPosition().Y, 70);
  // SmokeDelay 100 keeps the smoke emitter silent throughout.
  EXPECT_EQ(effect.Smoke->ParticleCount(), 0);
}

TEST_F(FxExplosion, TheRingAndTheFlashGrowEaseOutFadeAndReset) {
  TFXExplosion& effect = Spawn({0, kGround, 0}, {"Shockwave", "Flare"}, [](TFXExplosion& e) {
    e.ShockwaveDelay = 1;
    e.ShockwaveDuration = 8;
    e.FlareDelay = 0;
    e.FlareDuration = 4;
    e.LifeTime = e.TicksLeft = 20;
  });
  TPlane& ring = *effect.Shockwave;
  TBillboard& flare = *effect.Flare;
  EXPECT_FALSE(ring.Flags & item_flag::Visible);
  for (int32_t age = 0; age <= 9; ++age) {
    Tick();
    // With delay 1 and duration 8, the ring shows on Ages 2 to 8 and is hidden on Ages 0, 1 and 9.
    const bool growing = 1 < age && age < 9;
    EXPECT_EQ(bool(ring.Flags & item_flag::Visible), growing) << age;
    if (growing) {
      // The scale eases out as sin(progress × π/2), where progress is (Age − 1) / 8. At Age 5 that
      // is sin(π/4) ≈ 0.707.
      const float l = std::sin(float(age - 1) / 8 * std::numbers::pi_v<float> / 2);
      EXPECT_NEAR(ring.Scale.X, l, 1e-5f) << age;
      // Alpha falls from 0xC8 by the same curve: at Age 5, round(0.293 × 200) = 59.
      EXPECT_EQ(ring.GetColor() >> 24, uint32_t(std::nearbyint((1 - l) * 0xC8))) << age;
    }
    if (age == 2) {
      const float l = std::sin(2.0f / 4 * std::numbers::pi_v<float> / 2);
      // At Age 2 the flash is halfway through its 4 ticks, so the factor is sin(π/4) ≈ 0.7071. The
      // width is 636396 and the height 424264, each rounded half up.
      EXPECT_EQ(flare.Width, int32_t(std::trunc(l * 900000 + 0.5f)));
      EXPECT_EQ(flare.Height, int32_t(std::trunc(l * 600000 + 0.5f)));
      EXPECT_TRUE(flare.Flags & item_flag::Visible);
    }
    if (age == 4) {
      EXPECT_FALSE(flare.Flags & item_flag::Visible);
      // Once the flash's time is over it is hidden, and its size and colour are back to the values
      // set on it.
      EXPECT_EQ(flare.Width, 900000);
      EXPECT_EQ(flare.BillboardColor, 0xF0FFFFFFu);
    }
  }
  // After its run the ring is reset to full scale and its starting colour.
  EXPECT_EQ(ring.Scale.X, 1);
  EXPECT_EQ(ring.GetColor(), 0xC8FFFFFFu);
}

TEST_F(FxExplosion, SchedulesReachingPastTheIntegersRunWithoutWrapping) {
  // Every part starts on Age 1 and would last past the largest integer; the
  // crater's tick lies beyond it, so it never comes.
  TFXExplosion& effect = Spawn({0, kGround, 0}, {"Shockwave", "Flare", "Core", "Smoke"}, [](TFXExplosion& e) {
    e.CoreEmitDelay = e.ShockwaveDelay = e.FlareDelay = 1;
    e.CoreEmitDuration = e.ShockwaveDuration = e.FlareDuration = INT32_MAX;
    e.CoreEmitAmount = 2;
    e.SmokeDelay = e.SmokeEmitDuration = INT32_MAX;
    e.LifeTime = e.TicksLeft = 20;
  });
  for (int32_t age = 0; age <= 2; ++age) Tick();
  // Two particles on each of Ages 1 and 2 make 4.
  EXPECT_EQ(effect.Core->ParticleCount(), 4);
  EXPECT_TRUE(effect.Shockwave->Flags & item_flag::Visible);
  EXPECT_TRUE(effect.Flare->Flags & item_flag::Visible);
  EXPECT_TRUE(Island->Craters.empty());

  // A flash as wide as the integers reach, all but grown: its size stays within them.
  TFXExplosion& wide = Spawn({0, kGround, 0}, {"Flare"}, [](TFXExplosion& e) {
    // Starting 100000 ticks before Age 0 with a duration of 100001 makes Age 0 the flash's last
    // tick, when it has almost fully grown.
    e.FlareDelay = -100000;
    e.FlareDuration = 100001;
    e.FlareWidth = e.FlareHeight = INT32_MAX;
    e.LifeTime = e.TicksLeft = 20;
  });
  Tick();
  // The scaled size of INT32_MAX is held at INT32_MAX instead of wrapping negative.
  EXPECT_EQ(wide.Flare->Width, INT32_MAX);
  EXPECT_EQ(wide.Flare->Height, INT32_MAX);
}

TEST_F(FxExplosion, ClonesOfOneTemplateFadeTheirOwnRings) {
  auto model = NewItem<TFXExplosion>("Boom", &World);
  model->AddChild(NewPart("Shockwave"));
  model->ShockwaveDuration = 10;
  model->LifeTime = model->TicksLeft = 30;
  // Kept to check that running clones never fade the template's own ring.
  const TPlane& templateRing = *model->Shockwave;
  auto start = [&] {
    // The clone copies the children, so its Shockwave points at its own plane, not the template's.
    std::unique_ptr<TItem> clone = model->Clone();
    auto& effect = static_cast<TFXExplosion&>(*clone);
    EXPECT_NE(effect.Shockwave, nullptr);  // bound once its children were copied
    // Detached from the template and marked visible and processed, so the world runs the clone as
    // a root item.
    effect.Parent = nullptr;
    effect.Flags = item_flag::Visible | item_flag::Processed;
    effect.StartEffect(true);
    return &static_cast<TFXExplosion&>(*World.AddItem(std::move(clone)));
  };
  TFXExplosion* first = start();
  ASSERT_NE(first->Shockwave, nullptr);
  Tick();
  Tick();
  Tick();
  TFXExplosion* second = start();
  Tick();
  Tick();
  EXPECT_EQ(templateRing.GetColor(), 0xC8FFFFFFu);
  // The first clone started three ticks earlier, so its ring is further along: more transparent
  // and larger.
  EXPECT_LT(first->Shockwave->GetColor() >> 24, second->Shockwave->GetColor() >> 24);
  EXPECT_GT(first->Shockwave->Scale.X, second->Shockwave->Scale.X);
  // A third one starts from the template's look, not a faded one.
  TFXExplosion* third = start();
  // A new clone takes its ring colour from the template, not from a running clone's faded ring.
  EXPECT_EQ(third->ShockwaveColor, 0xC8FFFFFFu);
}

TEST_F(FxExplosion, MissingOrRemovedChildrenAreSkippedAndTheEffectStillEnds) {
  TFXExplosion& effect = Spawn({0, kGround, 0}, {"Shockwave", "Core", "Smoke"}, [](TFXExplosion& e) {
    e.ShockwaveDuration = e.FlareDuration = 5;
    e.CoreEmitDuration = e.SmokeEmitDuration = 8;
    e.CoreEmitAmount = e.SmokeEmitAmount = 2;
    e.SmokeDelay = 0;
    e.LifeTime = e.TicksLeft = 10;
  });
  // No Flare child was given, so its pointer stays null and its duration has no effect.
  EXPECT_EQ(effect.Flare, nullptr);
  Tick();
  Tick();
  // Taking parts out of a running effect leaves it running.
  effect.RemoveChild(effect.Smoke);
  effect.RemoveChild(effect.Shockwave);
  EXPECT_EQ(effect.Smoke, nullptr);
  EXPECT_EQ(effect.Shockwave, nullptr);
  EXPECT_TRUE(effect.Flags & item_flag::Processed);
  // Twelve ticks exceed what is left of LifeTime 10, so the effect must have ended and been
  // flushed.
  for (int32_t i = 0; i < 12; ++i) Tick();
  EXPECT_FALSE(Alive(&effect));
}

}  // namespace
