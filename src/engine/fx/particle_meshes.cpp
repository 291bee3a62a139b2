// The particle meshes: the particle array and its growth, the index list and
// the screen-space vertices of each kind.
#include "engine/fx/particle_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/fx/screen_projection.h"
#include "math/color.h"

namespace {

// Keeps each particle system's particles in a growing array and writes them as screen-space
// vertices at each build. Allocate appends unfilled particles after Count and RemoveAt drops them,
// while LiveTotal follows both across all meshes. UpdateCounts, called before drawing, sets the
// counts and chooses between a new stream layout and a refill in place. A fill then writes the
// vertices, FinishFill derives the counts from VisibleCount, and FillIndices reads that to lay out
// six indices a quad.
inline void Put(uint8_t* Dest, int32_t Index, const TScreenVertex& V) {
  std::memcpy(Dest + size_t(Index) * sizeof(TScreenVertex), &V, sizeof V);
}

// Particle colours are in renderer order; a device that wants red lowest gets them swapped.
inline uint32_t VertexColor(uint32_t Color) {
  return TTesselator::RendererColorOrder ? SwapRedBlue(Color) : Color;
}

// Cosine and sine of whole degrees, so that turning a quad costs two look-ups.
struct TDegreeTable {
  // Built once at start-up and indexed by 0 to 359 only, so callers wrap the angle first.
  std::array<float, 360> Cos, Sin;
  TDegreeTable() {
    for (int32_t i = 0; i < 360; ++i) {
      Cos[size_t(i)] = float(std::cos(i * std::numbers::pi / 180));
      Sin[size_t(i)] = float(std::sin(i * std::numbers::pi / 180));
    }
  }
};
const TDegreeTable kDegrees;

inline int32_t WrapDegrees(int32_t A) {
  // The C++ remainder keeps the sign: -30 stays -30 here and is returned as 330.
  const int32_t a = A % 360;
  return a < 0 ? a + 360 : a;
}

}  // namespace

// ---- TParticlesMesh ----

TParticlesMesh::TParticlesMesh() {
  VertexFormat = kScreenVertexFormat;
  UpdateLayout();
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
  SetCapacity(kCapacityStep);
}

// Particles still held leave the shared total with the mesh.
TParticlesMesh::~TParticlesMesh() { LiveTotal -= Count; }

void TParticlesMesh::SetMaxParticles(int32_t N) { MaxParticles = std::clamp(N, 1, kMaxParticlesLimit); }

void TParticlesMesh::SetCapacity(int32_t N) {
  // Rounded up to a multiple of 32: N 33 gives 64, N 32 gives 32, and N 0 gives 32.
  const int32_t rounded = (std::max(0, N - 1) / kCapacityStep) * kCapacityStep + kCapacityStep;
  Capacity = std::max(Count, std::min(MaxParticles, rounded));
  if (size_t(Capacity) > Particles.size()) Particles.resize(size_t(Capacity));
}

int32_t TParticlesMesh::Allocate(int32_t N) {
  if (N <= 0) return 0;
  // Taken in 64 bits and capped at the index limit, so a huge N cannot overflow.
  const int32_t wanted = int32_t(std::min<int64_t>(int64_t(Count) + N, kMaxParticlesLimit));
  if (wanted > Capacity) SetCapacity(wanted);
  // The result may be fewer than asked for: with Count 1990, MaxParticles 2000 and N 20, the
  // capacity stops at 2000 and 10 are added.
  const int32_t added = std::max(0, std::min(Capacity, wanted) - Count);
  Count += added;
  LiveTotal += added;
  return added;
}

void TParticlesMesh::RemoveAt(int32_t Index, bool KeepOrder) {
  if (Index < 0 || Index >= Count) return;
  MarkRefill();
  const int32_t last = --Count;
  --LiveTotal;
  if (Index == last) return;
  TParticle* particles = Particles.data();
  // Moving keeps the array in birth order, which Newest relies on; the swap takes constant time
  // but puts the newest particle into the gap.
  if (KeepOrder)
    std::memmove(particles + Index, particles + Index + 1, size_t(last - Index) * sizeof(TParticle));
  else
    particles[Index] = particles[last];
}

void TParticlesMesh::Clear() {
  if (Count == 0) return;
  LiveTotal -= Count;
  Count = 0;
  MarkRefill();
}

int32_t TParticlesMesh::GetVertexCount() { return (Quads ? 4 : 3) * Count; }

int32_t TParticlesMesh::GetIndexCount() { return Quads ? 6 * Count : 0; }

void TParticlesMesh::MarkRefill() {
  // Only Valid states are lowered, so a full layout already pending is not turned into a mere
  // refill.
  if (VertexState == mesh_state::Valid) VertexState = mesh_state::Refill;
  if (IndexState == mesh_state::Valid) IndexState = mesh_state::Refill;
  Drawn = false;
}

void TParticlesMesh::UpdateCounts() {
  VertexCount = GetVertexCount();
  PrimitiveCount = Quads ? 2 * Count : Count;
  IndexCount = GetIndexCount();
  VertexRange = VertexCount;
  // Growing past the last filled count needs more room in the stream, so the mesh is laid out
  // anew; otherwise its old place still fits.
  if (Count > FilledCount)
    Invalidate(true);
  else
    MarkRefill();
}

int32_t TParticlesMesh::FinishFill() {
  VertexCount = VertexRange = (Quads ? 4 : 3) * VisibleCount;
  PrimitiveCount = Quads ? 2 * VisibleCount : VisibleCount;
  // Set here too: the index refill that follows reads it.
  IndexCount = Quads ? 6 * VisibleCount : 0;
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  // The room is counted from Count, not VisibleCount, so particles hidden at this fill do not
  // force a new layout when they reappear.
  FilledCount = Count;
  return VertexCount;
}

int32_t TParticlesMesh::FillIndices(uint16_t* Dest) {
  if (!Quads) {
    IndexCount = IndicesWritten = 0;
    IndexState = mesh_state::Valid;
    return 0;
  }
  for (int32_t k = 0; k < VisibleCount; ++k) {
    // With ReverseOrder, quad k goes to slot VisibleCount-1-k: for 3 visible quads the newest,
    // quad 2, starts at index 0 and quad 0 at index 12.
    const int32_t at = 6 * (ReverseOrder ? VisibleCount - 1 - k : k);
    const uint16_t v = uint16_t(4 * k);
    const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
    std::memcpy(Dest + at, quad, sizeof quad);
  }
  IndexCount = IndicesWritten = 6 * VisibleCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}

int32_t TParticlesMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  constexpr float kRhw = 0.001f;
  // Only the offset's depth is used; its X and Y are not added to the pixel positions.
  const float z = Offset.Z;
  for (int32_t k = 0; k < Count; ++k) {
    const TParticle& p = Particles[size_t(k)];
    const float h = p.Size / 2, x = p.Position.X, y = p.Position.Y;
    const uint32_t c = VertexColor(p.Color);
    if (Quads) {
      Put(Dest, 4 * k, {x - h, -y - h, z, kRhw, c, 0, 0});
      Put(Dest, 4 * k + 1, {x + h, -y - h, z, kRhw, c, 1, 0});
      Put(Dest, 4 * k + 2, {x + h, -y + h, z, kRhw, c, 1, 1});
      Put(Dest, 4 * k + 3, {x - h, -y + h, z, kRhw, c, 0, 1});
    } else {
      Put(Dest, 3 * k, {x, y - h, z, kRhw, c, 0, 0});
      Put(Dest, 3 * k + 1, {x + p.Size, y + h, z, kRhw, c, 1, 0});
      Put(Dest, 3 * k + 2, {x - p.Size, y + h, z, kRhw, c, 0, 1});
    }
  }
  VisibleCount = Count;
  return FinishFill();
}

// ---- T3DParticlesMesh ----

int32_t T3DParticlesMesh::FillVertices(const TRenderView& View, uint8_t* Dest) {
  const TScreenProjection projection(View);
  const TMatrix4& m = View.ViewProjection;
  VisibleCount = 0;
  for (int32_t i = 0; i < Count; ++i) {
    const TParticle& p = Particles[size_t(i)];
    TScreenPoint s;
    // A particle that fails projection is skipped without taking a slot, so slot K holds the K-th
    // visible particle.
    if (!projection.ToScreen(TransformPoint(m, VectorAdd(Offset, p.Position)), s)) continue;
    // Sprites are square on the screen whatever the viewport's shape.
    const float halfX = p.Size / 2 * s.Rhw * projection.HalfWidth;
    // With Size 100, Rhw 0.01 and HalfWidth 400, halfX is 200 pixels.
    const float halfY = p.Size / 2 * s.Rhw * projection.HalfHeight * projection.Aspect;
    const uint32_t c = VertexColor(p.Color);
    const int32_t k = VisibleCount++;
    if (Quads) {
      WriteQuad(Dest, k, p, s.X, s.Y, halfX, halfY, s.Z, s.Rhw, c);
    } else {
      const float across = 2 * halfX;
      Put(Dest, 3 * k + 2, {s.X, s.Y + halfY, s.Z, s.Rhw, c, 0, 0});
      Put(Dest, 3 * k + 1, {s.X + across, s.Y - halfY, s.Z, s.Rhw, c, 1, 0});
      Put(Dest, 3 * k, {s.X - across, s.Y - halfY, s.Z, s.Rhw, c, 0, 1});
    }
  }
  return FinishFill();
}

void T3DParticlesMesh::WriteQuad(uint8_t* Dest, int32_t K, const TParticle&, float X, float Y, float HalfX,
                                 float HalfY, float Z, float Rhw, uint32_t Color) const {
  Put(Dest, 4 * K + 3, {X - HalfX, Y + HalfY, Z, Rhw, Color, 0, 0});
  Put(Dest, 4 * K + 2, {X + HalfX, Y + HalfY, Z, Rhw, Color, 1, 0});
  Put(Dest, 4 * K + 1, {X + HalfX, Y - HalfY, Z, Rhw, Color, 1, 1});
  Put(Dest, 4 * K, {X - HalfX, Y - HalfY, Z, Rhw, Color, 0, 1});
}

// ---- T3DAngleParticlesMesh ----

void T3DAngleParticlesMesh::WriteQuad(uint8_t* Dest, int32_t K, const TParticle& P, float X, float Y, float HalfX,
                                      float HalfY, float Z, float Rhw, uint32_t Color) const {
  static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int32_t j = 0; j < 4; ++j) {
    // The corners sit at Angle+45, +135, +225 and +315 degrees. Angle is at most 359 in size, so
    // the sum stays small and WrapDegrees brings it into 0..359 for the table. At Angle 0 the
    // first corner is cos 45, about 0.71, of HalfX across.
    const size_t a = size_t(WrapDegrees(P.Angle + 45 + 90 * j));
    // Written from the last slot down, like the plain 3D quad.
    Put(Dest, 4 * K + 3 - j,
        {X + kDegrees.Cos[a] * HalfX, Y + kDegrees.Sin[a] * HalfY, Z, Rhw, Color, kUV[j][0], kUV[j][1]});
  }
}
