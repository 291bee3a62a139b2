// The fading-in system and the fire.
#include "engine/fx/ps_fading_in.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/particle_meshes.h"

const TItemClass TPSFadingIn::Class = {"TPSFadingIn", CreateItemOf<TPSFadingIn>};
const TItemClass TPSFire::Class = {"TPSFire", CreateItemOf<TPSFire>};

// ---- TPSFadingIn ----

void TPSFadingIn::CreateDefaults() {
  T3DParticleSystem::CreateDefaults();
  // ClearPasses discards any passes the base defaults set up, so the alpha-blended pass added next
  // is the only one. The base call still runs first for its other defaults.
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Always, 0,
                false, false);
}

int32_t TPSFadingIn::FadeShiftOf(int32_t& FadeInLength) {
  if (FadeInLength <= 1) return 0;
  for (int32_t shift = 1; shift <= 8; ++shift)
    if (FadeInLength == 1 << shift) return shift;
  // Any length that is not a power of two from 2 to 256 is rewritten to 8 through the reference,
  // with shift 3. For example, 100 becomes 8 with shift 3, while 64 keeps its value and gets shift
  // 6.
  FadeInLength = 8;
  return 3;
}

int32_t TPSFadingIn::SetProperties(const TProperties& List) {
  const int32_t result = T3DParticleSystem::SetProperties(List);
  using namespace fading_in_property;
  FadeInLength = GetPropertyValue(List, fading_in_property::FadeInLength, 0);
  // FadeShiftOf may rewrite FadeInLength, so the stored and later reported length is the one that
  // matches FadeShift.
  FadeShift = FadeShiftOf(FadeInLength);
  GrowInLength = GetPropertyValue(List, fading_in_property::GrowInLength, 0);
  ElevationSpeed = GetPropertySingle(List, fading_in_property::ElevationSpeed, 0);
  Density = GetPropertySingle(List, fading_in_property::Density, 0);
  RadiusJitter = GetPropertySingle(List, fading_in_property::RadiusJitter, 0);
  GrowSpeed = GetPropertySingle(List, fading_in_property::GrowSpeed, 0);
  ExpansionSpeed = GetPropertySingle(List, fading_in_property::ExpansionSpeed, 0);
  VelocityJitter = GetPropertySingle(List, fading_in_property::VelocityJitter, 0);
  Slowdown = GetPropertySingle(List, fading_in_property::Slowdown, 0);
  return result;
}

void TPSFadingIn::GetProperties(TProperties& List) const {
  T3DParticleSystem::GetProperties(List);
  using namespace fading_in_property;
  AddProperty(List, fading_in_property::FadeInLength, ptInteger, FadeInLength);
  AddProperty(List, fading_in_property::GrowInLength, ptInteger, GrowInLength);
  AddSingleProperty(List, fading_in_property::ElevationSpeed, ElevationSpeed);
  AddSingleProperty(List, fading_in_property::Density, Density);
  AddSingleProperty(List, fading_in_property::RadiusJitter, RadiusJitter);
  AddSingleProperty(List, fading_in_property::GrowSpeed, GrowSpeed);
  AddSingleProperty(List, fading_in_property::ExpansionSpeed, ExpansionSpeed);
  AddSingleProperty(List, fading_in_property::VelocityJitter, VelocityJitter);
  AddSingleProperty(List, fading_in_property::Slowdown, Slowdown);
}

int32_t TPSFadingIn::Emit(float Amount) {
  const int32_t n = T3DParticleSystem::Emit(Amount);
  const float size = float(DefaultSize);
  for (TParticle& p : Newest(n)) {
    const float e = ExpansionSpeed;
    // Each axis gets a random push in [-ExpansionSpeed, ExpansionSpeed] on top of the base
    // velocity, and Y also gets a share of GlobalVelocity.Y between none and all of it.
    p.Velocity = VectorAdd(p.Velocity, {e * (2 * Unit() - 1), e * (2 * Unit() - 1) + GlobalVelocity.Y * Unit(),
                                        e * (2 * Unit() - 1)});
    // BaseSize is DefaultSize scaled by 1 to 1 + RadiusJitter, so 1000 with jitter 0.5 and a draw
    // of 0.4 gives 1200. With a nonzero GrowInLength the visible size starts at 1; otherwise it is
    // a separate draw from the same range.
    p.BaseSize = (Unit() * RadiusJitter + 1) * size;
    p.Size = GrowInLength != 0 ? 1.0f : (Unit() * RadiusJitter + 1) * size;
    p.Color = 0x01000000;
    p.Angle = p.AngularSpeed = 0;
    p.Lifetime = uint32_t(std::max(0, DefaultLifetime));
  }
  return n;
}

uint32_t TPSFadingIn::FadeAlpha(uint32_t Age) const {
  const uint32_t alpha = ColorAlpha(DefaultColor);
  if (FadeInLength < 0 || Age > uint32_t(FadeInLength)) return alpha;
  // The ramp is Age * alpha / FadeInLength done as a shift, plus 1. For example, with alpha 255
  // and length 8, age 4 gives 127 + 1 = 128, and age 8 gives 256, which is capped to 255.
  return std::min<uint32_t>(255, ((Age * alpha) >> FadeShift) + 1);
}

void TPSFadingIn::StepParticles() {
  TParticlesMesh* mesh = Mesh();
  if (!mesh) return;
  const uint32_t rgb = DefaultColor & 0x00FFFFFF;
  for (int32_t i = mesh->Count - 1; i >= 0; --i) {
    TParticle& p = mesh->Particles[size_t(i)];
    const float j = VelocityJitter;
    // Each axis becomes its old velocity times Slowdown plus a fresh jitter in [-VelocityJitter,
    // VelocityJitter], so a Slowdown of 0 leaves only the jitter.
    p.Velocity = {j * (2 * Unit() - 1) + p.Velocity.X * Slowdown, j * (2 * Unit() - 1) + p.Velocity.Y * Slowdown,
                  j * (2 * Unit() - 1) + p.Velocity.Z * Slowdown};
    p.Angle = TurnedAngle(p.Angle, p.AngularSpeed);
    // During grow-in the size is set anew from a linear ramp from 1 towards BaseSize, so GrowSpeed
    // added below only accumulates once grow-in ends.
    if (GrowInLength >= 0 && p.Age < uint32_t(GrowInLength))
      p.Size = float(p.Age) * p.BaseSize / float(GrowInLength) + 1;
    p.Size += GrowSpeed * p.BaseSize;
    p.Color = FadeAlpha(p.Age) << 24 | rgb;
  }
  // The density owed here is paid out by the world-space tick that Process runs right after this
  // step.
  if (!EmissionStopped) EmitAccumulator += Density;
}

bool TPSFadingIn::Process() {
  StepParticles();
  return T3DParticleSystem::Process();
}

// ---- TPSFire ----

int32_t TPSFire::SetProperties(const TProperties& List) {
  const int32_t result = TPSFadingIn::SetProperties(List);
  ElevationJitter = GetPropertySingle(List, fire_property::ElevationJitter, 0);
  ShrinkSpeed = GetPropertySingle(List, fire_property::ShrinkSpeed, 0);
  ShrinkStart = GetPropertyValue(List, fire_property::ShrinkStart, 0);
  return result;
}

void TPSFire::GetProperties(TProperties& List) const {
  TPSFadingIn::GetProperties(List);
  AddSingleProperty(List, fire_property::ElevationJitter, ElevationJitter);
  AddSingleProperty(List, fire_property::ShrinkSpeed, ShrinkSpeed);
  AddProperty(List, fire_property::ShrinkStart, ptInteger, ShrinkStart);
}

int32_t TPSFire::Emit(float Amount) {
  const int32_t n = TPSFadingIn::Emit(Amount);
  // The rise replaces the whole Y speed the fading-in Emit gave, expansion and global share
  // included. The new Y speed is ElevationSpeed plus up to ElevationJitter.
  for (TParticle& p : Newest(n)) p.Velocity.Y = Unit() * ElevationJitter + ElevationSpeed;
  return n;
}

void TPSFire::StepParticles() {
  if (TParticlesMesh* mesh = Mesh()) {
    for (int32_t i = mesh->Count - 1; i >= 0; --i) {
      TParticle& p = mesh->Particles[size_t(i)];
      p.Velocity.X += 2 * Unit() - 1;
      p.Velocity.Z += 2 * Unit() - 1;
      // From ShrinkStart (any age if it is negative), the size falls linearly from BaseSize to 0
      // at the end of the lifetime. For example, lifetime 100, start 60 and age 80 give half of
      // BaseSize. A lifetime not past the start shrinks to 0 at once.
      if (ShrinkStart < 0 || p.Age >= uint32_t(ShrinkStart)) {
        const float span = float(p.Lifetime) - float(ShrinkStart);
        const float gone = span > 0 ? (float(p.Age) - float(ShrinkStart)) / span : 1.0f;
        p.Size = std::max(0.0f, 1 - gone) * p.BaseSize;
      }
    }
  }
  // The fading-in step runs after this one, so its Slowdown and jitter act on the flicker, and its
  // grow-in and GrowSpeed act on the shrunk size.
  TPSFadingIn::StepParticles();
}
