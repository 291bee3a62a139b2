// The game's explosion: tilt to the ground, sound and debris.
#include "game/explosion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_ammo.h"
#include "game/game_world.h"

// Registers the item class under the name "TExplosion", with a factory that creates TExplosion
// items.
const TItemClass TExplosion::Class = {"TExplosion", CreateItemOf<TExplosion>};

namespace {

constexpr float kUntiltedHeight = 2000;  // this far off the ground the blast stays upright
// A cross product shorter than this means the normal points almost straight up, so the blast stays
// upright.
constexpr float kMinAxis = 0.00001f;
constexpr float kDebrisStart = 100;  // debris starts this far out along its direction
// The debris direction is (cos t, 2, 0.2 sin t): it always has an upward part and spreads mostly
// along X. For example, t = 0 gives (1, 2, 0), so the piece starts at an offset of (100, 200, 0).
constexpr float kDebrisLift = 2;     // upward share of the debris direction
constexpr float kSidewaysShare = 0.2f;

// The rotation that turns (0, 1, 0) onto the ground's normal under P.
TQuaternion GroundTilt(const THCNMap& Map, const TVector3& P) {
  // P is in landscape space, so both the height and P.Y are measured from the landscape.
  if (std::fabs(float(Map.GetHeight(P.X, P.Z)) - P.Y) >= kUntiltedHeight) return {1, 0, 0, 0};
  TVector3 n = Map.GetNormal(P.X, P.Z);
  const float length = std::sqrt(VectorSqrLength(n));
  // The negated test also catches a NaN length, as well as zero.
  if (!(length > 0)) return {1, 0, 0, 0};
  n = VectorScale(n, 1 / length);
  const TVector3 up{0, 1, 0};
  const TVector3 axis = VectorCross(up, n);
  const float axisLength = std::sqrt(VectorSqrLength(axis));
  if (axisLength <= kMinAxis) return {1, 0, 0, 0};
  // The dot product is clamped because rounding can push it just past 1, and acos would then give
  // NaN.
  return GetQuaternion(VectorScale(axis, 1 / axisLength), std::acos(std::clamp(VectorDot(up, n), -1.0f, 1.0f)));
}

}  // namespace

// The base effect starts first, and the template is hidden whether Go is set or not. The map is
// queried in landscape coordinates, so the position is taken relative to the landscape.
void TExplosion::StartEffect(bool Go) {
  TFXExplosion::StartEffect(Go);
  // The debris template only gives its shape to the debris it throws.
  if (TItem* debris = FindChild("Debris", false)) debris->Flags &= ~(item_flag::Processed | item_flag::Visible);
  const TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  if (!Go || !landscape || !landscape->Map) return;
  const TVector3 p = VectorSub(GetWorldPosition(), landscape->GetWorldPosition());
  SetOrientation(GroundTilt(*landscape->Map, p));
}

// The base result is passed through. A missing property falls back to 0, 0 or an empty name.
int32_t TExplosion::SetProperties(const TProperties& List) {
  const int32_t result = TFXExplosion::SetProperties(List);
  DebrisCount = GetPropertyValue(List, explosion_property::DebrisCount, 0);
  DebrisJitter = GetPropertySingle(List, explosion_property::DebrisJitter, 0);
  SoundName = GetPropertyText(List, explosion_property::SoundName, "");
  return result;
}

void TExplosion::GetProperties(TProperties& List) const {
  TFXExplosion::GetProperties(List);
  AddProperty(List, explosion_property::DebrisCount, ptInteger, DebrisCount);
  AddSingleProperty(List, explosion_property::DebrisJitter, DebrisJitter);
  AddShortTextProperty(List, explosion_property::SoundName, SoundName);
}

// The loop stops at the first spawn that fails, so fewer than DebrisCount pieces may fly. Each
// piece's speed scales d by DebrisJitter plus a random signed amount drawn from half of it.
// StartEffect cleared the template's Visible flag, so each piece is made visible here.
void TExplosion::ThrowDebris() {
  TGameWorld* game = GameWorldOf(World);
  TItem* debris = FindChild("Debris", false);
  if (!game || !debris) return;
  const TVector3 here = GetWorldPosition();
  for (int32_t i = 0; i < DebrisCount; ++i) {
    const float t = World->Random(2 * std::numbers::pi_v<float>);
    const TVector3 d{std::cos(t), kDebrisLift, kSidewaysShare * std::sin(t)};
    TACAmmo* piece = game->SpawnAmmo(*debris, VectorAdd(here, VectorScale(d, kDebrisStart)), nullptr);
    if (!piece) break;
    piece->Velocity = VectorScale(d, DebrisJitter + World->RandomSigned(DebrisJitter * 0.5f));
    piece->Flags |= item_flag::Visible;
  }
}

bool TExplosion::Process() {
  // The test is an exact equality, so the sound and debris come only on the tick whose age equals
  // SmokeDelay.
  if (Age() == SmokeDelay) {
    if (TGameWorld* game = GameWorldOf(World)) game->PlaySound(SoundName, GetWorldPosition());
    ThrowDebris();
  }
  return TFXExplosion::Process();
}
