// The smoke systems: colour ramps, rotation, size pulses, bursts and shrinking.
#include "engine/fx/ps_smoke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "basics/numeric.h"
#include "engine/fx/particle_meshes.h"

const TItemClass TPSSmoke::Class = {"TPSSmoke", CreateItemOf<TPSSmoke>};
const TItemClass TPSExplosion::Class = {"TPSExplosion", CreateItemOf<TPSExplosion>};
const TItemClass TPSExpSmoke::Class = {"TPSExpSmoke", CreateItemOf<TPSExpSmoke>};
const TItemClass TPSAdvSmoke::Class = {"TPSAdvSmoke", CreateItemOf<TPSAdvSmoke>};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Turns by a decaying spin: Angle += round(Spin), Spin *= Slowdown. A spin
// that a damaged slowdown above 1 lets grow without end never leaves the integers.
void Spin(TParticle& P, float Slowdown) {
  // The spin is rounded by adding 0.5 and truncating, then kept within a full circle so the int
  // conversion cannot overflow; a spin of 725.6 turns by 6. An infinite spin gives NaN from fmod
  // and turns by 0.
  const float turn = std::fmod(std::trunc(P.Spin + 0.5f), 360.0f);
  P.Angle = TurnedAngle(P.Angle, std::isfinite(turn) ? int32_t(turn) : 0);
  P.Spin *= Slowdown;
}

}  // namespace

// ---- TPSSmoke ----

int32_t TPSSmoke::SetProperties(const TProperties& List) {
  const int32_t result = TPSFadingIn::SetProperties(List);
  using namespace smoke_property;
  EndColor = uint32_t(GetPropertyValue(List, smoke_property::EndColor, 0));
  ColoredLength = GetPropertyValue(List, smoke_property::ColoredLength, 0);
  RotationSpeed = GetPropertyValue(List, smoke_property::RotationSpeed, 0);
  StartAgeJitter = GetPropertyValue(List, smoke_property::StartAgeJitter, 0);
  return result;
}

void TPSSmoke::GetProperties(TProperties& List) const {
  TPSFadingIn::GetProperties(List);
  using namespace smoke_property;
  AddProperty(List, smoke_property::EndColor, ptColor, int32_t(EndColor));
  AddProperty(List, smoke_property::ColoredLength, ptInteger, ColoredLength);
  AddProperty(List, smoke_property::RotationSpeed, ptInteger, RotationSpeed);
  AddProperty(List, smoke_property::StartAgeJitter, ptInteger, StartAgeJitter);
}

int32_t TPSSmoke::Emit(float Amount) {
  const int32_t n = TPSFadingIn::Emit(Amount);
  // A negative RotationSpeed gives speeds in either direction up to its size, so -10 with a draw
  // of 0.75 gives -4. Otherwise the speed runs from 0 to RotationSpeed.
  for (TParticle& p : Newest(n)) {
    // The speeds and lifetimes come from data: the sums are taken in 64 bits.
    p.AngularSpeed = RotationSpeed < 0
                         ? SaturatedInt(int64_t(std::trunc((2 * Unit() - 1) * float(RotationSpeed) + 0.5f)))
                         : RandomBelow(SaturatedInt(int64_t(RotationSpeed) + 1));
    p.Angle = RandomBelow(360);
    // This replaces the fading-in lifetime with DefaultLifetime less 0 to StartAgeJitter - 1,
    // floored at 0, so 100 and 20 give 81 to 100.
    p.Lifetime = uint32_t(std::max<int64_t>(0, int64_t(DefaultLifetime) - RandomBelow(StartAgeJitter)));
  }
  return n;
}

void TPSSmoke::StepParticles() {
  // The fading-in step runs first, so the colour below starts from its fade-in alpha.
  TPSFadingIn::StepParticles();
  TParticlesMesh* mesh = Mesh();
  if (!mesh) return;
  const uint32_t rgb = DefaultColor & 0x00FFFFFF, clear = EndColor & 0x00FFFFFF;
  for (int32_t i = mesh->Count - 1; i >= 0; --i) {
    TParticle& p = mesh->Particles[size_t(i)];
    p.Angle = TurnedAngle(p.Angle, p.AngularSpeed);
    if (ColoredLength >= 0 && p.Age < uint32_t(ColoredLength)) {
      // During the first ColoredLength ticks the colour blends from the default RGB, keeping the
      // fade-in alpha, towards EndColor; a length of 50 at age 25 is halfway.
      p.Color = BlendColor((p.Color & 0xFF000000) | rgb, EndColor, float(p.Age) / float(ColoredLength));
    } else {
      // After that it blends from EndColor to the same RGB with zero alpha over the rest of the
      // lifetime. A ColoredLength of 0 starts here, and a lifetime not past it is clear at once.
      const float span = float(p.Lifetime) - float(ColoredLength);
      p.Color = BlendColor(EndColor, clear, span > 0 ? (float(p.Age) - float(ColoredLength)) / span : 1.0f);
    }
  }
}

// ---- TPSExplosion ----

int32_t TPSExplosion::SetProperties(const TProperties& List) {
  const int32_t result = TPSSmoke::SetProperties(List);
  CircleCompleteness = GetPropertySingle(List, smoke_property::CircleCompleteness, 0);
  return result;
}

void TPSExplosion::GetProperties(TProperties& List) const {
  TPSSmoke::GetProperties(List);
  AddSingleProperty(List, smoke_property::CircleCompleteness, CircleCompleteness);
}

void TPSExplosion::StepParticles() {
  if (TParticlesMesh* mesh = Mesh()) {
    // The size pulses as a sine of the lifetime share: with CircleCompleteness 1 and lifetime 100
    // it peaks at DefaultSize at age 49 and returns to 0 at age 99. The smoke and fading-in steps
    // then run on that size.
    for (int32_t i = 0; i < mesh->Count; ++i) {
      TParticle& p = mesh->Particles[size_t(i)];
      // A particle without a lifetime has no pulse; it dies this tick.
      p.Size = p.Lifetime > 0 ? float(DefaultSize) * std::sin(float(p.Age + 1) / float(p.Lifetime) * kPi *
                                                               CircleCompleteness)
                              : 0.0f;
    }
  }
  TPSSmoke::StepParticles();
}

// ---- TPSExpSmoke ----

int32_t TPSExpSmoke::SetProperties(const TProperties& List) {
  const int32_t result = TPSSmoke::SetProperties(List);
  SpreadAngle = GetPropertyValue(List, smoke_property::SpreadAngle, 0);
  RotationSlowdown = GetPropertySingle(List, smoke_property::RotationSlowdown, 0);
  return result;
}

void TPSExpSmoke::GetProperties(TProperties& List) const {
  TPSSmoke::GetProperties(List);
  AddProperty(List, smoke_property::SpreadAngle, ptInteger, SpreadAngle);
  AddSingleProperty(List, smoke_property::RotationSlowdown, RotationSlowdown);
}

int32_t TPSExpSmoke::Emit(float Amount) {
  const int32_t n = TPSSmoke::Emit(Amount);
  for (TParticle& p : Newest(n)) {
    const float azimuth = 2 * kPi * Unit();
    // Theta is measured from straight up and falls from pi/2 (level) by up to half of SpreadAngle
    // in degrees, so 90 reaches 45 degrees from up. Past 180 it is mirrored so the spread reaches
    // below the horizon, and 360 covers the whole sphere.
    float theta = kPi / 2 - Unit() * float(SpreadAngle) / 360 * kPi;
    if (SpreadAngle > 180) theta = kPi / 2 - theta;
    p.Velocity = VectorScale({std::cos(azimuth) * std::sin(theta), std::cos(theta), std::sin(azimuth) * std::sin(theta)},
                             ExpansionSpeed);
    p.Color = (DefaultColor & 0x00FFFFFF) | 0x01000000;
    // With AngularSpeed 0, rotation comes from Spin, which has a random sign and a size from
    // RotationSpeed to twice it.
    p.AngularSpeed = 0;
    const float sign = Unit() < 0.5f ? -1.0f : 1.0f;
    p.Spin = sign * float(RotationSpeed) * (1 + Unit());
  }
  return n;
}

void TPSExpSmoke::StepParticles() {
  if (TParticlesMesh* mesh = Mesh())
    for (int32_t i = mesh->Count - 1; i >= 0; --i) Spin(mesh->Particles[size_t(i)], RotationSlowdown);
  TPSSmoke::StepParticles();
}

// ---- TPSAdvSmoke ----

int32_t TPSAdvSmoke::SetProperties(const TProperties& List) {
  const int32_t result = TPSSmoke::SetProperties(List);
  ShrinkLength = GetPropertyValue(List, smoke_property::ShrinkLength, 0);
  ShrinkK = GetPropertySingle(List, smoke_property::ShrinkK, 0);
  RotationSlowdown = GetPropertySingle(List, smoke_property::RotationSlowdown, 0);
  return result;
}

void TPSAdvSmoke::GetProperties(TProperties& List) const {
  TPSSmoke::GetProperties(List);
  AddProperty(List, smoke_property::ShrinkLength, ptInteger, ShrinkLength);
  AddSingleProperty(List, smoke_property::ShrinkK, ShrinkK);
  AddSingleProperty(List, smoke_property::RotationSlowdown, RotationSlowdown);
}

int32_t TPSAdvSmoke::Emit(float Amount) {
  const int32_t n = TPSSmoke::Emit(Amount);
  for (TParticle& p : Newest(n)) {
    // Spin keeps the sign of RotationSpeed and has a size from it to twice it, and AngularSpeed 0
    // leaves the rotation to Spin.
    p.Spin = (Unit() + 1) * float(RotationSpeed);
    p.AngularSpeed = 0;
  }
  return n;
}

void TPSAdvSmoke::StepParticles() {
  if (TParticlesMesh* mesh = Mesh()) {
    // The sum is taken in 64 bits so two large 32-bit lengths cannot overflow.
    const int64_t settled = int64_t(GrowInLength) + ShrinkLength;
    for (int32_t i = mesh->Count - 1; i >= 0; --i) {
      TParticle& p = mesh->Particles[size_t(i)];
      Spin(p, RotationSlowdown);
      const int64_t age = p.Age;
      // Once grown in and shrunk, or always when the sum is negative, the particle only rises, by
      // ElevationSpeed times 1 to 1.3 each tick.
      if (settled < 0 || age >= settled) {
        p.Velocity.Y += (0.3f * Unit() + 1) * ElevationSpeed;
      } else if ((GrowInLength < 0 || age >= GrowInLength) && ShrinkLength != 0) {
        // Between grow-in and settling the size goes linearly from BaseSize towards BaseSize *
        // ShrinkK. For example, grow 10, shrink 20 and ShrinkK 0.5 at age 19 give 0.75 of
        // BaseSize.
        const float t = float(age - GrowInLength + 1) / float(ShrinkLength);
        p.Size = (1 - t) * p.BaseSize + t * p.BaseSize * ShrinkK;
      }
    }
  }
  TPSSmoke::StepParticles();
}
