// Sky, water, ground detail and tank skins.
#include <algorithm>
#include <cmath>

#include "build_error.h"
#include "islands/island_noise.h"
#include "source_files.h"
#include "texture_canvas.h"
#include "texture_generators.h"

namespace {

// Tileable noise whose first octave has Period pixels on a Size-pixel tile;
// the period must divide the tile, or the noise would not meet itself.
TValueNoise TileNoise(uint32_t Seed, int32_t Size, int32_t Period) {
  if (Period <= 0 || Size % Period != 0)
    throw EBuildError("a tileable texture of " + std::to_string(Size) + " pixels cannot repeat noise every " +
                      std::to_string(Period));
  return TValueNoise(Seed, Size / Period);
}

}  // namespace

// Clouds for the sky dome's texture, in polar form: the centre is the zenith
// and the circle of radius one half the horizon. Mid-grey leaves the dome's
// colours as they are (the sky material adds the texture signed), brighter
// greys are clouds.
TPixelImage SkyClouds(const TTextureRequest& R) {
  const float cover = R.Source.Number("cover", 0.5f), contrast = R.Source.Number("contrast", 3);
  const TValueNoise clouds(R.Seed), shading(R.Seed + 1);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float u = x / float(R.Width) - 0.5f, v = y / float(R.Height) - 0.5f;
    const float r = std::hypot(u, v);
    // Seen from below, a flat cloud layer crowds together towards the
    // horizon: the layer's distance grows faster than the dome's radius.
    const float reach = r / (0.56f - std::min(r, 0.5f)), scale = r > 0 ? reach / r : 0;
    const float cx = u * scale * 40, cy = v * scale * 40;
    const float n = clouds.Fractal(cx, cy, 12, 5) * 0.5f + 0.5f;
    const float fade = 1 - SmoothStep(0.46f, 0.5f, r);
    const float density = std::clamp((n - (1 - cover)) * contrast, 0.0f, 1.0f) * fade;
    const float shade = 0.85f + 0.15f * shading.Fractal(cx, cy, 4, 3);
    const float grey = 0.5f + 0.45f * density * shade;
    return TRgba{grey, grey, grey, 1};
  });
  return canvas.ToImage();
}

// The colour table of a sky dome: the zenith colour at the centre turning
// into the horizon colour at radius one half, with an optional glow around
// the sun's place.
TPixelImage SkyGradient(const TTextureRequest& R) {
  const TRgba zenith = RgbaFromWord(R.Source.Color("zenith", 0xFF2060B0));
  const TRgba horizon = RgbaFromWord(R.Source.Color("horizon", 0xFFB0D0F0));
  const TRgba glow = RgbaFromWord(R.Source.Color("glow", 0x00FFFFFF));
  const float glowX = R.Source.Number("glowX", 0.5f), glowY = R.Source.Number("glowY", 0.9f);
  const float glowRadius = R.Source.Number("glowRadius", 0.25f);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float u = x / float(R.Width), v = y / float(R.Height);
    const float t = std::clamp(std::hypot(u - 0.5f, v - 0.5f) * 2, 0.0f, 1.0f);
    TRgba c = Lerp(zenith, horizon, std::pow(t, 1.6f));
    const float g = glow.A * std::exp(-std::pow(std::hypot(u - glowX, v - glowY) / glowRadius, 2.0f) * 2);
    c = Lerp(c, glow, g);
    return WithAlpha(c, 1);
  });
  return canvas.ToImage();
}

// Tileable water: deep and shallow colours mixed by slow swells, with bright
// crests where small ripples meet. "swell" and "ripple" are their periods in
// pixels; a swell as long as the tile keeps the repeats from showing as a grid.
TPixelImage Water(const TTextureRequest& R) {
  const TRgba deep = RgbaFromWord(R.Source.Color("deep", 0xFF184E6E)), shallow = RgbaFromWord(R.Source.Color("shallow", 0xFF3C8CA0));
  const TRgba crest = RgbaFromWord(R.Source.Color("crest", 0xFFD8F0F0));
  const float alpha = R.Source.Number("alpha", 0.85f);
  const int32_t swellPeriod = R.Source.Int("swell", 64), ripplePeriod = R.Source.Int("ripple", 16);
  const TValueNoise swell = TileNoise(R.Seed, R.Width, swellPeriod), ripple = TileNoise(R.Seed + 1, R.Width, ripplePeriod);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float s = swell.Fractal(x, y, float(swellPeriod), 4) * 0.5f + 0.5f;
    const float ridge = 1 - std::abs(ripple.Fractal(x, y, float(ripplePeriod), 3));
    TRgba c = Lerp(deep, shallow, s);
    c = Lerp(c, crest, std::pow(ridge, 12.0f) * 0.35f);
    return WithAlpha(c, alpha);
  });
  return canvas.ToImage();
}

// A tileable layer of clouds for the cloud grids: white (tinted by the
// grid's colours) whose alpha is the cloud's density. Softness widens the
// clouds' edges; Cover is the share of the sky they hide.
TPixelImage CloudLayer(const TTextureRequest& R) {
  const float cover = R.Source.Number("cover", 0.45f), softness = R.Source.Number("softness", 0.3f);
  const int32_t period = R.Source.Int("period", 64);
  const TValueNoise clouds = TileNoise(R.Seed, R.Width, period), shading = TileNoise(R.Seed + 1, R.Width, period / 2);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float n = clouds.Fractal(x, y, float(period), 5) * 0.5f + 0.5f;
    const float density = SmoothStep(1 - cover, 1 - cover + std::max(softness, 0.01f), n);
    // Thick parts are a little darker underneath.
    const float shade = 1 - 0.25f * density * (0.5f + 0.5f * shading.Fractal(x, y, float(period / 2), 3));
    return TRgba{shade, shade, shade * 1.02f, density};
  });
  return canvas.ToImage();
}

// Tileable grey around one half, for detail stages that modulate by two.
TPixelImage GroundDetail(const TTextureRequest& R) {
  const float contrast = R.Source.Number("contrast", 0.18f);
  const int32_t period = R.Source.Int("period", 32);
  const TValueNoise coarse = TileNoise(R.Seed, R.Width, period), fine = TileNoise(R.Seed + 1, R.Width, 2);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float v = 0.5f + contrast * (0.6f * coarse.Fractal(x, y, float(period), 3) + 0.4f * fine.Fractal(x, y, 2, 1));
    return TRgba{v, v, v, 1};
  });
  return canvas.ToImage();
}

// Painted armour plates: a light base that the tank's colour tints, plate
// seams, rivets along them and worn, grimy patches.
TPixelImage MetalSkin(const TTextureRequest& R) {
  const TRgba base = RgbaFromWord(R.Source.Color("base", 0xFFC8C8C0));
  const int32_t plates = R.Source.Int("plates", 4);
  const TValueNoise wear = TileNoise(R.Seed, R.Width, 32), grain = TileNoise(R.Seed + 1, R.Width, 4);
  TCanvas canvas(R.Width, R.Height);
  const float plate = float(R.Width) / float(plates);
  canvas.Fill([&](float x, float y) {
    const float w = wear.Fractal(x, y, 32, 4), g = grain.Fractal(x, y, 4, 2);
    const float shade = 0.92f + 0.08f * w + 0.04f * g;
    // Seams are darker lines on the plate grid, rows offset by half a plate.
    const float row = std::floor(y / plate);
    const float px = std::fmod(x + (int32_t(row) % 2) * plate / 2, plate), py = std::fmod(y, plate);
    const float seam = std::min(std::min(px, plate - px), std::min(py, plate - py));
    const float groove = 1 - 0.3f * (1 - SmoothStep(0.5f, 1.5f, seam));
    const float edgeGrime = 1 - 0.12f * (1 - SmoothStep(2, 10, seam));
    const float k = shade * groove * edgeGrime;
    return TRgba{base.R * k, base.G * k, base.B * k, 1};
  });
  // Rivets a few pixels inside each plate corner.
  for (float py = 0; py < float(R.Height); py += plate)
    for (float px = 0; px < float(R.Width); px += plate / 2)
      for (float dy : {5.0f, plate - 5})
        canvas.Paint([&](float x, float y) { return CircleDistance(x, y, px + plate / 4, py + dy, 1.8f); },
                     TRgba{base.R * 1.1f, base.G * 1.1f, base.B * 1.1f, 0.9f}, 0, px + plate / 4, py + dy, 3);
  return canvas.ToImage();
}

// Three-tone camouflage blobs over a light base, tileable.
TPixelImage CamouflageSkin(const TTextureRequest& R) {
  const TRgba light = RgbaFromWord(R.Source.Color("light", 0xFFD0D0C4));
  const TRgba middle = RgbaFromWord(R.Source.Color("middle", 0xFF9A9C88));
  const TRgba dark = RgbaFromWord(R.Source.Color("dark", 0xFF5E6052));
  const TValueNoise blobs = TileNoise(R.Seed, R.Width, 64), blobs2 = TileNoise(R.Seed + 7, R.Width, 32);
  const TValueNoise grain = TileNoise(R.Seed + 1, R.Width, 4);
  TCanvas canvas(R.Width, R.Height);
  canvas.Fill([&](float x, float y) {
    const float a = blobs.Fractal(x, y, 64, 3), b = blobs2.Fractal(x, y, 32, 3);
    TRgba c = light;
    c = Lerp(c, middle, SmoothStep(0.05f, 0.12f, a));
    c = Lerp(c, dark, SmoothStep(0.12f, 0.19f, b));
    const float k = 0.95f + 0.05f * grain.Fractal(x, y, 4, 2);
    return TRgba{c.R * k, c.G * k, c.B * k, 1};
  });
  return canvas.ToImage();
}
