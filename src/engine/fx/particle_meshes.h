// The particle meshes: each holds a particle array and writes one textured,
// coloured quad (or triangle) per particle straight into the manager's
// stream, already on the screen. TParticlesMesh takes positions as pixels;
// T3DParticlesMesh projects world positions with the view; T3DAngleParticlesMesh
// also turns each quad by its particle's angle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fx/particle.h"
#include "engine/world/tesselator.h"

class TParticlesMesh : public TTesselator {
 public:
  // Four vertices a quad: 65536 vertices are all 16-bit indices reach.
  static constexpr int32_t kMaxParticlesLimit = 16384;
  static constexpr int32_t kDefaultMaxParticles = 2000;
  static constexpr int32_t kCapacityStep = 32;

  TParticlesMesh();
  ~TParticlesMesh() override;

  // Wants Count + N particles, growing the array if needed; returns how many
  // were added (never negative). The new particles are left for the caller to fill.
  virtual int32_t Allocate(int32_t N);
  // Capacity := room for N in steps of 32, at most MaxParticles, never below
  // the live count; the array never shrinks.
  virtual void SetCapacity(int32_t N);
  // Removes particle Index: the last one takes its place, or, with KeepOrder,
  // the later ones move down. Out-of-range indices are ignored.
  void RemoveAt(int32_t Index, bool KeepOrder);
  // No particles.
  void Clear();

  int32_t FillIndices(uint16_t* Dest) override;
  int32_t GetVertexCount() override;
  int32_t GetIndexCount() override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  // MaxParticles := N clamped to 1 .. kMaxParticlesLimit.
  void SetMaxParticles(int32_t N);
  // Vertex, primitive and index counts for Count particles, and the mesh
  // marked for writing: laid out anew when it holds more particles than at
  // its last fill (a refill in place could run past its place in the stream).
  void UpdateCounts();
  // Refilled in place at the next build, unless a new layout is already due.
  void MarkRefill();

  bool Quads = true;         // false: one triangle a particle, no indices
  bool ReverseOrder = true;  // index lists newest particle first
  std::vector<TParticle> Particles;
  int32_t Count = 0;
  int32_t MaxParticles = kDefaultMaxParticles;
  int32_t Capacity = 0;
  TVector3 Offset{};  // what particle positions are relative to
  int32_t VisibleCount = 0;

  // Particles alive in all meshes together (the run statistics' peak).
  static inline int64_t LiveTotal = 0;

 protected:
  // The counts that follow from VisibleCount after a fill; returns the vertices written.
  int32_t FinishFill();
  // Count when the mesh was last filled: the room it has in the stream.
  int32_t FilledCount = 0;
};

class T3DParticlesMesh : public TParticlesMesh {
 public:
  // Projects every particle; those at or behind the near plane are neither
  // written nor counted in VisibleCount.
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

 protected:
  // Writes the quad of visible particle K around screen point (X, Y); Half is
  // half the edge in pixels across and down.
  virtual void WriteQuad(uint8_t* Dest, int32_t K, const TParticle& P, float X, float Y, float HalfX, float HalfY,
                         float Z, float Rhw, uint32_t Color) const;
};

class T3DAngleParticlesMesh : public T3DParticlesMesh {
 protected:
  void WriteQuad(uint8_t* Dest, int32_t K, const TParticle& P, float X, float Y, float HalfX, float HalfY, float Z,
                 float Rhw, uint32_t Color) const override;
};
