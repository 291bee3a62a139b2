// TVehicle: the driver's thrust and brakes, friction and rolling down slopes
// before the standing actor's step.
#include "engine/actors/standing_actor.h"

#include <cmath>

const TItemClass TVehicle::Class = {"TVehicle", CreateItemOf<TVehicle>};

namespace {
constexpr float kSpeedLimitPerPower = 200;
constexpr float kSlopeFactor = 3.3f;
constexpr float kStopSpeedPerBrakePower = 50;  // below BrakesPower x 50 the brakes stop dead
}  // namespace

void TVehicle::Initialize() {
  TStandingActor::Initialize();
  Braking = false;
}

int32_t TVehicle::SetProperties(const TProperties& List) {
  const int32_t result = TStandingActor::SetProperties(List);
  using namespace actor_property;
  Mass = GetPropertySingle(List, actor_property::Mass, 0);
  EnginePower = GetPropertySingle(List, actor_property::EnginePower, 0);
  GearFriction = GetPropertySingle(List, actor_property::GearFriction, 0);
  BrakesPower = GetPropertySingle(List, actor_property::BrakesPower, 0);
  Maneuverability = GetPropertySingle(List, actor_property::Maneuverability, 0);
  TurnOnTheSpot = GetPropertyBool(List, actor_property::TurnOnTheSpot, false);
  AllowRollDownSlope = GetPropertyBool(List, actor_property::AllowRollDownSlope, false);
  return result;
}

void TVehicle::GetProperties(TProperties& List) const {
  TStandingActor::GetProperties(List);
  using namespace actor_property;
  AddSingleProperty(List, actor_property::Mass, Mass);
  AddProperty(List, Move, ptGroup, 0);
  AddSingleProperty(List, actor_property::EnginePower, EnginePower);
  AddSingleProperty(List, actor_property::GearFriction, GearFriction);
  AddSingleProperty(List, actor_property::BrakesPower, BrakesPower);
  AddSingleProperty(List, actor_property::Maneuverability, Maneuverability);
  AddProperty(List, actor_property::TurnOnTheSpot, ptBoolean, TurnOnTheSpot);
  AddProperty(List, actor_property::AllowRollDownSlope, ptBoolean, AllowRollDownSlope);
  AddProperty(List, "", ptGroupEnd, 0);
}

bool TVehicle::Process() {
  TVector3 v = Velocity;
  // Speed is the velocity's forward component; the limit is 200 per unit of engine power, so power
  // 2 caps it at 400, and a speed of 450 loses 50 along Forward.
  Speed = VectorDot(Forward, v);
  const float limit = kSpeedLimitPerPower * EnginePower;
  if (std::fabs(Speed) > limit) v = VectorSub(v, VectorScale(Forward, Speed - std::copysign(limit, Speed)));

  // Thrust is horizontal only: Throttle times EnginePower along Forward's X and Z.
  v = VectorAdd(v, {Forward.X * Throttle * EnginePower, 0, Forward.Z * Throttle * EnginePower});
  if (AllowRollDownSlope) {
    const float slope = kSlopeFactor * VectorDot(Forward, {Up.X, 0, Up.Z});
    // The ninth power keeps the slope's sign and makes gentle slopes almost nothing: a forward Up
    // component of 0.3 gives 0.99 and about 0.91, while 0.1 gives about 0.00005.
    v = VectorAdd(v, VectorScale(Forward, std::pow(slope, 9.0f)));
  }
  if (Braking) {
    const float stop = BrakesPower * kStopSpeedPerBrakePower;
    // Example: BrakesPower 0.1 stops the vehicle outright below speed 5 and otherwise keeps 90
    // percent of the velocity each tick.
    v = stop * stop > VectorSqrLength(v) ? TVector3{0, 0, 0} : VectorScale(v, 1 - BrakesPower);
  } else {
    v = VectorScale(v, 1 - GearFriction);
  }
  // The sideways component along Right is cut by the BrakesPower fraction every tick, braking or
  // not.
  v = VectorSub(v, VectorScale(Right, VectorDot(Right, v) * BrakesPower));
  Velocity = v;
  // Velocity is set first so the standing step moves, bounces and grounds the vehicle with it.
  return TStandingActor::Process();
}
