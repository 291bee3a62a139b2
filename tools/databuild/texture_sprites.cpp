// Particle sprites: smoke and fire puffs, sparks, lens flares, shock rings
// and a sheet of fireball frames. White or warm colours with soft alpha, so
// that particle colours tint them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "islands/island_noise.h"
#include "source_files.h"
#include "texture_canvas.h"
#include "texture_generators.h"

namespace {


// Distance from the centre in units of the half size (1 at the edge's middle).
float Radius(float X, float Y, int32_t Width, int32_t Height) {
  return std::hypot(X / float(Width) * 2 - 1, Y / float(Height) * 2 - 1);
}

// A round puff whose edge is eaten away by noise; 0 .. 1.
float PuffShape(const TValueNoise& Noise, float X, float Y, int32_t Width, int32_t Height, float Raggedness,
                float Offset = 0) {
  const float r = Radius(X, Y, Width, Height);
  const float n = Noise.Fractal(X / float(Width) * 128 + Offset, Y / float(Height) * 128, 32, 4);
  return std::clamp((1 - r) * 1.6f + Raggedness * n - 0.1f, 0.0f, 1.0f) * (1 - SmoothStep(0.85f, 1.0f, r));
}

// The colour of burning gas as it cools from Heat 1 (white-yellow) to 0 (dark red).
TRgba FireColor(float Heat) {
  const TRgba stops[] = {{0.35f, 0.05f, 0.02f, 1}, {0.9f, 0.3f, 0.05f, 1}, {1, 0.65f, 0.15f, 1}, {1, 0.95f, 0.7f, 1}};
  const float t = std::clamp(Heat, 0.0f, 1.0f) * 3;
  const int32_t i = std::min(2, int32_t(t));
  return Lerp(stops[i], stops[i + 1], t - float(i));
}

}  // namespace

// A billowing puff: a few overlapping round lobes with ragged edges, lit
// from above, so that a cloud of them looks like rolling smoke.
TPixelImage SmokePuff(const TTextureRequest& R) {
  const TValueNoise noise(R.Seed), light(R.Seed + 1);
  const float density = R.Source.Number("density", 0.9f);
  TIslandRandom random(R.Seed);
  struct TLobe {
    float X, Y, Radius;
  };
  // Lobes close to the middle and large, so that the puff reads round and soft.
  std::vector<TLobe> lobes{{0.5f, 0.53f, 0.34f}};
  for (int32_t i = 0; i < 5; ++i) {
    const float angle = float(i) * 1.2566371f + random.Range(-0.3f, 0.3f);
    lobes.push_back({0.5f + 0.14f * std::cos(angle), 0.51f + 0.14f * std::sin(angle), random.Range(0.22f, 0.28f)});
  }
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float u = x / float(R.Width), v = y / float(R.Height);
    // The lobes' densities add up, so that they merge without creases.
    float shape = 0, low = 0;
    for (const TLobe& lobe : lobes) {
      const float d = std::hypot(u - lobe.X, v - lobe.Y) / lobe.Radius;
      const float g = std::exp(-2.5f * d * d);
      shape += g;
      low += g * (v - lobe.Y) / lobe.Radius;  // -1 at a lobe's top .. 1 at its bottom
    }
    low /= std::max(shape, 1e-3f);
    shape += 0.35f * noise.Fractal(x / float(R.Width) * 128, y / float(R.Height) * 128, 24, 4);
    const float a = SmoothStep(0.15f, 1.0f, shape) * density * (1 - SmoothStep(0.22f, 0.5f, std::hypot(u - 0.5f, v - 0.5f)));
    const float shade = std::clamp(0.8f - 0.18f * low + 0.12f * light.Fractal(x, y, 10, 3), 0.0f, 1.0f);
    return TRgba{shade, shade, shade * 1.02f, a};
  });
  return canvas.ToImage();
}

TPixelImage FirePuff(const TTextureRequest& R) {
  const TValueNoise noise(R.Seed);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float shape = PuffShape(noise, x, y, R.Width, R.Height, 0.9f);
    const float heat = std::clamp(1.15f - Radius(x, y, R.Width, R.Height) * 1.1f + 0.25f * noise.Fractal(x, y, 12, 3), 0.0f, 1.0f);
    return WithAlpha(FireColor(heat), std::pow(shape, 0.8f));
  });
  return canvas.ToImage();
}

TPixelImage Spark(const TTextureRequest& R) {
  const TRgba glow = RgbaFromWord(R.Source.Color("glow", 0xFFFFD080));
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float r = Radius(x, y, R.Width, R.Height);
    const float core = std::exp(-r * r * 40), halo = std::exp(-r * r * 6) * (1 - SmoothStep(0.8f, 1.0f, r));
    return WithAlpha(Lerp(glow, TRgba{1, 1, 1, 1}, core), std::clamp(core + halo * 0.7f, 0.0f, 1.0f));
  });
  return canvas.ToImage();
}

// A bright core with a halo and thin rays.
TPixelImage Flare(const TTextureRequest& R) {
  const TRgba tint = RgbaFromWord(R.Source.Color("tint", 0xFFFFE0B0));
  const int32_t rays = R.Source.Int("rays", 6);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float u = x / float(R.Width) * 2 - 1, v = y / float(R.Height) * 2 - 1;
    const float r = std::hypot(u, v), angle = std::atan2(v, u);
    const float ray = std::pow(std::abs(std::cos(angle * float(rays) / 2)), 60.0f) * std::max(0.0f, 1 - r) * 0.9f;
    const float halo = std::exp(-r * r * 7) * 0.6f, core = std::exp(-r * r * 60);
    const float ring = std::exp(-std::pow((r - 0.62f) / 0.03f, 2.0f)) * 0.12f;
    const float a = std::clamp(core + halo + ray + ring, 0.0f, 1.0f) * (1 - SmoothStep(0.9f, 1.0f, r));
    return WithAlpha(Lerp(tint, TRgba{1, 1, 1, 1}, core), a);
  });
  return canvas.ToImage();
}

TPixelImage ShockRing(const TTextureRequest& R) {
  const float radius = R.Source.Number("radius", 0.8f), width = R.Source.Number("width", 0.09f);
  const TValueNoise noise(R.Seed);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float r = Radius(x, y, R.Width, R.Height);
    const float u = x / float(R.Width) * 2 - 1, v = y / float(R.Height) * 2 - 1;
    const float n = 0.8f + 0.2f * noise.At(std::atan2(v, u) * 6 + 20, 0.5f);
    // A sharp outer edge and a softer trail inside, like a travelling pressure front.
    const float d = (r - radius) / width;
    const float a = d > 0 ? std::exp(-d * d * 4) : std::exp(-d * d * 0.8f);
    return TRgba{1, 1, 1, std::clamp(a * n, 0.0f, 1.0f) * (1 - SmoothStep(0.95f, 1.0f, r))};
  });
  return canvas.ToImage();
}

// A sheet of Columns x Rows frames of a fireball that swells, cools and turns
// to smoke; frames run left to right, top to bottom.
TPixelImage FireballFrames(const TTextureRequest& R) {
  const int32_t columns = R.Source.Int("columns", 4), rows = R.Source.Int("rows", 4);
  const int32_t frames = columns * rows, fw = R.Width / columns, fh = R.Height / rows;
  const TValueNoise noise(R.Seed);
  TCanvas canvas(R.Width, R.Height);
  for (int32_t f = 0; f < frames; ++f) {
    const float t = float(f) / float(std::max(1, frames - 1));
    const float size = 0.45f + 0.55f * std::sqrt(t);
    for (int32_t y = 0; y < fh; ++y)
      for (int32_t x = 0; x < fw; ++x) {
        const float px = (float(x) + 0.5f) / size + float(fw) * (1 - 1 / size) / 2;
        const float py = (float(y) + 0.5f) / size + float(fh) * (1 - 1 / size) / 2;
        const float shape = PuffShape(noise, px, py, fw, fh, 0.8f + 0.4f * t, t * 40);
        const float heat = std::clamp((1.2f - Radius(px, py, fw, fh)) * (1 - t) * 1.4f +
                                          0.2f * noise.Fractal(px + t * 30, py, 10, 3),
                                      0.0f, 1.0f);
        const TRgba smoke{0.25f, 0.23f, 0.22f, 1};
        const TRgba c = Lerp(smoke, FireColor(heat), SmoothStep(0.15f, 0.5f, heat));
        const float fade = 1 - SmoothStep(0.6f, 1.0f, t);
        canvas.At(f % columns * fw + x, f / columns * fh + y) = WithAlpha(c, shape * fade);
      }
  }
  return canvas.ToImage();
}

