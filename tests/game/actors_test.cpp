/*
 * Checks how actors move over a flat heightmap landscape under gravity: falling, being lifted out
 * of the ground, bouncing off the map edge, vehicle speed limits and brakes, and projectile sweeps
 * that hit items or the ground and post events. The Actors fixture builds a world whose ground is
 * a 32 × 4 cell map filled with height 16, with a gravity of -1 per tick. MakeActor adds a box
 * volume, updates the footprint and only then sets the position. The Ammo fixture adds a sphere
 * bullet and a wall that the world owns. A projectile sweeps from where its previous Process left
 * it, so each hit needs two Process calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/items/engine_item_classes.h"
#include "engine/actors/ammo.h"
#include "engine/actors/standing_actor.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "terrain/map_fixture.h"
#include "world/world_fixture.h"

namespace {

// A map value of 16 puts the ground at 16 × 64 = 1024, so each map unit stands for 64 in height.
constexpr float kGround = 16 * 64;

// Flat ground of height 1024 on a 32 x 4 cell map, gravity -1 per tick.
class Actors : public ::testing::Test {
 protected:
  Actors() {
    FillMap(Map, [](int32_t, int32_t) { return 16u; });
    // The landscape keeps a pointer to Map; Map is declared before Island, so it outlives the
    // landscape.
    Island->SetMap(&Map);
    World.Ground = Island.get();
    World.Gravity = {0, -1, 0};
  }

  // An actor of class TKind with a 100 x 40 x 60 box whose footprint lies at
  // its own Y = 0, standing at Position.
  template <typename TKind>
  std::unique_ptr<TKind> MakeActor(const TVector3& Position) {
    auto actor = NewItem<TKind>("Actor", &World);
    // The box centre sits 20 up with a half height of 20, so the box spans Y 0 to 40 and its
    // footprint lies at Y = 0.
    actor->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 20, 0}, {50, 20, 30}));
    actor->UpdateFootprint();
    actor->SetPosition(Position);
    return actor;
  }

  TWorld World{nullptr, EngineItemClasses()};
  THCNMap Map{32, 4, 256};
  std::unique_ptr<TIslandLandcape> Island = NewItem<TIslandLandcape>("Island", &World);
};

bool SameOrientation(const TQuaternion& A, const TQuaternion& B) {
  // Every component must match exactly, with no tolerance, because no rotation at all is expected.
  return A.W == B.W && A.X == B.X && A.Y == B.Y && A.Z == B.Z;
}

TEST_F(Actors, AStandingActorHighAboveTheGroundFallsWithoutTurning) {
  auto actor = MakeActor<TStandingActor>({0, kGround + 500, 0});
  const TQuaternion orientation = actor->Orientation;
  for (int32_t tick = 1; tick <= 3; ++tick) {
    actor->Process();
    EXPECT_EQ(actor->Velocity.Y, -tick);
  }
  EXPECT_EQ(actor->Position.Y, kGround + 500 - 3);  // moved by 0, -1, -2
  EXPECT_TRUE(SameOrientation(actor->Orientation, orientation));
}

TEST_F(Actors, AnActorSunkIntoFlatGroundIsLiftedOutWithoutTurning) {
  auto actor = MakeActor<TStandingActor>({100, kGround - 10, 0});
  const TQuaternion orientation = actor->Orientation;
  actor->Velocity = {0, -5, 0};
  actor->Process();
  // The actor is set on the surface at 1024, and its downward speed is cleared.
  EXPECT_EQ(actor->Position.Y, kGround);
  EXPECT_EQ(actor->Velocity.Y, 0);
  EXPECT_TRUE(SameOrientation(actor->Orientation, orientation));
}

TEST_F(Actors, AStandingActorBouncesOffTheEdgeOfTheMap) {
  auto actor = MakeActor<TStandingActor>({Island->MaxX - 60, kGround, 0});
  actor->Velocity = {40, 0, 0};
  actor->Process();
  // The actor is stopped short of MaxX by the body's HalfSize.Z, and its X velocity is reversed.
  EXPECT_EQ(actor->Position.X, Island->MaxX - actor->CollisionBody.HalfSize.Z);
  EXPECT_EQ(actor->Velocity.X, -40);
}

TEST_F(Actors, AVehicleBeyondItsSpeedLimitIsBroughtBackToIt) {
  // With half the power of the 200 limit noted below, the limit is 100; either sign of 130 is cut
  // back to 100 with its sign kept.
  for (const float speed : {130.0f, -130.0f}) {
    auto vehicle = MakeActor<TVehicle>({0, kGround, 0});
    vehicle->EnginePower = 0.5f;
    vehicle->Velocity = {0, 0, speed};
    vehicle->Process();
    // Speed reports the speed as it was before the cut.
    EXPECT_EQ(vehicle->Speed, speed);
    EXPECT_FLOAT_EQ(vehicle->Velocity.Z, std::copysign(100.0f, speed));
  }
}

TEST_F(Actors, BrakesStopASlowVehicleDead) {
  auto vehicle = MakeActor<TVehicle>({0, kGround, 0});
  vehicle->EnginePower = 1;  // a speed limit of 200
  vehicle->BrakesPower = 0.1f;
  vehicle->Braking = true;
  // A speed of 4.9 stops at once, while 20 below loses only 2 in one tick.
  vehicle->Velocity = {0, 0, 4.9f};
  vehicle->Process();
  EXPECT_EQ(vehicle->Velocity.Z, 0);
  vehicle->Velocity = {0, 0, 20};
  vehicle->Process();
  EXPECT_FLOAT_EQ(vehicle->Velocity.Z, 18);
}

// A projectile of radius 10 and a box in its way.
class Ammo : public Actors {
 protected:
  Ammo() {
    Bullet->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {10, 10, 10}));
    auto wall = NewItem<TItem>("Wall", &World);
    wall->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 0, 0}, {20, 200, 200}));
    wall->SetPosition({500, kGround + 300, 0});
    // The world owns the wall; the kept pointer is what HitObject and the event are compared
    // against.
    Wall = World.AddItem(std::move(wall));
  }

  std::unique_ptr<TAmmo> Bullet = NewItem<TAmmo>("Bullet", &World);
  TItem* Wall;
};

TEST_F(Ammo, TheSweepStartsOnTheSecondTickFromWhereTheFirstLeftIt) {
  Bullet->SetPosition({500, kGround + 300, 0});  // inside the wall: not tested on the first tick
  Bullet->Process();
  EXPECT_EQ(Bullet->HitFlags, 0);
  EXPECT_EQ(World.Events.Count(), 0);

  Bullet->SetPosition({2000, kGround + 300, 0});
  Bullet->Process();
  // The second tick sweeps from 500 to 2000 through the wall, records the hit and posts an event
  // whose arguments are references to the bullet and the wall.
  ASSERT_EQ(Bullet->HitFlags, ammo_hit::Item);
  EXPECT_EQ(Bullet->HitObject, Wall);
  ASSERT_EQ(World.Events.Count(), 1);
  EXPECT_EQ(World.Events[0].Code, world_event::AmmoHit);
  EXPECT_EQ(World.ItemRefs.Get(World.Events[0].Args[0]), Bullet.get());
  EXPECT_EQ(World.ItemRefs.Get(World.Events[0].Args[1]), Wall);

  Bullet->SetPosition({3000, kGround + 300, 0});
  Bullet->Process();
  // A clear sweep on the next tick resets the hit flags and the hit object.
  EXPECT_EQ(Bullet->HitFlags, 0);
  EXPECT_EQ(Bullet->HitObject, nullptr);
}

TEST_F(Ammo, AProjectileBelowTheGroundIsMovedBackToTheSurface) {
  Bullet->SetPosition({-1000, kGround + 100, 0});
  Bullet->Process();
  Bullet->SetPosition({-1000, kGround - 200, 0});
  Bullet->Process();
  ASSERT_EQ(Bullet->HitFlags, ammo_hit::Ground);
  // The clearance is the sphere's bottom (the centre less the radius of 10) above the ground.
  const float clearance = Bullet->Position.Y - 10 - kGround;
  EXPECT_GE(clearance, 0);  // the first 1 % step of 300 back that is on or above the ground
  EXPECT_LT(clearance, 3);
  ASSERT_EQ(World.Events.Count(), 1);
  EXPECT_EQ(World.ItemRefs.Get(World.Events[0].Args[0]), Bullet.get());
  // A ground hit has no item, so its second argument is the None reference.
  EXPECT_EQ(World.Events[0].Args[1], TItemRefs::None);
}

TEST_F(Ammo, ShellsFiredIntoASlopeStopWhereTheyMetTheGround) {
  // Each cell is 2 map units, that is 128 in height, higher than the one before it.
  FillMap(Map, [](int32_t x, int32_t) { return 8u + 2u * uint32_t(x); });  // 128 up every 256 along X
  const auto clearance = [&](const TVector3& p) { return p.Y - 10 - float(Map.GetHeight(p.X, p.Z)); };
  int32_t hits = 0;
  // Flat and steep shots from just above the ground, and a fast fall from high up.
  for (float startX = -3000; startX < 2500; startX += 97)
    for (const TVector3 move : {TVector3{150, -100, 0}, TVector3{300, -250, 0}, TVector3{-200, -400, 0},
                                TVector3{400, -30, 0}, TVector3{60, -500, 0}, TVector3{120, -1500, 0}}) {
      auto shell = NewItem<TAmmo>("Shell", &World);
      shell->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {10, 10, 10}));
      // The fast fall starts 1200 above the ground, and the other shots start 60 above.
      const float height = move.Y < -1000 ? 1200 : 60;
      const TVector3 from{startX, float(Map.GetHeight(startX, 0)) + height, 0};
      shell->SetPosition(from);
      shell->Process();
      shell->SetPosition(VectorAdd(from, move));
      shell->Process();
      if (!(shell->HitFlags & ammo_hit::Ground)) continue;
      ++hits;
      // On or above the ground, and one 1 % step further on it was below.
      const TVector3 at = shell->Position;
      EXPECT_GE(clearance(at), 0) << startX << " " << move.X;
      EXPECT_LT(clearance(VectorAdd(at, VectorScale(move, 0.01f))), 0) << startX << " " << move.X;
      // The stop point also lies within 64 plus 1 % of the drop above the slope.
      EXPECT_LT(clearance(at), 64 + std::fabs(move.Y) / 100) << startX << " " << move.X;
    }
  // More than 100 shots must hit the ground, so that the checks above actually ran.
  EXPECT_GT(hits, 100);
}

TEST_F(Ammo, ItemsThatHandleTheirOwnHitsPostNothing) {
  // With PostsEvents off, the hit is still recorded in HitFlags, but no event reaches the world.
  Bullet->PostsEvents = false;
  Bullet->SetPosition({-1000, kGround + 100, 0});
  Bullet->Process();
  Bullet->SetPosition({-1000, kGround - 200, 0});
  Bullet->Process();
  EXPECT_EQ(Bullet->HitFlags, ammo_hit::Ground);
  EXPECT_EQ(World.Events.Count(), 0);
}

}  // namespace
