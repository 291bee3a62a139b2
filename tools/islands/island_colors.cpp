// Ground colours by height and slope.
#include "islands/island_colors.h"

#include <algorithm>
#include <cmath>

#include "engine/heightmap/map_word.h"
#include "islands/island_noise.h"
#include "islands/island_parameters.h"

namespace {

// Turns height bytes into map words by blending palette colours in layers: grass into meadow by
// height, sand around BeachTop, rock by height or slope, and snow by height on gentler slopes.
// Each cell is then shaded by how far it lies above or below its neighbourhood and by noise, and
// packed with its rounded height. Three noise fields derived from Seed make the band edges wander
// and add patches and speckle. Cells at height 0 or below get the seabed colour and height 0.
struct TMix {
  float R, G, B;
};

TMix Mix(const TIslandColor& C) { return {float(C.R), float(C.G), float(C.B)}; }

TMix Lerp(const TMix& A, const TMix& B, float T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

// Clamps to 0..255 and keeps the top six bits, so 255 becomes 63 and 3 becomes 0.
uint32_t Component(float Value) { return uint32_t(std::clamp(Value, 0.0f, 255.0f)) >> 2; }

}  // namespace

std::vector<uint32_t> ColorIsland(const std::vector<uint8_t>& Heights, int32_t Width, int32_t Depth,
                                  const TIslandPalette& Palette, uint32_t Seed) {
  // The three noise fields get distinct seeds from one Seed, so the same seed always gives the
  // same colouring.
  const TValueNoise bands(Seed * 5 + 1), speckle(Seed * 5 + 2), patches(Seed * 5 + 3);
  // Coordinates are clamped to the map, so neighbours past an edge reuse the edge cells.
  auto at = [&](int32_t x, int32_t z) {
    return float(Heights[size_t(std::clamp(z, 0, Depth - 1)) * size_t(Width) + size_t(std::clamp(x, 0, Width - 1))]);
  };
  // Heights must hold exactly Width x Depth bytes, row by row; the words follow the same order.
  std::vector<uint32_t> words(Heights.size());
  for (int32_t z = 0; z < Depth; ++z)
    for (int32_t x = 0; x < Width; ++x) {
      const float h = at(x, z);
      const size_t index = size_t(z) * size_t(Width) + size_t(x);
      if (h <= 0) {
        const TMix c = Mix(Palette.Seabed);
        words[index] = map_word::Make(0, 0, Component(c.R), Component(c.G), Component(c.B));
        continue;
      }
      // The central differences give the slope in steps per cell, the unit of RockSlope:
      // neighbours of 10 and 16 along x make gx 3.
      const float gx = (at(x + 1, z) - at(x - 1, z)) / 2, gz = (at(x, z + 1) - at(x, z - 1)) / 2;
      const float slope = std::sqrt(gx * gx + gz * gz);
      // Band edges wander a little, so zones meet along irregular lines.
      const float wobble = 6 * bands.Fractal(float(x), float(z), 12, 2);
      const float patch = patches.Fractal(float(x), float(z), 9, 3);

      // The patch noise moves the grass-to-meadow transition by up to 8 steps, so meadow appears
      // in irregular patches.
      TMix c = Lerp(Mix(Palette.Grass), Mix(Palette.Meadow),
                    SmoothStep(Palette.BeachTop, Palette.MeadowHeight, h + wobble + 8 * patch));
      // Sand covers the ground fully up to BeachTop - 0.5 and is gone above BeachTop + 1.5. With
      // the default BeachTop of 3 that is 2.5 and 4.5, before wobble.
      c = Lerp(Mix(Palette.Sand), c, SmoothStep(Palette.BeachTop - 0.5f, Palette.BeachTop + 1.5f, h + wobble * 0.2f));
      TMix rock = Mix(Palette.Rock);
      if (Palette.Strata > 0) {
        // The bands follow the height, so the strata run along contour lines, bent slightly by
        // noise along x.
        const float band = std::sin(h * 0.9f + 1.5f * bands.At(float(x) * 0.05f, 0.0f));
        const float shade = 1 + Palette.Strata * 0.22f * band;
        rock = {rock.R * shade, rock.G * shade, rock.B * shade};
      }
      // Rock takes whichever share is larger: high ground or steep ground. With the default
      // RockSlope of 2.5, a slope of 4 is fully rock at any height.
      const float rockShare = std::max(SmoothStep(Palette.RockHeight - 10, Palette.RockHeight + 10, h + wobble * 2),
                                       SmoothStep(Palette.RockSlope, Palette.RockSlope + 1.5f, slope));
      // Ground within one step of the beach never turns to rock.
      if (h > Palette.BeachTop + 1) c = Lerp(c, rock, rockShare);
      // Snow fades out on slopes between RockSlope + 0.5 and RockSlope + 2.5, so steep faces stay
      // bare.
      const float snowShare = SmoothStep(Palette.SnowHeight - 6, Palette.SnowHeight + 6, h + wobble * 2) *
                              (1 - SmoothStep(Palette.RockSlope + 0.5f, Palette.RockSlope + 2.5f, slope));
      c = Lerp(c, Mix(Palette.Snow), snowShare);

      // Hollows are darker and crests lighter than the ground around them, so
      // that the relief reads from any light.
      float around = 0;
      for (int32_t dz = -2; dz <= 2; ++dz)
        for (int32_t dx = -2; dx <= 2; ++dx) around += at(x + dx, z + dz);
      // The cavity is positive when the 5 x 5 average exceeds the cell's height. An average of 20
      // around h 15 gives 0.2, darkening the cell by a fifth. Crests brighten by at most 12% and
      // hollows darken by at most 25%.
      const float cavity = std::clamp((around / 25 - h) * 0.04f, -0.12f, 0.25f);
      const float shade = (1 - cavity) *
                          (1 + Palette.Variation * (1 + rockShare) * (0.6f * patch + 0.4f * speckle.At(float(x) * 0.9f, float(z) * 0.9f)));
      words[index] = map_word::Make(uint32_t(std::lround(h)), 0, Component(c.R * shade), Component(c.G * shade),
                                    Component(c.B * shade));
    }
  return words;
}
