// Canvas painting and the distance functions of its shapes.
#include "texture_canvas.h"

#include <algorithm>
#include <cmath>

TRgba Lerp(const TRgba& A, const TRgba& B, float T) {
  // T is not clamped, so values outside 0 .. 1 extrapolate; T = 0 gives A and T = 1 gives B.
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, A.A + (B.A - A.A) * T};
}

TRgba RgbaFromWord(uint32_t Word) {
  return {float(Word >> 16 & 0xFF) / 255, float(Word >> 8 & 0xFF) / 255, float(Word & 0xFF) / 255,
          float(Word >> 24) / 255};
}

TRgba WithAlpha(TRgba Color, float Alpha) {
  Color.A = Alpha;
  return Color;
}

TCanvas::TCanvas(int32_t Width, int32_t Height, TRgba Fill)
    : Width(Width), Height(Height), Pixels(size_t(Width) * size_t(Height), Fill) {}

// Points off the canvas are ignored, so shapes may overhang the edges.
void TCanvas::Blend(int32_t X, int32_t Y, const TRgba& Color, float Coverage) {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
  TRgba& d = At(X, Y);
  const float a = std::clamp(Color.A * Coverage, 0.0f, 1.0f);
  // This is "over" with straight alpha: colours are weighted by their alpha shares and divided by
  // the result's alpha. Half-opaque red over opaque blue gives out = 1, R = 0.5, B = 0.5.
  const float out = a + d.A * (1 - a);
  // Both transparent leaves the pixel untouched and avoids dividing by zero.
  if (out <= 0) return;
  auto mix = [&](float s, float t) { return (s * a + t * d.A * (1 - a)) / out; };
  d = {mix(Color.R, d.R), mix(Color.G, d.G), mix(Color.B, d.B), out};
}

void TCanvas::Paint(const std::function<float(float, float)>& Distance, const TRgba& Color, float Softness,
                    float CX, float CY, float Reach) {
  // Coverage is 0.5 - distance / edge: 0.5 on the boundary, full at edge / 2 inside, none at edge
  // / 2 outside. With Softness 0, a centre 0.25 inside gets 0.75.
  const float edge = 1 + Softness;
  int32_t left = 0, top = 0, right = Width - 1, bottom = Height - 1;
  // The box is padded by the edge width so the soft rim is not cut off; without Reach every pixel
  // is evaluated.
  if (Reach > 0) {
    left = std::max(left, int32_t(CX - Reach - edge));
    top = std::max(top, int32_t(CY - Reach - edge));
    right = std::min(right, int32_t(CX + Reach + edge));
    bottom = std::min(bottom, int32_t(CY + Reach + edge));
  }
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) {
      const float coverage = std::clamp(0.5f - Distance(float(x) + 0.5f, float(y) + 0.5f) / edge, 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, Color, coverage);
    }
}

void TCanvas::Fill(const std::function<TRgba(float, float)>& Shader) {
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) At(x, y) = Shader(float(x) + 0.5f, float(y) + 0.5f);
}

TPixelImage TCanvas::ToImage() const {
  TPixelImage image{Width, Height, std::vector<uint32_t>(Pixels.size())};
  // Channels are clamped and rounded, so 0.5 becomes 128; alpha stays straight, not premultiplied.
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (size_t i = 0; i < Pixels.size(); ++i) {
    const TRgba& p = Pixels[i];
    image.Pixels[i] = byte(p.B) | byte(p.G) << 8 | byte(p.R) << 16 | byte(p.A) << 24;
  }
  return image;
}

float CircleDistance(float X, float Y, float CX, float CY, float Radius) {
  return std::hypot(X - CX, Y - CY) - Radius;
}

float BoxDistance(float X, float Y, float CX, float CY, float HalfWidth, float HalfHeight, float Corner) {
  // Shrinking the box by Corner and subtracting it again rounds the corners with radius Corner.
  // Inside, the larger negative axis distance is used.
  const float qx = std::abs(X - CX) - HalfWidth + Corner, qy = std::abs(Y - CY) - HalfHeight + Corner;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - Corner;
}

float SegmentDistance(float X, float Y, float AX, float AY, float BX, float BY, float HalfThickness) {
  const float px = X - AX, py = Y - AY, dx = BX - AX, dy = BY - AY;
  const float length = dx * dx + dy * dy;
  // A zero-length segment measures from A, so it draws a disc.
  const float t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0f, 1.0f) : 0;
  return std::hypot(px - dx * t, py - dy * t) - HalfThickness;
}

float PolygonDistance(float X, float Y, const std::vector<float>& Points) {
  const size_t n = Points.size() / 2;
  float nearest = 1e30f;
  bool inside = false;
  // j starts at the last point, so the first edge closes the polygon. With no points the loop is
  // skipped and 1e30 is returned.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float ax = Points[2 * j], ay = Points[2 * j + 1], bx = Points[2 * i], by = Points[2 * i + 1];
    nearest = std::min(nearest, SegmentDistance(X, Y, ax, ay, bx, by, 0));
    // The even-odd crossing rule decides inside. The straddle test leaves out horizontal edges, so
    // the division never has ay equal to by.
    if ((by > Y) != (ay > Y) && X < (ax - bx) * (Y - by) / (ay - by) + bx) inside = !inside;
  }
  return inside ? -nearest : nearest;
}
