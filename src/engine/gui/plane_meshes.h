// The 2D meshes: pre-transformed vertices (pixel X, Y, Z 0.1, RHW 10, colour,
// one texture set) without indices. TPlaneMesh holds what they share;
// TLineMesh is a polyline, TTetragonMesh a textured quad.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/tesselator.h"

inline constexpr TVertexFormat kPlaneVertexFormat = MakeVertexFormat(true, false, true, false, 1, 0);

class TPlaneMesh : public TTesselator {
 public:
  TPlaneMesh();

 protected:
  // One vertex; Color is A, R, G, B from the top byte down.
  void WritePlaneVertex(uint8_t* Dest, int32_t Index, float X, float Y, uint32_t Color, float U, float V) const;
  // Rewrite in place, unless a full rebuild is already due.
  void MarkRefill();
  // New vertex count: in place when the last fill wrote as many, else laid out anew.
  void MarkVertexCount(int32_t Count);
  // Valid after a fill of Count vertices.
  int32_t Filled(int32_t Count);
};

struct TPlanePoint {
  float X, Y;
  uint32_t Color;
};

class TLineMesh : public TPlaneMesh {
 public:
  TLineMesh();
  virtual void AddPoint(uint32_t Color, float X, float Y);
  virtual void ClearPoints();
  // All points at once; the same points as before leave the mesh as it is.
  void SetPoints(const TPlanePoint* Source, int32_t Count);
  // Nothing below two points.
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  std::vector<TPlanePoint> Points;  // the first PointCount are in use
  int32_t PointCount = 0;

 private:
  void UpdateCounts();
};

struct TTetragonCorner {
  float X, Y, U, V;
  uint32_t Color;
};

class TTetragonMesh : public TPlaneMesh {
 public:
  TTetragonMesh();
  // Corners (X1, Y1), (X2, Y1), (X1, Y2), (X2, Y2), all in Color.
  virtual void SetRect(uint32_t Color, float X1, float Y1, float X2, float Y2);
  virtual void SetUVRect(float U1, float V1, float U2, float V2);
  // Four corners in strip order; LastIndex must be 3.
  virtual void SetPoints(const TTetragonCorner* Corners, int32_t LastIndex);
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  TTetragonCorner Corners[4]{};  // top-left, top-right, bottom-left, bottom-right
};
