// TStandingActor's tick: movement, bouncing off the map's edges, falling, and
// the tilt and rocking that lay the footprint onto the terrain.
#include "engine/actors/standing_actor.h"

#include <algorithm>
#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"

const TItemClass TStandingActor::Class = {"TStandingActor", CreateItemOf<TStandingActor>};

namespace {

// A corner whose clearance is at most 64 counts as touching; kMaxTilt caps each tick's tilt and
// kRockStep sets the turn of each rocking pass.
constexpr float kTouchClearance = 64;          // a corner this close to the ground touches it
constexpr float kMaxTilt = 0.017453292f;       // 1 degree per tick
constexpr float kRockStep = 0.0034906585f;     // 0.2 degrees per rocking pass
// Rocking stops after this many passes a tick, so one tick rocks the actor by at most 20 x 0.2 = 4
// degrees.
constexpr int32_t kRockPasses = 20;

// Keeps V inside [-Limit, Limit], turning the velocity component back at the edge.
void Bounce(float& V, float& Velocity, float Limit) {
  // Example: Limit 980, V -1000 and velocity -5 leave V at -980 and velocity 5, so the next tick
  // moves it back inward.
  if (V < -Limit) {
    V = -Limit;
    Velocity = -Velocity;
  }
  if (V > Limit) {
    V = Limit;
    Velocity = -Velocity;
  }
}

}  // namespace

int32_t TStandingActor::SetProperties(const TProperties& List) {
  const int32_t result = TActor::SetProperties(List);
  using namespace actor_property;
  ZeroLevelBias = GetPropertySingle(List, actor_property::ZeroLevelBias, 0);
  StandingBoxScale = {GetPropertySingle(List, StandingBoxScaleX, 1), GetPropertySingle(List, StandingBoxScaleY, 1),
                      GetPropertySingle(List, StandingBoxScaleZ, 1)};
  return result;
}

void TStandingActor::GetProperties(TProperties& List) const {
  TActor::GetProperties(List);
  using namespace actor_property;
  AddSingleProperty(List, actor_property::ZeroLevelBias, ZeroLevelBias);
  AddSingleProperty(List, StandingBoxScaleX, StandingBoxScale.X);
  AddSingleProperty(List, StandingBoxScaleY, StandingBoxScale.Y);
  AddSingleProperty(List, StandingBoxScaleZ, StandingBoxScale.Z);
}

TVector3 TStandingActor::CornerPoint(int32_t Corner) const {
  // The footprint corner is scaled per axis by StandingBoxScale before the world matrix places it;
  // the fourth component is dropped.
  const TVector4 p = TransformPoint(WorldMatrix, VectorMul(Footprint[Corner], StandingBoxScale));
  return {p.X, p.Y, p.Z};
}

TStandingActor::TCornerContacts TStandingActor::MeasureCorners(const TLandscape& Ground) const {
  TCornerContacts contacts;
  for (int32_t i = 0; i < 4; ++i) {
    const TVector3 p = contacts.Points[i] = CornerPoint(i);
    // Clearance is the corner's height over the terrain plus the bias: a corner at 130 over ground
    // at 100 with bias -10 has 20 and touches, being within 64.
    const float clearance = p.Y - float(Ground.Map->GetHeight(p.X, p.Z)) + ZeroLevelBias;
    if (clearance <= kTouchClearance) {
      if (contacts.First < 0)
        contacts.First = i;
      else if (contacts.Second < 0)
        contacts.Second = i;
      ++contacts.Touching;
    }
    if (i == 0 || clearance < contacts.Lowest) contacts.Lowest = clearance;
    if (i == 0 || clearance > contacts.Highest) contacts.Highest = clearance;
  }
  return contacts;
}

void TStandingActor::RotateAboutCorner(const TQuaternion& Q, int32_t Pivot) {
  // The pivot's height is read before the turn and Position.Y is shifted by the change afterwards;
  // X and Z are not corrected, and SetPosition is left to the caller.
  const float pivotY = CornerPoint(Pivot).Y;
  SetOrientation(QuaternionNormalize(QuaternionMultiply(Q, Orientation)));
  Position.Y += pivotY - CornerPoint(Pivot).Y;
}

void TStandingActor::TiltTowards(const TVector3& Normal) {
  const TVector3 axis = VectorCross(Up, Normal);
  TQuaternion rotation{1, 0, 0, 0};
  if (VectorSqrLength(axis) >= 0.001f) {
    const float cosine = VectorDot(VectorSetLength(Up, 1), VectorSetLength(Normal, 1));
    // The cosine is clamped because rounding can push the dot of two unit vectors just past one,
    // outside acos's range; a 5 degree slope is reached after five ticks of the 1 degree cap.
    const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    rotation = GetQuaternion(axis, std::min(angle, kMaxTilt));
  }
  Orientation = QuaternionNormalize(QuaternionMultiply(rotation, Orientation));
  SetPosition(Position);
}

bool TStandingActor::Process() {
  const bool result = TActor::Process();
  Position = VectorAdd(Position, Velocity);
  const TLandscape* ground = MappedLandscape(World);
  // Without a landscape the world's extent stands in for the map's edges.
  const float maxX = ground ? ground->MaxX : World ? World->Extent.X : 0;
  const float maxZ = ground ? ground->MaxZ : World ? World->Extent.Z : 0;
  const float margin = CollisionBody.HalfSize.Z;
  Bounce(Position.X, Velocity.X, maxX - margin);
  Bounce(Position.Z, Velocity.Z, maxZ - margin);
  SetPosition(Position);
  // Only here is the base result returned; the grounded paths below return true whatever the base
  // returned.
  if (!ground) return result;

  TCornerContacts contacts = MeasureCorners(*ground);
  // No corner within touching distance: the actor falls, gravity building up in the velocity that
  // the next tick adds to the position, and no tilt is applied.
  if (contacts.Touching == 0) {
    Velocity = VectorAdd(Velocity, World->Gravity);
    return true;
  }
  Velocity.Y = 0;
  TiltTowards(ground->Map->GetNormal(Position.X, Position.Z));
  // Measured again because the tilt moved the corners.
  contacts = MeasureCorners(*ground);

  // With no corner touching a pass changes nothing, and neither would the rest.
  for (int32_t pass = 0; pass < kRockPasses && contacts.Touching > 0 && contacts.Touching < 3; ++pass) {
    if (contacts.Touching == 1) {
      // With one corner down, the actor turns 0.2 degrees about that corner, on the axis
      // perpendicular to both the corner-to-centre line and gravity.
      const TVector3 lever = VectorSub(Position, contacts.Points[contacts.First]);
      const TVector3 axis = VectorCross(lever, World->Gravity);
      if (VectorSqrLength(axis) > 0) RotateAboutCorner(GetQuaternion(axis, kRockStep), contacts.First);
    } else if (contacts.Touching == 2) {
      const TVector3 p = contacts.Points[contacts.First];
      const TVector3 edge = VectorSub(contacts.Points[contacts.Second], p);
      // With two corners down it turns about the edge between them; the sign of side.Y tells on
      // which side of the edge the centre lies and so picks the step's direction.
      const TVector3 toCentre{Position.X - p.X, 0, Position.Z - p.Z};
      const TVector3 side = VectorCross({edge.X, 0, edge.Z}, toCentre);
      if (VectorSqrLength(edge) > 0)
        RotateAboutCorner(GetQuaternion(edge, side.Y > 0 ? -kRockStep : kRockStep), contacts.First);
    }
    SetPosition(Position);
    // Each pass re-measures, so the loop ends once three or four corners touch, none do, or 20
    // passes are spent.
    contacts = MeasureCorners(*ground);
  }

  if (contacts.Lowest < 0) {
    // A negative lowest clearance means a corner sank below the ground; Lowest -15 lifts the actor
    // by 15 so that corner's clearance becomes zero.
    Position.Y -= contacts.Lowest;
    SetPosition(Position);
  }
  return true;
}
