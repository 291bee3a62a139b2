// Stones roll over the terrain and dent it; rolling shells explode on items
// or when their life runs out.
#include "game/stones.h"

#include <algorithm>
#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"

const TItemClass TStone::Class = {"TStone", CreateItemOf<TStone>};
const TItemClass TRollingShell::Class = {"TRollingShell", CreateItemOf<TRollingShell>};

namespace {
constexpr TQuaternion kNoSpin{1, 0, 0, 0};
constexpr float kMinSpinAxis = 0.1f;  // squared length below which a stone does not spin
constexpr float kDentDarkening = 0.1f;

// Exact comparison, so only a velocity of precisely zero counts as still.
bool IsZero(const TVector3& V) { return V.X == 0 && V.Y == 0 && V.Z == 0; }
}  // namespace

// ---- TStone ----

int32_t TStone::SetProperties(const TProperties& List) {
  // The base ammunition properties are read first, and their result is what this method returns.
  const int32_t result = TACAmmo::SetProperties(List);
  using namespace stone_property;
  Friction = GetPropertySingle(List, stone_property::Friction, 0);
  Stability = GetPropertySingle(List, stone_property::Stability, 0);
  Mass = GetPropertySingle(List, stone_property::Mass, 0);
  GravityK = GetPropertySingle(List, stone_property::GravityK, 0);
  DentsInterval = GetPropertySingle(List, stone_property::DentsInterval, 0);
  DentsValue = GetPropertySingle(List, stone_property::DentsValue, 0);
  EnableRollingInEditor = GetPropertyBool(List, stone_property::EnableRollingInEditor, false);
  return result;
}

void TStone::GetProperties(TProperties& List) const {
  TACAmmo::GetProperties(List);
  using namespace stone_property;
  AddSingleProperty(List, stone_property::Friction, Friction);
  AddSingleProperty(List, stone_property::Stability, Stability);
  AddSingleProperty(List, stone_property::Mass, Mass);
  AddSingleProperty(List, stone_property::GravityK, GravityK);
  AddSingleProperty(List, stone_property::DentsInterval, DentsInterval);
  AddSingleProperty(List, stone_property::DentsValue, DentsValue);
  AddProperty(List, stone_property::EnableRollingInEditor, ptBoolean, EnableRollingInEditor);
}

// Under the map's thickness the stone cannot touch. Ground below FloorHeight also counts as no
// ground. Otherwise it lands when the ground is within this tick's downward reach. With Y = 100,
// Size = 10 and Velocity.Y = -20, that reach is 70, so ground at 80 snaps Position.Y to 90 and
// stops the vertical motion.
bool TStone::TouchGround(const THCNMap& Map) {
  if (Position.Y + Size <= -Map.Thickness) return false;
  const float height = float(Map.GetHeight(Position.X, Position.Z));
  if (height < float(Map.FloorHeight) || height < std::min(Velocity.Y, 0.0f) + Position.Y - Size) return false;
  Position.Y = height + Size;
  Velocity.Y = 0;
  return true;
}

// Rests on a gentle slope when slow enough; otherwise slides downhill and
// spins about the axis across its way.
void TStone::Roll(const THCNMap& Map) {
  const TVector3 normal = Map.GetNormal(Position.X, Position.Z);
  // The horizontal part of the terrain normal points downhill. A planar stone ignores the Z tilt.
  TVector3 downhill{normal.X, 0, Planar ? 0 : normal.Z};
  const float slope = VectorSqrLength(downhill);
  // Rests only when the slope's squared size is at most Stability squared and the squared speed is
  // at most Stability times Size.
  if (Stability * Stability >= slope && VectorSqrLength(Velocity) <= Stability * Size) {
    Velocity.X = Velocity.Z = 0;
    Spin = kNoSpin;
  } else {
    downhill.Y = -std::sqrt(slope);
    // The push is GravityK times minus Gravity.Y, which is positive when gravity points down,
    // along the downhill direction.
    Velocity = VectorAdd(Velocity, VectorScale(downhill, -GravityK * World->Gravity.Y));
    if (!IsZero(Velocity)) {
      TVector3 axis = VectorCross(normal, Velocity);
      if (Planar) axis.X = 0;
      // The spin is about the axis across the motion, turning by speed / Size per tick. A short
      // axis or a zero Size gives no spin, which also avoids dividing by zero.
      Spin = VectorSqrLength(axis) < kMinSpinAxis || Size <= 0
                 ? kNoSpin
                 : GetQuaternion(axis, std::sqrt(VectorSqrLength(Velocity)) / Size);
    }
  }
  if (Planar) Velocity.Z = 0;
}

bool TStone::Process() {
  // The ammunition's own tick runs first, and its result is returned unchanged.
  const bool result = TACAmmo::Process();
  const TLandscape* ground = MappedLandscape(World);
  // Without a mapped landscape, none of the stone's own physics runs.
  if (!ground) return result;
  const THCNMap& map = *ground->Map;

  Size = CollisionSize(*this) * Scale.Y;
  Grounded = TouchGround(map);
  if (!IsZero(Velocity)) {
    Position = VectorAdd(Position, Velocity);
    // Each grounded tick scales the velocity by 1 - Friction / Mass. Friction 0.5 and Mass 10 keep
    // 95 percent. A Mass of zero or less means no friction.
    if (Grounded) Velocity = VectorScale(Velocity, 1 - (Mass > 0 ? Friction / Mass : 0));
  }
  // The per-tick spin is applied before the existing orientation and renormalised, so repeated
  // products do not drift from unit length.
  SetOrientation(QuaternionNormalize(QuaternionMultiply(Spin, Orientation)));
  if (!Grounded) {
    // Distance grows only while airborne.
    if (CountDistance) Distance += std::sqrt(VectorSqrLength(Velocity));
    Velocity = VectorAdd(Velocity, World->Gravity);
  } else {
    Roll(map);
  }
  SetPosition(Position);

  // Only a stone on the ground dents it.
  const float dx = Position.X - LastDent.X, dz = Position.Z - LastDent.Z;
  // Dents when the horizontal distance from the last dent reaches DentsInterval. An interval of 0
  // dents every grounded tick.
  if (Grounded && dx * dx + dz * dz >= DentsInterval * DentsInterval) {
    // The crater's size is 2 × Size rounded: Size 7.3 gives 15.
    ground->Map->Crater(std::trunc(2 * Size + 0.5f), false, Position.X, Position.Y - Size, Position.Z, DentsValue,
                        kDentDarkening);
    LastDent = Position;
  }
  return result;
}

// ---- TRollingShell ----

void TRollingShell::Initialize() {
  TStone::Initialize();
  AmmoKind = ammo_kind::RollingShell;
  PostsEvents = false;
  Planar = true;
  Grounded = false;
  // LifeLeft counts ticks down from LifeTime.
  LifeLeft = LifeTime;
}

int32_t TRollingShell::SetProperties(const TProperties& List) {
  const int32_t result = TStone::SetProperties(List);
  EnginePower = GetPropertySingle(List, stone_property::EnginePower, 0);
  LifeTime = GetPropertyValue(List, stone_property::LifeTime, 0);
  return result;
}

void TRollingShell::GetProperties(TProperties& List) const {
  TStone::GetProperties(List);
  AddSingleProperty(List, stone_property::EnginePower, EnginePower);
  AddProperty(List, stone_property::LifeTime, ptInteger, LifeTime);
}

bool TRollingShell::Process() {
  const bool result = TStone::Process();
  if (HitFlags & ammo_hit::Item) PostHit(HitObject);
  // With LifeLeft 3, three ticks count it down to 0 and the fourth posts a hit with no object.
  // Every later tick posts again.
  if (LifeLeft < 1)
    PostHit(nullptr);
  else
    --LifeLeft;
  return result;
}
