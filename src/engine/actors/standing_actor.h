// TStandingActor rests on the terrain: it moves by its velocity, bounces off
// the map's edges, falls while no footprint corner is near the ground and
// otherwise tilts and rocks until its footprint lies on the terrain.
// TVehicle adds engine thrust, a speed limit, brakes, friction and rolling
// down slopes.
#pragma once

#include <string_view>

#include "engine/actors/actor.h"

namespace actor_property {
inline constexpr std::string_view ZeroLevelBias = "Zero level bias";
inline constexpr std::string_view StandingBoxScaleX = "Standing box scale X";
inline constexpr std::string_view StandingBoxScaleY = "Standing box scale Y";
inline constexpr std::string_view StandingBoxScaleZ = "Standing box scale Z";
inline constexpr std::string_view Mass = "Mass";
inline constexpr std::string_view Move = "Move";
inline constexpr std::string_view EnginePower = "Engine power";
inline constexpr std::string_view GearFriction = "Gear friction";
inline constexpr std::string_view BrakesPower = "Breaks power";
inline constexpr std::string_view Maneuverability = "Maneuverability";
inline constexpr std::string_view TurnOnTheSpot = "Turn on the spot";
inline constexpr std::string_view AllowRollDownSlope = "Allow roll down slope";
}  // namespace actor_property

class TStandingActor : public TActor {
 public:
  static const TItemClass Class;
  using TActor::TActor;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // One tick: move, bounce, then fall or settle onto the ground.
  bool Process() override;

  TVector3 StandingBoxScale{1, 1, 1};  // applied to the footprint corners
  float ZeroLevelBias = 0;             // added to each corner's clearance

 private:
  // How the footprint corners lie on the ground.
  struct TCornerContacts {
    int32_t Touching = 0;
    int32_t First = -1, Second = -1;  // the first two touching corners
    TVector3 Points[4]{};             // world positions of the corners
    float Lowest = 0, Highest = 0;    // smallest and largest clearance
  };
  TVector3 CornerPoint(int32_t Corner) const;
  TCornerContacts MeasureCorners(const TLandscape& Ground) const;
  // Turns the actor by Q while the pivot corner keeps its height.
  void RotateAboutCorner(const TQuaternion& Q, int32_t Pivot);
  // The tick's step towards the ground normal, at most a degree.
  void TiltTowards(const TVector3& Normal);
};

class TVehicle : public TStandingActor {
 public:
  static const TItemClass Class;
  using TStandingActor::TStandingActor;
  const TItemClass& GetClass() const override { return Class; }

  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Speed limit, thrust, slope, brakes and friction, then the standing step.
  bool Process() override;

  float Throttle = 0;  // set by the driver
  float Speed = 0;     // forward speed at the start of the last tick
  bool Braking = false;
  float EnginePower = 0;
  float Maneuverability = 0;
  float GearFriction = 0;
  float BrakesPower = 0;
  float Mass = 0;
  bool TurnOnTheSpot = false;
  bool AllowRollDownSlope = false;
};
