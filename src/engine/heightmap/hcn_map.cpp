// THCNMap: storage, cell access, the interpolating samplers and the normals.
#include "engine/heightmap/hcn_map.h"

#include <algorithm>
#include <cmath>

#include "basics/assertion.h"
#include "engine/heightmap/map_arithmetic.h"
#include "engine/heightmap/map_word.h"

THCNMap::THCNMap(int32_t NewWidth, int32_t NewDepth, int32_t NewCellSize) {
  Create(NewWidth, NewDepth, NewCellSize);
}

void THCNMap::Create(int32_t NewWidth, int32_t NewDepth, int32_t NewCellSize) {
  TMap::Create(NewWidth, NewDepth, NewCellSize);
  // The lit and visible words are sized to the cell grid after the base Create and start at 0.
  LitMap.assign(Cells.size(), 0);
  MapWords.assign(Cells.size(), 0);
}

uint32_t THCNMap::GetCellColor(int32_t XI, int32_t ZI) const {
  // Unlike GetCellHeight, this does not clamp the indices.
  return map_word::WideColor(MapWords[size_t(Index(XI, ZI))]);
}

int32_t THCNMap::GetCellHeight(int32_t XI, int32_t ZI) const {
  // Indices outside the grid are clamped to the edge cells. The height byte is scaled by
  // HeightShift.
  return int32_t(CellHeightByte(std::clamp(XI, 0, Width - 1), std::clamp(ZI, 0, Depth - 1))) << HeightShift;
}

void THCNMap::GetCellBaseColor(int32_t XI, int32_t ZI, int32_t& A, int32_t& R, int32_t& G, int32_t& B) const {
  const uint32_t base = Cells[size_t(Index(XI, ZI))].BaseColor();
  // Stored components are multiplied by 4, and SetCellBaseColor divides by 4. So 201 is stored as
  // 50 and reads back as 200.
  A = int32_t(map_word::Fourth(base)) * 4;
  R = int32_t(map_word::Red(base)) * 4;
  G = int32_t(map_word::Green(base)) * 4;
  B = int32_t(map_word::Blue(base)) * 4;
}

void THCNMap::SetCellBaseColor(int32_t XI, int32_t ZI, int32_t A, int32_t R, int32_t G, int32_t B) {
  // Components are clamped to 0..255 before dividing.
  auto component = [](int32_t C) { return uint32_t(std::clamp(C, 0, 255) / 4); };
  Cells[size_t(Index(XI, ZI))].SetBaseColor(
      map_word::Make(0, component(A), component(R), component(G), component(B)));
}

bool THCNMap::Locate(float X, float Z, TSample& Sample, const char* AssertText) const {
  // Shifts the point so the map corner is the origin, adding 0.5 before truncating. NaN is
  // rejected before the conversion.
  const double localX = double(X) + HalfWidth + 0.5, localZ = double(Z) + HalfDepth + 0.5;
  if (std::isnan(localX) || std::isnan(localZ)) return false;
  int32_t x = TruncInt(localX);
  const int32_t z = TruncInt(localZ);
  // A negative x passes only with EdgeClamp and is then clamped to column 0. A negative z always
  // fails.
  if ((x < 0 && !EdgeClamp) || x > (Width << CellShift) - 1 || z < 0 || z > (Depth << CellShift) - 1)
    return false;
  x = std::max(x, 0);
  // Splitting by shift and mask relies on CellSize being 1 << CellShift. With CellSize 16, x 37
  // gives cell 2 and offset 5.
  Sample.CX = x >> CellShift;
  Sample.CZ = z >> CellShift;
  RC_ASSERT(Sample.CX < Width && Sample.CZ < Depth, AssertText);
  // On the last row and column the next cell is the cell itself, so the edge interpolates flat.
  Sample.CX1 = std::min(Sample.CX + 1, Width - 1);
  Sample.CZ1 = std::min(Sample.CZ + 1, Depth - 1);
  Sample.FX = x & (CellSize - 1);
  Sample.FZ = z & (CellSize - 1);
  return true;
}

namespace {

// The value at offset (FX, FZ) inside a cell of the triangle-interpolated
// surface through Near (the cell's corner), AlongZ (next corner in Z), AlongX
// (next corner in X) and Far (the opposite corner), plus 0.5 for truncation.
// A point on the diagonal belongs to the near triangle.
double Interpolate(int32_t Near, int32_t AlongZ, int32_t AlongX, int32_t Far, int32_t FX, int32_t FZ,
                   int32_t CellSize) {
  const double size = CellSize;
  // The far triangle holds points with FX + FZ > CellSize. With CellSize 16, the point (8, 8) has
  // a sum of 16 and uses the near triangle.
  if (FX + FZ > CellSize)
    return Far + 0.5 + (CellSize - FX) * (AlongZ - Far) / size + (CellSize - FZ) * (AlongX - Far) / size;
  return Near + 0.5 + FZ * (AlongZ - Near) / size + FX * (AlongX - Near) / size;
}

}  // namespace

int32_t THCNMap::GetHeight(float X, float Z) const {
  TSample s;
  if (!Locate(X, Z, s, "THCNMap.GetHeight: XI or ZI exceeds bounds")) return 0;
  const double v = Interpolate(int32_t(CellHeightByte(s.CX, s.CZ)), int32_t(CellHeightByte(s.CX, s.CZ1)),
                               int32_t(CellHeightByte(s.CX1, s.CZ)), int32_t(CellHeightByte(s.CX1, s.CZ1)),
                               s.FX, s.FZ, CellSize);
  // Scaled by HeightShift like GetCellHeight.
  return TruncInt(v) << HeightShift;
}

uint32_t THCNMap::GetColor(float X, float Z) const {
  TSample s;
  // Outside the grid the colour is mid grey, with a zero top byte.
  if (!Locate(X, Z, s, "THCNMap.GetColor: XI or ZI exceeds bounds")) return 0x808080;
  const uint32_t corners[4] = {GetCellColor(s.CX, s.CZ), GetCellColor(s.CX, s.CZ1), GetCellColor(s.CX1, s.CZ),
                               GetCellColor(s.CX1, s.CZ1)};
  uint32_t color = 0;
  // Each of the four bytes is interpolated on its own and clamped to 0..255.
  for (int shift = 0; shift < 32; shift += 8) {
    auto component = [&](int corner) { return int32_t(corners[corner] >> shift & 0xFF); };
    const double v = Interpolate(component(0), component(1), component(2), component(3), s.FX, s.FZ, CellSize);
    color |= uint32_t(std::clamp(TruncInt(v), 0, 255)) << shift;
  }
  return color;
}

TVector3 THCNMap::GetNormal(float X, float Z) const {
  TSample s;
  if (!Locate(X, Z, s, "THCNMap.GetNormal: XI or ZI exceeds bounds")) return {0, 1, 0};
  float e = float(s.FX) / float(CellSize), f = float(s.FZ) / float(CellSize);
  const TMapCell* base = &Cells[size_t(Index(s.CX, s.CZ))];
  // In the far triangle the far corner becomes the base and the offsets are mirrored. At the far
  // corner e and f become 0, and at the alongZ corner they become e 0 and f 1, so the same blend
  // covers both triangles.
  if (e + f > 1) {
    base = &Cells[size_t(Index(s.CX1, s.CZ1))];
    const float farE = 1 - f, farF = 1 - e;
    e = farE;
    f = farF;
  }
  const TMapCell& alongZ = Cells[size_t(Index(s.CX, s.CZ1))];
  const TMapCell& alongX = Cells[size_t(Index(s.CX1, s.CZ))];
  auto blend = [&](int8_t TMapCell::*Component) {
    const float b = float(base->*Component);
    // The result is the interpolated components divided by 127; it is not normalised.
    return (b + f * (float(alongZ.*Component) - b) + e * (float(alongX.*Component) - b)) / 127;
  };
  return {blend(&TMapCell::NormalX), blend(&TMapCell::NormalY), blend(&TMapCell::NormalZ)};
}

TWordFace THCNMap::CalcCellNormal(int32_t XI, int32_t ZI) const {
  // Indices wrap by masking, which relies on Width and Depth being powers of two. Cells on an edge
  // use neighbours from the opposite edge.
  auto height = [&](int32_t x, int32_t z) { return int32_t(CellHeightByte(x & (Width - 1), z & (Depth - 1))); };
  const int32_t slopeScale = 1 << (HeightShift - 1);
  // Central differences across two cells, scaled by half a height step. The vertical part is one
  // cell size. A flat cell gives (0, 127, 0).
  const double dx = (height(XI - 1, ZI) - height(XI + 1, ZI)) * slopeScale;
  const double dy = CellSize;
  const double dz = (height(XI, ZI - 1) - height(XI, ZI + 1)) * slopeScale;
  // Scales the vector to length 127.
  const double scale = 127 / std::sqrt(dx * dx + dy * dy + dz * dz);
  return {int16_t(RoundInt(dx * scale)), int16_t(RoundInt(dy * scale)), int16_t(RoundInt(dz * scale))};
}

void THCNMap::UpdateNormals(const TMapRect& Rect) {
  // A cell's normal depends on its neighbours, so the rectangle grows by one cell on each side and
  // wraps around the edges. Lighting is invalidated for the rectangle as given.
  ForEachWrapped(int64_t(Rect.Top) - 1, int64_t(Rect.Bottom) + 1, Depth, [&](int32_t z) {
    ForEachWrapped(int64_t(Rect.Left) - 1, int64_t(Rect.Right) + 1, Width, [&](int32_t x) {
      const TWordFace normal = CalcCellNormal(x, z);
      TMapCell& cell = Cells[size_t(Index(x, z))];
      cell.NormalX = int8_t(normal.A);
      cell.NormalY = int8_t(normal.B);
      cell.NormalZ = int8_t(normal.C);
    });
  });
  InvalidateLighting(Rect);
}
