// The particle systems' common part: emission, killing, the mesh and the
// properties; the world-space system's tick.
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "basics/run_counters.h"
#include "engine/fx/fx_mesh.h"
#include "engine/fx/particle_meshes.h"
#include "engine/world/world.h"

// Runs particle systems. Emission turns a fractional rate, plus the distance moved when
// UniformEmit is on, into whole particles appended to the mesh, and the 3D system's Process moves,
// ages and kills them each tick. Emit and Initialize keep LastPosition, where the last emission
// happened, and the 3D system also keeps Anchor, the position its stored particle positions refer
// to. Render refreshes the mesh counts before drawing, and a change of RotationSupport replaces
// the 3D mesh with the other kind.
const TItemClass TParticleSystem::Class = {"TParticleSystem", CreateItemOf<TParticleSystem>};
const TItemClass T3DParticleSystem::Class = {"T3DParticleSystem", CreateItemOf<T3DParticleSystem>};

namespace {

constexpr int32_t kParticleOrder = 1200;

TVector3 WorldPositionOf(const TItem& Item) { return Item.GetWorldPosition(); }

}  // namespace

// ---- TParticleSystem ----

void TParticleSystem::CreateDefaults() {
  TItem::CreateDefaults();
  CreateMeshes();
}

TParticlesMesh* TParticleSystem::Mesh() const { return dynamic_cast<TParticlesMesh*>(MainMesh); }

std::unique_ptr<TTesselator> TParticleSystem::NewParticleMesh() const { return std::make_unique<TParticlesMesh>(); }

void TParticleSystem::CreateMeshes() {
  // Read before the replacement, so the new mesh keeps the old one's limit and order.
  const TParticlesMesh* old = Mesh();
  const int32_t maxParticles = old ? old->MaxParticles : TParticlesMesh::kDefaultMaxParticles;
  const bool reverse = old ? old->ReverseOrder : true;
  auto* mesh = static_cast<TParticlesMesh*>(ReplaceItemMeshes(*this, NewParticleMesh()));
  mesh->MaxParticles = maxParticles;
  mesh->ReverseOrder = reverse;
}

// A fixed 0.5 when there is no world.
float TParticleSystem::Unit() const { return World ? World->Random(1.0f) : 0.5f; }

// 0 without a world, or when there is at most one choice.
int32_t TParticleSystem::RandomBelow(int32_t N) const { return World && N > 1 ? World->RandomInt(N) : 0; }

void TParticleSystem::StartEmitting() {
  Flags |= item_flag::Visible | item_flag::Processed;
  Initialize();
}

void TParticleSystem::StopEmitting() { EmissionStopped = true; }

void TParticleSystem::Initialize() {
  TItem::Initialize();
  // A child system takes its parent's acceleration, and child systems below are restarted in turn.
  if (auto* parent = dynamic_cast<TParticleSystem*>(Parent)) Acceleration = parent->Acceleration;
  LastPosition = WorldPositionOf(*this);
  for (auto& child : Children)
    if (auto* system = dynamic_cast<TParticleSystem*>(child.get())) system->Initialize();
  EmissionStopped = false;
  // Nothing owed from before: a restart does not pay out a burst.
  EmitAccumulator = 0;
}

std::span<TParticle> TParticleSystem::Newest(int32_t N) const {
  TParticlesMesh* mesh = Mesh();
  if (!mesh || N <= 0) return {};
  // The last N particles of the array are the newest only while kills keep their order; N must not
  // exceed Count.
  return {mesh->Particles.data() + (mesh->Count - N), size_t(N)};
}

int32_t TParticleSystem::ParticleCount() const {
  const TParticlesMesh* mesh = Mesh();
  return mesh ? mesh->Count : 0;
}

void TParticleSystem::UpdateMeshCounts() {
  if (TParticlesMesh* mesh = Mesh()) mesh->UpdateCounts();
}

void TParticleSystem::Render() {
  UpdateMeshCounts();
  TItem::Render();
}

int32_t TParticleSystem::Emit(float Amount) {
  TParticlesMesh* mesh = Mesh();
  if (EmissionStopped || !mesh) return 0;
  const TVector3 here = WorldPositionOf(*this);
  const TVector3 travelled = VectorSub(LastPosition, here);
  EmitAccumulator += Amount;
  // Travel adds one particle per UniformEmitSpace of distance: 250 units moved with a space of 100
  // owe 2.5 more.
  if (UniformEmit && UniformEmitSpace > 0) EmitAccumulator += std::sqrt(VectorSqrLength(travelled)) / UniformEmitSpace;
  // More than the mesh can hold is never owed; a negative or undefined sum
  // (damaged rates or positions) owes nothing.
  EmitAccumulator = std::fmin(std::fmax(EmitAccumulator, 0.0f), float(TParticlesMesh::kMaxParticlesLimit));
  // Whole particles are paid out and the fraction is carried: a rate of 0.4 a call owes 0.4, then
  // 0.8, then 1.2, which emits one and keeps 0.2.
  int32_t n = int32_t(std::trunc(EmitAccumulator));
  EmitAccumulator -= float(n);
  if (n > 0) {
    const int32_t first = mesh->Count;
    // Allocate may give fewer; the shortfall is not carried, because the whole n has already left
    // the accumulator.
    n = mesh->Allocate(n);
    const float r = EmitterRadius;
    for (int32_t i = first; i < first + n; ++i) {
      TParticle& p = mesh->Particles[size_t(i)];
      // Without a world Unit is 0.5, so a centred emitter puts particles on the emitter itself and
      // the plain form puts them at r/2 on each axis.
      if (CentredEmitter)
        p.Position = {r * (2 * Unit() - 1), r * (2 * Unit() - 1), r * (2 * Unit() - 1)};
      else
        p.Position = {r * Unit(), r * Unit(), r * Unit()};
      // Each new particle goes a random fraction of the way back along the path just travelled, so
      // a moving emitter fills the gap between ticks.
      if (UniformEmit) p.Position = VectorAdd(p.Position, VectorScale(travelled, Unit()));
      p.Velocity = InitialVelocity;
      p.Size = float(DefaultSize);
      p.Spin = 1.0f;
      p.BaseSize = 0;
      p.Color = DefaultColor;
      p.Age = 0;
      // A negative lifetime becomes 0, and Process kills such a particle the first time it would
      // age it.
      p.Lifetime = uint32_t(std::max(0, DefaultLifetime));
      p.Angle = p.AngularSpeed = 0;
    }
    UpdateMeshCounts();
  }
  // Updated even when nothing is emitted, so each stretch of travel counts once.
  LastPosition = here;
  return std::max(0, n);
}

void TParticleSystem::Kill(int32_t Index) {
  if (TParticlesMesh* mesh = Mesh()) mesh->RemoveAt(Index, !FastKilling);
}

void TParticleSystem::KillAll() {
  if (TParticlesMesh* mesh = Mesh()) mesh->Clear();
}

int32_t TParticleSystem::SetProperties(const TProperties& List) {
  const int32_t result = TItem::SetProperties(List);
  using namespace particle_property;
  // Properties missing from the list read as 0 or false below; MaxParticles 0 is clamped to 1 by
  // the mesh.
  ProcessCount = 0;
  DefaultColor = uint32_t(GetPropertyValue(List, particle_property::DefaultColor, 0));
  DefaultSize = GetPropertyValue(List, particle_property::DefaultSize, 0);
  DefaultLifetime = GetPropertyValue(List, particle_property::DefaultLifetime, 0);
  EmitterRadius = GetPropertySingle(List, particle_property::EmitterRadius, 0);
  GlobalVelocity = {GetPropertySingle(List, GlobalVelocityX, 0), GetPropertySingle(List, GlobalVelocityY, 0),
                    GetPropertySingle(List, GlobalVelocityZ, 0)};
  LocalCoordinates = GetPropertyBool(List, particle_property::LocalCoordinates, false);
  UniformEmit = GetPropertyBool(List, particle_property::UniformEmit, false);
  UniformEmitSpace = GetPropertySingle(List, particle_property::UniformEmitSpace, 0);
  RotationSupport = GetPropertyBool(List, particle_property::RotationSupport, false);
  FastKilling = GetPropertyBool(List, particle_property::FastKilling, false);
  if (TParticlesMesh* mesh = Mesh()) {
    mesh->SetMaxParticles(GetPropertyValue(List, particle_property::MaxParticles, 0));
    mesh->ReverseOrder = GetPropertyBool(List, particle_property::ReverseOrder, false);
  }
  return result;
}

void TParticleSystem::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace particle_property;
  const TParticlesMesh* mesh = Mesh();
  AddProperty(List, particle_property::DefaultColor, ptColor, int32_t(DefaultColor));
  AddProperty(List, particle_property::DefaultSize, ptCount, DefaultSize);
  AddProperty(List, particle_property::DefaultLifetime, ptCount, DefaultLifetime);
  AddProperty(List, particle_property::MaxParticles, ptCount,
              mesh ? mesh->MaxParticles : TParticlesMesh::kDefaultMaxParticles);
  AddSingleProperty(List, particle_property::EmitterRadius, EmitterRadius);
  AddSingleProperty(List, GlobalVelocityX, GlobalVelocity.X);
  AddSingleProperty(List, GlobalVelocityY, GlobalVelocity.Y);
  AddSingleProperty(List, GlobalVelocityZ, GlobalVelocity.Z);
  AddProperty(List, particle_property::LocalCoordinates, ptBoolean, LocalCoordinates);
  AddProperty(List, particle_property::UniformEmit, ptBoolean, UniformEmit);
  AddSingleProperty(List, particle_property::UniformEmitSpace, UniformEmitSpace);
  AddProperty(List, particle_property::RotationSupport, ptBoolean, RotationSupport);
  AddProperty(List, particle_property::FastKilling, ptBoolean, FastKilling);
  AddProperty(List, particle_property::ReverseOrder, ptBoolean, mesh ? mesh->ReverseOrder : true);
}

// ---- T3DParticleSystem ----

void T3DParticleSystem::CreateDefaults() {
  CentredEmitter = true;
  TParticleSystem::CreateDefaults();
  Order = kParticleOrder;
  CullMode = cull_mode::None;
}

// The mesh kind follows RotationSupport, so a change of that property needs new meshes.
std::unique_ptr<TTesselator> T3DParticleSystem::NewParticleMesh() const {
  if (RotationSupport) return std::make_unique<T3DAngleParticlesMesh>();
  return std::make_unique<T3DParticlesMesh>();
}

void T3DParticleSystem::Initialize() {
  TParticleSystem::Initialize();
  // Stored positions start out relative to where the system is now.
  Anchor = LastPosition;
}

int32_t T3DParticleSystem::SetProperties(const TProperties& List) {
  const bool rotation = RotationSupport;
  const int32_t result = TParticleSystem::SetProperties(List);
  // The new mesh of the other kind starts without particles.
  if (RotationSupport != rotation) {
    // RotationSupport already holds the new value, so this second pass changes nothing more.
    CreateMeshes();
    TParticleSystem::SetProperties(List);
  }
  return result;
}

int32_t T3DParticleSystem::Emit(float Amount) {
  const TParticlesMesh* mesh = Mesh();
  // An empty system has nothing stored against the old anchor, so the anchor jumps to the current
  // position and no shift follows.
  if (!EmissionStopped && mesh && mesh->Count == 0) Anchor = WorldPositionOf(*this);
  return TParticleSystem::Emit(Amount);
}

bool T3DParticleSystem::Process() {
  const int32_t emitted = Emit(0);
  const bool result = TItem::Process();
  TParticlesMesh* mesh = Mesh();
  if (!mesh) return result;
  const TVector3 here = WorldPositionOf(*this);
  if (DefaultSize != 0 && ColorAlpha(DefaultColor) != 0) mesh->Offset = here;
  // New particles sit at the end of the array, already placed, so they skip this tick's shift and
  // ageing.
  const int32_t older = mesh->Count - emitted;
  if (!LocalCoordinates) {
    // Outside local coordinates, older particles move back by the system's movement so they stay
    // put in the world while Offset follows: moving +10 on X shifts each of them by -10.
    if (VectorEqual(here, Anchor)) {
      Moved = false;
    } else {
      const TVector3 d = VectorSub(here, Anchor);
      for (int32_t i = 0; i < older; ++i) {
        TVector3& p = mesh->Particles[size_t(i)].Position;
        p = VectorSub(p, d);
      }
      Anchor = here;
      Moved = true;
    }
  }
  // Walks down so that a kill, by swap with the last or by moving later ones down, only disturbs
  // indices already handled.
  for (int32_t i = older - 1; i >= 0; --i) {
    TParticle& p = mesh->Particles[size_t(i)];
    if (p.Age < p.Lifetime && p.Size > 0 && ColorAlpha(p.Color) != 0) {
      // Position moves by the velocity from before this tick's acceleration, plus the system-wide
      // GlobalVelocity.
      p.Position = VectorAdd(p.Position, VectorAdd(p.Velocity, GlobalVelocity));
      p.Velocity = VectorAdd(p.Velocity, Acceleration);
      ++p.Age;
    } else {
      Kill(i);
    }
  }
  UpdateMeshCounts();
  // The shared total is floored at zero before it is noted.
  RunCounters.NoteParticles(uint64_t(std::max<int64_t>(0, TParticlesMesh::LiveTotal)));
  return result;
}
