// TCanvas: a floating-point RGBA picture the texture generators paint on,
// with anti-aliased shapes given by signed distance functions (negative
// inside, in pixels) and "over" blending; it becomes a TPixelImage at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/pixels/pixel_image.h"

struct TRgba {
  float R = 0, G = 0, B = 0, A = 0;  // straight alpha, 0 .. 1
};

TRgba Lerp(const TRgba& A, const TRgba& B, float T);
// A colour word 0xAARRGGBB as TRgba.
TRgba RgbaFromWord(uint32_t Word);
TRgba WithAlpha(TRgba Color, float Alpha);

class TCanvas {
 public:
  TCanvas(int32_t Width, int32_t Height, TRgba Fill = {});

  TRgba& At(int32_t X, int32_t Y) { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
  // Color over the pixel with the given coverage (0 .. 1).
  void Blend(int32_t X, int32_t Y, const TRgba& Color, float Coverage);
  // Color over every pixel inside the shape, with a one-pixel soft edge
  // (Softness pixels wider when asked); Distance is evaluated at pixel centres,
  // only within Reach pixels of (CX, CY) when Reach is positive.
  void Paint(const std::function<float(float, float)>& Distance, const TRgba& Color, float Softness = 0,
             float CX = 0, float CY = 0, float Reach = 0);
  // Sets every pixel from a function of its centre.
  void Fill(const std::function<TRgba(float, float)>& Shader);

  // Intermediate words (B in byte 0, A in byte 3).
  TPixelImage ToImage() const;

  int32_t Width, Height;
  std::vector<TRgba> Pixels;
};

// Signed distances in pixels.
float CircleDistance(float X, float Y, float CX, float CY, float Radius);
float BoxDistance(float X, float Y, float CX, float CY, float HalfWidth, float HalfHeight, float Corner = 0);
// To a segment drawn with the given half thickness.
float SegmentDistance(float X, float Y, float AX, float AY, float BX, float BY, float HalfThickness);
// To a convex or concave polygon given as X, Y pairs.
float PolygonDistance(float X, float Y, const std::vector<float>& Points);
