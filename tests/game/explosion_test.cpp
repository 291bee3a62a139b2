// The game's explosions: spawning a clone with the camera shake, the tilt to
// the ground, debris that flies, lands and lets the turn end, shots of no
// tank, the cap on live shells, damage smoke and shell traces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ps_smoke.h"
#include "game/explosion.h"
#include "game/game_commands.h"
#include "game/shell_trace.h"
#include "game/game_fixture.h"

namespace {

class Explosions : public GameTest {
 protected:
  Explosions() { World.ExplosionTemplates = NewItem<TItem>("Explosions", &World); }

  // An explosion template of that name and size in the Explosions group.
  TExplosion& AddTemplate(std::string_view Name, float Size, int32_t LifeTime = 40) {
    auto effect = NewItem<TExplosion>(Name, &World);
    effect->ExplosionSize = Size;
    effect->SmokeDelay = 2;
    effect->SmokeEmitDuration = 4;
    effect->LifeTime = effect->TicksLeft = LifeTime;
    effect->Flags = 0;
    return static_cast<TExplosion&>(*World.ExplosionTemplates->AddChild(std::move(effect)));
  }
  // Runs frames of one tick each until the turn is over; the frames it took,
  // or -1. Explosions started meanwhile are counted in Started.
  int32_t FramesToTurnOver(int32_t Limit) {
    Clock.Now = World.ProcessTime;
    for (int32_t frame = 0; frame < Limit; ++frame) {
      Clock.Now += 30;
      World.Frame();
      const auto posted = TakeNotifications();
      Started += CountOf(posted, game_command::ExplosionStarted);
      if (CountOf(posted, game_command::TurnOver)) return frame;
    }
    return -1;
  }

  int32_t Started = 0;
};

TEST_F(Explosions, ASpawnedExplosionIsAStartedCloneThatShakesTheCamera) {
  TExplosion& model = AddTemplate("Boom", 1000);
  World.Wind = 2;
  auto* effect = dynamic_cast<TExplosion*>(World.SpawnExplosion("Boom", {100, kGround, 0}));
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(effect, &model);
  EXPECT_EQ(effect->Parent, nullptr);
  EXPECT_EQ(effect->Flags & 3, 3);
  EXPECT_EQ(effect->Position.X, 100);
  EXPECT_FLOAT_EQ(effect->Drift.X, 1.4f);
  EXPECT_EQ(model.Flags & item_flag::Processed, 0);
  const auto posted = TakeNotifications();
  ASSERT_EQ(CountOf(posted, game_command::ExplosionStarted), 1);
  EXPECT_FLOAT_EQ(posted[0].Raw.Single(0), 10);  // 1000² / 100000

  EXPECT_EQ(World.SpawnExplosion("NoSuchBlast", {0, kGround, 0}), nullptr);
  EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(Explosions, AnExplosionLeansWithTheSlopeUnlessItIsFarAboveIt) {
  // Ground rising one height step per cell along X.
  FillMap(Map, [](int32_t x, int32_t) { return uint32_t(4 + x); });
  AddTemplate("Boom", 100);
  const float ground = float(Map.GetHeight(0, 0));
  TVector3 normal = Map.GetNormal(0, 0);
  normal = VectorScale(normal, 1 / std::sqrt(VectorSqrLength(normal)));
  struct TCase {
    float Above;
    bool Tilted;
  };
  for (const TCase c : {TCase{0, true}, TCase{1999, true}, TCase{2000, false}, TCase{-2500, false}}) {
    TItem* effect = World.SpawnExplosion("Boom", {0, ground + c.Above, 0});
    ASSERT_NE(effect, nullptr);
    if (c.Tilted) {
      EXPECT_GT(VectorDot(effect->Up, normal), 0.9999f) << c.Above;
      EXPECT_LT(effect->Up.Y, 0.99f) << c.Above;
    } else {
      EXPECT_EQ(effect->Orientation.W, 1) << c.Above;
    }
  }
  FillMap(Map, [](int32_t, int32_t) { return 16u; });
  EXPECT_EQ(World.SpawnExplosion("Boom", {0, kGround, 0})->Orientation.W, 1);  // flat ground
}

TEST_F(Explosions, DebrisFliesUpAndOutLandsExplodesAndTheTurnEnds) {
  InstallGun();
  AddTank(-3000);
  AddTank(3000);
  for (int32_t i = 0; i < 100; ++i) World.Tick();
  World.NewGame();
  World.NextTurn();
  World.CurrentTank->Fired = true;
  TakeNotifications();
  AddTemplate("Puff", 200);
  TExplosion& boom = AddTemplate("Boom", 300);
  boom.DebrisCount = 4;
  boom.DebrisJitter = 20;
  auto debris = MakeShell(World, "Debris");
  debris->ExplosionName = "Puff";
  boom.AddChild(std::move(debris));

  ASSERT_NE(World.SpawnExplosion("Boom", {0, kGround, 0}), nullptr);
  for (int32_t tick = 0; tick < 3; ++tick) World.Tick();  // Ages 0, 1 and 2 ("Smoke delay")
  ASSERT_EQ(World.Shells->ChildCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const auto& piece = static_cast<const TACAmmo&>(*World.Shells->Child(i));
    EXPECT_EQ(piece.Shooter, nullptr);
    EXPECT_TRUE(piece.Flags & item_flag::Visible);
    // Thrown out along (cos t, 2, 0.2 sin t) at 20 ± 10 (not yet moved: the Shells group went first).
    const TVector3 v = piece.Velocity;
    const float horizontal = std::hypot(v.X, v.Z / 0.2f);
    EXPECT_NEAR(v.Y, 2 * horizontal, 1e-3f);
    EXPECT_GE(horizontal, 10 - 1e-3f);
    EXPECT_LE(horizontal, 30 + 1e-3f);
  }
  TakeNotifications();
  EXPECT_GT(FramesToTurnOver(400), 0);
  EXPECT_EQ(World.Shells->ChildCount(), 0);
  EXPECT_EQ(Started, 4);  // each piece blew up where it landed
}

TEST_F(Explosions, ACountOfNoDebrisThrowsNoneAndTheDebrisTemplateNeverRuns) {
  TExplosion& boom = AddTemplate("Boom", 300);
  boom.AddChild(MakeShell(World, "Debris"));
  auto* effect = static_cast<TExplosion*>(World.SpawnExplosion("Boom", {0, kGround, 0}));
  ASSERT_NE(effect, nullptr);
  const TItem& model = *effect->FindChild("Debris", false);
  const TVector3 start = model.Position;
  for (int32_t tick = 0; tick < 10; ++tick) World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
  EXPECT_EQ(model.Flags & (item_flag::Processed | item_flag::Visible), 0);
  EXPECT_TRUE(VectorEqual(model.Position, start));  // it never flew
}

TEST_F(Explosions, ShotsOfNoTankHitEachOtherAndLiveShellsAreCapped) {
  World.Shells = nullptr;  // shells become root items, which shells sweep against
  World.Gravity = {0, 0, 0};
  auto shell = MakeShell(World);
  // Shells that explode are deleted at once: they are counted, never looked at.
  auto liveShells = [this] {
    int32_t count = 0;
    World.ForEachItem([&count](TItem& item) {
      count += dynamic_cast<TACAmmo*>(&item) != nullptr;
      return false;
    });
    return count;
  };
  ASSERT_NE(World.SpawnAmmo(*shell, {0, kGround + 500, 0}, nullptr), nullptr);
  ASSERT_NE(World.SpawnAmmo(*shell, {0, kGround + 500, 0}, nullptr), nullptr);
  World.Tick();  // a shell's first tick tests nothing
  EXPECT_EQ(liveShells(), 2);
  World.Tick();
  EXPECT_LT(liveShells(), 2);

  World.Shells = World.AddItem(NewItem<TItem>("Shells", &World));
  int32_t spawned = 0;
  while (spawned < 1000 && World.SpawnAmmo(*shell, {0, kGround + 3000, 0}, nullptr)) ++spawned;
  EXPECT_LT(spawned, 1000);
  EXPECT_EQ(World.Shells->ChildCount(), spawned);
}

TEST_F(Explosions, DebrisWhoseBlastThrowsDebrisCannotGrowWithoutEnd) {
  TExplosion& boom = AddTemplate("Boom", 0, 10);
  boom.DebrisCount = 8;
  boom.DebrisJitter = 20;
  auto debris = MakeShell(World, "Debris");
  debris->ExplosionName = "Boom";
  boom.AddChild(std::move(debris));
  World.SpawnExplosion("Boom", {0, kGround, 0});
  int32_t most = 0;
  for (int32_t tick = 0; tick < 600; ++tick) {
    World.Tick();
    most = std::max(most, World.Shells->ChildCount());
  }
  EXPECT_GT(most, 8);
  EXPECT_LE(most, 192);
}

TEST_F(Explosions, DamageSmokeThickensAndDarkensWithTheDamage) {
  auto smoke = NewItem<TPSSmoke>("Damage smoke", &World);
  smoke->DefaultColor = 0x00303030;
  TankTemplate->AddChild(std::move(smoke));
  TTank* tank = AddTank(0);
  auto* tankSmoke = dynamic_cast<TPSSmoke*>(tank->FindChild("Damage smoke", false));
  ASSERT_NE(tankSmoke, nullptr);
  struct TCase {
    int32_t Health;
    float Density;
    uint32_t Alpha;
  };
  // 100 hit points: nothing in the first quarter of the damage.
  for (const TCase c : {TCase{100, 0, 0}, TCase{80, 0, 5}, TCase{50, 25, 12}, TCase{1, 74, 24}}) {
    tank->SetHealth(c.Health);
    EXPECT_FLOAT_EQ(tankSmoke->Density, c.Density) << c.Health;
    EXPECT_EQ(tankSmoke->DefaultColor, c.Alpha << 24 | 0x303030) << c.Health;
  }
}

TEST_F(Explosions, AStoppedTraceLetsItsSmokeDieOutBeforeItGoes) {
  auto trace = NewItem<TShellTrace>("ShellTrace", &World);
  auto puffs = NewItem<TPSSmoke>("Trail", &World);
  puffs->DefaultSize = 100;
  puffs->DefaultLifetime = 5;
  puffs->DefaultColor = puffs->EndColor = 0xFF808080;
  puffs->ColoredLength = 5;
  puffs->Density = 1;
  trace->AddChild(std::move(puffs));
  auto* shellTrace = static_cast<TShellTrace*>(World.Traces->AddChild(std::move(trace)));
  World.Wind = -2;
  shellTrace->Track({0, 3000, 0}, {0, 1, 0});
  auto& system = static_cast<TPSSmoke&>(*shellTrace->Child(0));
  EXPECT_FLOAT_EQ(system.Acceleration.X, -1.4f);
  EXPECT_EQ(system.InitialVelocity.Y, 1);
  for (int32_t tick = 0; tick < 3; ++tick) World.Tick();
  ASSERT_GT(system.ParticleCount(), 0);

  shellTrace->Stop();
  World.Tick();
  EXPECT_TRUE(system.EmissionStopped);
  EXPECT_EQ(World.Traces->ChildCount(), 1);  // its smoke is still there
  for (int32_t tick = 0; tick < 10; ++tick) World.Tick();
  EXPECT_EQ(World.Traces->ChildCount(), 0);
}

}  // namespace
