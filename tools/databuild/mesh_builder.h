// TMeshBuilder: triangle meshes in the layout that actors read from their
// vertex and index array resources: position, normal and one texture set per
// vertex (32 bytes), 16-bit indices, three per triangle, clockwise seen from
// outside (the engine's left-handed convention).
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"

struct TMeshVertex {
  TVector3 Position, Normal;
  float U, V;
};

static_assert(sizeof(TMeshVertex) == 32);

class TMeshBuilder {
 public:
  // A flat-shaded polygon (3 or 4 corners, clockwise from outside); texture
  // coordinates are the corners projected on the polygon's main plane, divided by TexSize.
  void AddFace(const std::vector<TVector3>& Corners, float TexSize);
  // A box with flat faces, from its eight corners: bottom (y low) four then top
  // four, each going -X-Z, +X-Z, +X+Z, -X+Z; tapered boxes are allowed.
  void AddHexahedron(const TVector3 (&Corners)[8], float TexSize);
  void AddBox(const TVector3& Centre, const TVector3& HalfSize, float TexSize);
  // A solid of revolution around the X axis (AlongY: around Y) through the
  // profile points (distance along the axis, radius), with Sides facets and
  // smooth normals around; caps where the profile starts or ends off the axis.
  void AddLathe(const std::vector<std::pair<float, float>>& Profile, int32_t Sides, const TVector3& Origin,
                bool AlongY, float TexSize);
  // A lumpy closed rock: a subdivided octahedron with the given radii along
  // X, Y and Z whose corners are pushed in and out by seeded shares up to
  // Roughness; flat shaded.
  void AddRock(const TVector3& Centre, const TVector3& Radii, float Roughness, uint32_t Seed, float TexSize);

  const std::vector<TMeshVertex>& Vertices() const { return Vertices_; }
  const std::vector<uint16_t>& Indices() const { return Indices_; }

 private:
  uint16_t Add(const TMeshVertex& Vertex);
  void Triangle(uint16_t A, uint16_t B, uint16_t C);

  std::vector<TMeshVertex> Vertices_;
  std::vector<uint16_t> Indices_;
};
