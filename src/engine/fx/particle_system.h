// TParticleSystem, an item that emits, moves, ages and kills the sprites of
// its particle mesh (screen-space particles), and T3DParticleSystem, whose
// particles live in the world, move by their velocity, age by ticks and stay
// where they were when the emitter moves.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/fx/particle.h"
#include "engine/world/item.h"

class TParticlesMesh;

namespace particle_property {
inline constexpr std::string_view DefaultColor = "Particles default color";
inline constexpr std::string_view DefaultSize = "Particles default size";
inline constexpr std::string_view DefaultLifetime = "Particles default lifetime";
inline constexpr std::string_view MaxParticles = "Max particles";
inline constexpr std::string_view EmitterRadius = "Emitter radius";
inline constexpr std::string_view GlobalVelocityX = "Global velocity X";
inline constexpr std::string_view GlobalVelocityY = "Global velocity Y";
inline constexpr std::string_view GlobalVelocityZ = "Global velocity Z";
inline constexpr std::string_view LocalCoordinates = "Local coordinates";
inline constexpr std::string_view UniformEmit = "Uniform emit";
inline constexpr std::string_view UniformEmitSpace = "Uniform emit space";
inline constexpr std::string_view RotationSupport = "Rotation support";
inline constexpr std::string_view FastKilling = "Fast killing";
inline constexpr std::string_view ReverseOrder = "Reverse order";
}  // namespace particle_property

class TParticleSystem : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // The particle mesh.
  void CreateDefaults() override;
  // Acceleration from a particle-system parent, the emitter's place, the
  // particle-system children initialised too; emission starts afresh.
  void Initialize() override;
  // Replaces the meshes by one particle mesh of the system's kind.
  void CreateMeshes() override;
  // Visible and processed, initialised; or EmissionStopped.
  void StartEmitting() override;
  void StopEmitting() override;
  // Refreshes the mesh's counts and marks it for writing, then queues it.
  void Render() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  // Live particles.
  virtual int32_t ParticleCount() const;
  // The mesh's counts for its live particles; it is marked for writing.
  virtual void UpdateMeshCounts();
  // Adds Amount to what is owed and creates its whole part; returns the
  // number of particles created.
  virtual int32_t Emit(float Amount);
  // Removes one particle; out-of-range indices are ignored.
  virtual void Kill(int32_t Index);
  virtual void KillAll();

  // The particle mesh, or null.
  TParticlesMesh* Mesh() const;

  bool LocalCoordinates = false;
  bool UniformEmit = false;
  bool RotationSupport = false;
  bool FastKilling = true;
  float UniformEmitSpace = 0;
  uint32_t DefaultColor = 0xFF808080;  // renderer byte order
  int32_t DefaultSize = 1000;
  int32_t DefaultLifetime = 0;
  float EmitterRadius = 0;
  TVector3 Acceleration{};
  TVector3 GlobalVelocity{};
  TVector3 InitialVelocity{};
  TVector3 LastPosition{};
  float EmitAccumulator = 0;
  bool EmissionStopped = false;

 protected:
  // The mesh CreateMeshes makes.
  virtual std::unique_ptr<TTesselator> NewParticleMesh() const;
  // Uniform in [0, 1], from the world's random streams.
  float Unit() const;
  // 0 .. N - 1; 0 when N < 1.
  int32_t RandomBelow(int32_t N) const;
  // The particles the last Emit created: the last N of the array.
  std::span<TParticle> Newest(int32_t N) const;
  // Whether new particles spread around the emitter (-r .. r) rather than to one side (0 .. r).
  bool CentredEmitter = false;
};

class T3DParticleSystem : public TParticleSystem {
 public:
  static const TItemClass Class;
  using TParticleSystem::TParticleSystem;
  const TItemClass& GetClass() const override { return Class; }

  // Drawn late and from both sides.
  void CreateDefaults() override;
  void Initialize() override;
  // A change of "Rotation support" makes the mesh anew and applies the properties again.
  int32_t SetProperties(const TProperties& List) override;
  // Pays out what is owed, moves the older particles against the emitter's
  // own motion, moves and ages the particles and kills the spent ones.
  bool Process() override;
  int32_t Emit(float Amount) override;

  TVector3 Anchor{};  // where the particles were last made relative to
  bool Moved = false;

 protected:
  std::unique_ptr<TTesselator> NewParticleMesh() const override;
};

// Alpha of a packed colour.
constexpr uint32_t ColorAlpha(uint32_t Color) { return Color >> 24; }
