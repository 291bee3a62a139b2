// Building actor meshes from faces, boxes, lathes and rocks.
#include "mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "build_error.h"
#include "islands/island_noise.h"

namespace {

// One full turn in radians, used for lathe angles and rim texture coordinates.
constexpr float kTwoPi = 6.2831853f;

TVector3 Normalized(const TVector3& V) { return VectorSetLength(V, 1); }

TVector3 FaceNormal(const TVector3& A, const TVector3& B, const TVector3& C) {
  return Normalized(VectorCross(VectorSub(B, A), VectorSub(C, A)));
}

// Texture coordinates of a point on a face: the point projected on the
// coordinate plane the face is closest to.
void PlanarUV(const TVector3& P, const TVector3& N, float TexSize, float& U, float& V) {
  // The normal's largest component picks the plane; ties go to Y, then X. A normal of (0.6, 0.8,
  // 0) maps U from X and V from Z. On side faces V is minus the height, so V falls as points rise.
  const float ax = std::abs(N.X), ay = std::abs(N.Y), az = std::abs(N.Z);
  if (ay >= ax && ay >= az) {
    U = P.X / TexSize;
    V = P.Z / TexSize;
  } else if (ax >= az) {
    U = P.Z / TexSize;
    V = -P.Y / TexSize;
  } else {
    U = P.X / TexSize;
    V = -P.Y / TexSize;
  }
}

}  // namespace

// Stops once 65535 vertices exist, so every index handed out lies between 0 and 65534 and fits in
// 16 bits.
uint16_t TMeshBuilder::Add(const TMeshVertex& Vertex) {
  if (Vertices_.size() >= 65535) throw EBuildError("a mesh needs more vertices than 16-bit indices reach");
  Vertices_.push_back(Vertex);
  return uint16_t(Vertices_.size() - 1);
}

void TMeshBuilder::Triangle(uint16_t A, uint16_t B, uint16_t C) { Indices_.insert(Indices_.end(), {A, B, C}); }

// The first three corners set the single normal shared by the whole face, so the face must be flat
// and have at least three corners. Each face gets its own vertices, which keeps edges sharp.
// Triangles fan out from corner 0: a quad gives (0,1,2) and (0,2,3).
void TMeshBuilder::AddFace(const std::vector<TVector3>& Corners, float TexSize) {
  const TVector3 normal = FaceNormal(Corners[0], Corners[1], Corners[2]);
  std::vector<uint16_t> indices;
  for (const TVector3& corner : Corners) {
    TMeshVertex vertex{corner, normal, 0, 0};
    PlanarUV(corner, normal, TexSize, vertex.U, vertex.V);
    indices.push_back(Add(vertex));
  }
  for (size_t i = 2; i < indices.size(); ++i) Triangle(indices[0], indices[i - 1], indices[i]);
}

// The centre is the mean of the eight corners. The faces are bottom 0-3, top 4-7 and four sides.
// Each face is turned round when needed, so callers do not have to order corners with any
// particular winding.
void TMeshBuilder::AddHexahedron(const TVector3 (&C)[8], float TexSize) {
  TVector3 centre{0, 0, 0};
  for (const TVector3& corner : C) centre = VectorAdd(centre, VectorScale(corner, 0.125f));
  const std::array<std::array<int, 4>, 6> faces{{{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
  for (const auto& face : faces) {
    std::vector<TVector3> corners{C[face[0]], C[face[1]], C[face[2]], C[face[3]]};
    TVector3 middle{0, 0, 0};
    for (const TVector3& corner : corners) middle = VectorAdd(middle, VectorScale(corner, 0.25f));
    // Corners go clockwise seen from outside: turn the face round when its normal points inwards.
    if (VectorDot(FaceNormal(corners[0], corners[1], corners[2]), VectorSub(middle, centre)) < 0)
      std::reverse(corners.begin(), corners.end());
    AddFace(corners, TexSize);
  }
}

// H holds half-extents. Corners 0-3 form the bottom (y minus H) and 4-7 the top, in the same
// order, which matches the face lists of AddHexahedron.
void TMeshBuilder::AddBox(const TVector3& Centre, const TVector3& H, float TexSize) {
  const TVector3 c = Centre;
  const TVector3 corners[8] = {
      {c.X - H.X, c.Y - H.Y, c.Z - H.Z}, {c.X + H.X, c.Y - H.Y, c.Z - H.Z}, {c.X + H.X, c.Y - H.Y, c.Z + H.Z},
      {c.X - H.X, c.Y - H.Y, c.Z + H.Z}, {c.X - H.X, c.Y + H.Y, c.Z - H.Z}, {c.X + H.X, c.Y + H.Y, c.Z - H.Z},
      {c.X + H.X, c.Y + H.Y, c.Z + H.Z}, {c.X - H.X, c.Y + H.Y, c.Z + H.Z}};
  AddHexahedron(corners, TexSize);
}

// Profile holds (distance along the axis, radius) pairs and must not be empty. The axis is Y when
// AlongY is set and X otherwise. Each ring has Sides + 1 vertices, where the last repeats the
// first at a full turn, so U can run to its full value without a seam.
void TMeshBuilder::AddLathe(const std::vector<std::pair<float, float>>& Profile, int32_t Sides, const TVector3& Origin,
                            bool AlongY, float TexSize) {
  // A point at distance A along the axis, Radius R out at angle Theta; and a direction the same way.
  auto place = [&](float A, float R, float Theta) {
    const float c = std::cos(Theta) * R, s = std::sin(Theta) * R;
    return VectorAdd(Origin, AlongY ? TVector3{c, A, s} : TVector3{A, c, s});
  };
  // The offset from Origin, so direction gives a vector rather than a point.
  auto direction = [&](float A, float R, float Theta) { return VectorSub(place(A, R, Theta), place(0, 0, 0)); };
  // Winding is chosen per triangle so that its normal points along Out.
  auto outward = [&](uint16_t A, uint16_t B, uint16_t C, const TVector3& Out) {
    const TVector3 n = FaceNormal(Vertices_[A].Position, Vertices_[B].Position, Vertices_[C].Position);
    if (VectorDot(n, Out) >= 0)
      Triangle(A, B, C);
    else
      Triangle(A, C, B);
  };
  // U around a ring is scaled by the circumference of the widest ring, so texels are about as wide
  // as they are tall there.
  const float maxRadius = std::max_element(Profile.begin(), Profile.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
  for (size_t i = 0; i + 1 < Profile.size(); ++i) {
    const auto [a0, r0] = Profile[i];
    const auto [a1, r1] = Profile[i + 1];
    // The segment's normal in the plane of axis and radius, then turned round the axis.
    const float na = -(r1 - r0), nr = a1 - a0;
    std::vector<uint16_t> ring0, ring1;
    for (int32_t k = 0; k <= Sides; ++k) {
      const float theta = kTwoPi * float(k) / float(Sides);
      const TVector3 normal = Normalized(direction(na, nr, theta));
      const float u = float(k) / float(Sides) * kTwoPi * maxRadius / TexSize;
      ring0.push_back(Add({place(a0, r0, theta), normal, u, a0 / TexSize}));
      ring1.push_back(Add({place(a1, r1, theta), normal, u, a1 / TexSize}));
    }
    // A triangle is skipped where its ring sits at radius 0, because two of its corners would
    // coincide on the axis.
    for (int32_t k = 0; k < Sides; ++k) {
      const TVector3 out = direction(na, nr, kTwoPi * (float(k) + 0.5f) / float(Sides));
      if (r0 > 0) outward(ring0[size_t(k)], ring0[size_t(k) + 1], ring1[size_t(k)], out);
      if (r1 > 0) outward(ring0[size_t(k) + 1], ring1[size_t(k) + 1], ring1[size_t(k)], out);
    }
  }
  // Flat caps where the profile ends away from the axis.
  for (const bool first : {true, false}) {
    // The front cap faces back along the axis and the back cap forward. Cap vertices are separate
    // from the side vertices, so each cap has a flat normal. Its texture coordinates map the rim
    // onto a circle in the 0 to 1 square.
    const auto [a, r] = first ? Profile.front() : Profile.back();
    if (r <= 0) continue;
    const TVector3 normal = Normalized(direction(first ? -1.0f : 1.0f, 0, 0));
    const uint16_t centre = Add({place(a, 0, 0), normal, 0.5f, 0.5f});
    std::vector<uint16_t> rim;
    for (int32_t k = 0; k <= Sides; ++k) {
      const float theta = kTwoPi * float(k) / float(Sides);
      rim.push_back(Add({place(a, r, theta), normal, 0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)}));
    }
    for (int32_t k = 0; k < Sides; ++k) outward(centre, rim[size_t(k)], rim[size_t(k) + 1], normal);
  }
}

// Starts from an octahedron of the six unit axis points (8 triangles). Two rounds of splitting
// each triangle into four give 128 triangles, with new corners normalized back onto the unit
// sphere. Each corner is then pushed out by noise, stretched by Radii and moved to Centre.
void TMeshBuilder::AddRock(const TVector3& Centre, const TVector3& Radii, float Roughness, uint32_t Seed,
                           float TexSize) {
  using TTriangle = std::array<TVector3, 3>;
  const TVector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, nx{-1, 0, 0}, ny{0, -1, 0}, nz{0, 0, -1};
  std::vector<TTriangle> triangles{{y, x, z}, {y, z, nx}, {y, nx, nz}, {y, nz, x},
                                   {ny, z, x}, {ny, nx, z}, {ny, nz, nx}, {ny, x, nz}};
  for (int32_t level = 0; level < 2; ++level) {
    std::vector<TTriangle> finer;
    for (const TTriangle& t : triangles) {
      const TVector3 ab = Normalized(VectorAdd(t[0], t[1])), bc = Normalized(VectorAdd(t[1], t[2]));
      const TVector3 ca = Normalized(VectorAdd(t[2], t[0]));
      finer.insert(finer.end(), {{t[0], ab, ca}, {ab, t[1], bc}, {ca, bc, t[2]}, {ab, bc, ca}});
    }
    triangles = std::move(finer);
  }
  // Each distinct corner is pushed by the same amount wherever it appears.
  const TValueNoise noise(Seed);
  // The noise is sampled from the unit direction alone, and the radius factor is 1 + Roughness ×
  // noise.
  auto push = [&](const TVector3& D) {
    const float n = noise.Fractal(D.X * 3 + D.Z * 7, D.Y * 3 - D.Z * 5, 2, 2);
    return VectorAdd(Centre, VectorMul(VectorScale(D, 1 + Roughness * n), Radii));
  };
  for (const TTriangle& t : triangles) {
    std::vector<TVector3> corners{push(t[0]), push(t[1]), push(t[2])};
    const TVector3 middle = VectorScale(VectorAdd(VectorAdd(t[0], t[1]), t[2]), 1.0f / 3);
    // Winding is tested against the unpushed direction from the centre, so even a rough face ends
    // up facing outward.
    if (VectorDot(FaceNormal(corners[0], corners[1], corners[2]), middle) < 0) std::swap(corners[1], corners[2]);
    // AddFace gives each triangle its own three vertices, 384 in all, so the rock is drawn
    // faceted.
    AddFace(corners, TexSize);
  }
}
