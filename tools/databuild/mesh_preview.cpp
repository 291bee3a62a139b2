// Orthographic z-buffered drawing of a mesh.
#include "mesh_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mesh_builder.h"

namespace {

// Seen from the front (-Z) and above: turned by the yaw about Y, then looked
// at from the pitch above; screen X right, screen Y up, depth into the screen.
TVector3 View(const TVector3& P) {
  constexpr float yaw = 0.6f, pitch = 0.45f;
  // Turns the point about the Y axis by the yaw, so its X and Z mix while its Y stays.
  const float x = P.X * std::cos(yaw) - P.Z * std::sin(yaw), z = P.X * std::sin(yaw) + P.Z * std::cos(yaw);
  // Tilts the turned point by the pitch about the screen X axis; the third component is the depth,
  // where a smaller value is nearer the viewer.
  return {x, P.Y * std::cos(pitch) + z * std::sin(pitch), z * std::cos(pitch) - P.Y * std::sin(pitch)};
}

}  // namespace

TPixelImage MeshPreview(const TMeshBuilder& Mesh, int32_t Size) {
  // The background is one opaque colour, and every depth starts at the float maximum, so the first
  // triangle drawn over a pixel always passes the depth test.
  TPixelImage image{Size, Size, std::vector<uint32_t>(size_t(Size) * size_t(Size), 0xFF283038)};
  std::vector<float> depth(image.Pixels.size(), std::numeric_limits<float>::max());
  std::vector<TVector3> points;
  // One range covers both screen X and Y, so the mesh keeps its proportions and a single centre
  // serves both axes.
  float low = 1e30f, high = -1e30f;
  for (const TMeshVertex& v : Mesh.Vertices()) {
    points.push_back(View(v.Position));
    low = std::min({low, points.back().X, points.back().Y});
    high = std::max({high, points.back().X, points.back().Y});
  }
  // The widest extent fills 90% of the picture: with points from -100 to 100, Size 256 gives scale
  // 256 * 0.9 / 200 = 1.152. The max with 1 keeps the divisor positive for an empty mesh (where
  // high - low is hugely negative) or a single point.
  const float scale = float(Size) * 0.9f / std::max(1.0f, high - low), mid = (low + high) / 2;
  auto screen = [&](const TVector3& p) {
    // Screen Y is flipped so that up in view space is up in the picture; depth passes through
    // unchanged.
    return TVector3{(p.X - mid) * scale + float(Size) / 2, float(Size) / 2 - (p.Y - mid) * scale, p.Z};
  };
  const TVector3 light = VectorSetLength({-0.4f, 0.8f, -0.45f}, 1);
  const auto& indices = Mesh.Indices();
  // Indices are taken three at a time, and any one or two left over at the end are ignored.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const TMeshVertex& first = Mesh.Vertices()[indices[t]];
    const TVector3 a = screen(points[indices[t]]), b = screen(points[indices[t + 1]]), c = screen(points[indices[t + 2]]);
    // Twice the signed screen area. Dividing the weights by it makes them non-negative inside the
    // triangle for either winding, so no face is culled and the depth test alone hides the back.
    const float area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    if (std::abs(area) < 1e-6f) continue;
    // Flat shading from the first corner's normal alone, with 0.3 ambient, so a face turned away
    // from the light still shows.
    const float lit = 0.3f + 0.7f * std::max(0.0f, VectorDot(first.Normal, light));
    // Four checker squares per texture unit. On negative coordinates the odd sums give a remainder
    // of -1, which still counts as a checker square.
    const bool checker = (int32_t(std::floor(first.U * 4)) + int32_t(std::floor(first.V * 4))) % 2 != 0;
    const uint32_t grey = uint32_t(std::clamp(lit * (checker ? 215.0f : 190.0f), 0.0f, 255.0f));
    const uint32_t color = 0xFF000000 | grey << 16 | grey << 8 | grey;
    // The triangle's bounding box, truncated to whole pixels and clamped to the picture.
    const int32_t x0 = std::max(0, int32_t(std::min({a.X, b.X, c.X}))), x1 = std::min(Size - 1, int32_t(std::max({a.X, b.X, c.X})));
    const int32_t y0 = std::max(0, int32_t(std::min({a.Y, b.Y, c.Y}))), y1 = std::min(Size - 1, int32_t(std::max({a.Y, b.Y, c.Y})));
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        // Each pixel is tested at its centre.
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float w0 = ((b.X - px) * (c.Y - py) - (b.Y - py) * (c.X - px)) / area;
        const float w1 = ((c.X - px) * (a.Y - py) - (c.Y - py) * (a.X - px)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.Z + w1 * b.Z + w2 * c.Z;
        const size_t i = size_t(y) * size_t(Size) + size_t(x);
        if (z < depth[i]) {
          depth[i] = z;
          image.Pixels[i] = color;
        }
      }
  }
  return image;
}
