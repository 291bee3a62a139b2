// Projection of points to the screen for the meshes that write pre-transformed
// vertices (particles, billboards, lines): pixel position, the depth the scene
// itself has at that distance, and the reciprocal W.
#pragma once

#include "engine/render/render_types.h"
#include "math/vector.h"

struct TScreenPoint {
  float X, Y;  // pixels, Y down
  float Z;     // depth 0 .. 1, as the scene's projection gives it
  float Rhw;   // 1 / W
};

class TScreenProjection {
 public:
  explicit TScreenProjection(const TRenderView& View)
      : Near(View.Near),
        HalfWidth(float(View.ViewportWidth / 2)),
        HalfHeight(float(View.ViewportHeight / 2)),
        DepthScale(View.Far != View.Near ? View.Far / (View.Far - View.Near) : 1.0f),
        Aspect(View.Aspect > 0 ? View.Aspect : 1.0f) {}

  // The screen point of a projected point; false at or behind the near plane
  // (the camera is inside what is drawn there, or past it).
  bool ToScreen(const TVector4& P, TScreenPoint& S) const {
    if (!(P.W > Near)) return false;
    S.Rhw = 1 / P.W;
    S.X = (P.X * S.Rhw + 1) * HalfWidth;
    S.Y = (1 - P.Y * S.Rhw) * HalfHeight;
    S.Z = DepthScale * (1 - Near * S.Rhw);
    return true;
  }

  float Near;
  float HalfWidth, HalfHeight;  // whole pixels, as the viewport's halves
  float DepthScale;             // Far / (Far - Near)
  float Aspect;                 // of the projection: a size across times it is the same size down
};

// One vertex of the pre-transformed format the effects write: position,
// reciprocal W, diffuse colour, one texture set.
struct TScreenVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};

inline constexpr TVertexFormat kScreenVertexFormat = MakeVertexFormat(true, false, true, false, 1, 0);
static_assert(VertexSize(kScreenVertexFormat) == sizeof(TScreenVertex));
