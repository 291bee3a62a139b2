// The fountain.
#include "engine/fx/ps_fountain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/fx/particle_meshes.h"

const TItemClass TPSFountain::Class = {"TPSFountain", CreateItemOf<TPSFountain>};

namespace {

constexpr int32_t kDropSize = 50;

}  // namespace

void TPSFountain::CreateDefaults() {
  T3DParticleSystem::CreateDefaults();
  // Set after the base call so this is the size CreateDefaults leaves.
  DefaultSize = kDropSize;
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::One, compare_func::LessEqual, compare_func::Always, 0, true,
                true);
}

int32_t TPSFountain::SetProperties(const TProperties& List) {
  const int32_t result = T3DParticleSystem::SetProperties(List);
  using namespace fountain_property;
  InitialVerticalSpeed = GetPropertyValue(List, fountain_property::InitialVerticalSpeed, 0);
  MaxHorizontalSpeed = GetPropertyValue(List, fountain_property::MaxHorizontalSpeed, 0);
  Population = GetPropertyValue(List, fountain_property::Population, 0);
  // Only the vertical pull comes from the properties; X and Z keep their initial 0.
  Gravity.Y = GetPropertySingle(List, fountain_property::Gravity, 0);
  SizeJitter = GetPropertyValue(List, fountain_property::SizeJitter, 0);
  return result;
}

void TPSFountain::GetProperties(TProperties& List) const {
  T3DParticleSystem::GetProperties(List);
  using namespace fountain_property;
  AddProperty(List, fountain_property::InitialVerticalSpeed, ptInteger, InitialVerticalSpeed);
  AddProperty(List, fountain_property::MaxHorizontalSpeed, ptCount, MaxHorizontalSpeed);
  AddProperty(List, fountain_property::Population, ptCount, Population);
  AddSingleProperty(List, fountain_property::Gravity, Gravity.Y);
  AddProperty(List, fountain_property::SizeJitter, ptCount, SizeJitter);
}

int32_t TPSFountain::Emit(float Amount) {
  const int32_t n = T3DParticleSystem::Emit(Amount);
  const float size = float(DefaultSize);
  for (TParticle& p : Newest(n)) {
    // The size is DefaultSize plus up to SizeJitter percent of it, so 50 with 40% and a draw of
    // 0.5 gives 60.
    p.Size = (1 - Unit()) * size * float(SizeJitter) / 100 + size;
    const float a = 2 * std::numbers::pi_v<float> * Unit(), e = std::numbers::pi_v<float> * Unit();
    // Speeds fall with the drop's size; a drop of no size does not move.
    const float k = p.Size != 0 ? 100 / p.Size : 0.0f;
    // Both speeds scale with sin(e), which is never negative on [0, pi], so with positive sizes
    // and InitialVerticalSpeed no drop starts downwards. A drop of size 50 gets k = 2.
    p.Velocity = {std::cos(a) * std::sin(e) * k * float(MaxHorizontalSpeed), std::sin(e) * k * float(InitialVerticalSpeed),
                  std::sin(a) * std::sin(e) * k * float(MaxHorizontalSpeed)};
    // This replaces the position the base Emit gave, putting the drop one velocity step from the
    // origin of its coordinates.
    p.Position = p.Velocity;
  }
  return n;
}

bool TPSFountain::Process() {
  const bool result = T3DParticleSystem::Process();
  TParticlesMesh* mesh = Mesh();
  if (!mesh) return result;
  // Stepping from the last particle down means the entries still to visit all sit below i when
  // Kill(i) removes one.
  for (int32_t i = mesh->Count - 1; i >= 0; --i) {
    TParticle& p = mesh->Particles[size_t(i)];
    p.Position = VectorAdd(p.Position, p.Velocity);
    p.Velocity = VectorAdd(p.Velocity, Gravity);
    if (p.Position.Y <= 0 && p.Velocity.Y < 0) Kill(i);
  }
  // What is missing from the population is owed: 250 wanted with 230 alive owes 20, which the next
  // tick's base Process pays out.
  if (!EmissionStopped) EmitAccumulator += float(std::max(0, Population - mesh->Count));
  // Counts are refreshed after the kills so the mesh matches the live particles.
  UpdateMeshCounts();
  return result;
}
