// Shape recipes and the height field they make.
#include "islands/island_heights.h"

#include <algorithm>
#include <cmath>

#include "islands/island_noise.h"
#include "islands/island_parameters.h"

namespace {

// Depth of the open sea below the water line, in steps: coast noise stays
// below this, so no stray islets appear far from the land.
constexpr float kSeaDepth = 8;
// Height of an island body's flat land above the water line.
constexpr float kBodyHeight = 6;

// Builds an island height field in two stages. A TRecipe, seeded from the seed and shape, lays out
// a list of features for the chosen shape: flat bodies, hills, cones, plateaus, craters, dips and
// channels. IslandHeights then sums every feature's profile over a sea floor at -kSeaDepth for
// each cell, looked up at a noise-warped point to make the coast ragged. It adds hill and detail
// noise, optionally cuts the land above the beach into terraces, and forces the outer cells to 0.
enum class TProfile { Shelf, Dome, Cone, Plateau, Crater, Channel };

// One feature: a profile centred at (U, V) (shares of the map) with radii
// in the same shares, raised (or sunk, when negative) by Height steps.
struct TFeature {
  TProfile Profile;
  float U, V, RadiusU, RadiusV, Height;
};

// The profile's share of the feature height at distance Rho (1 = the radius).
float ProfileAt(TProfile Profile, float Rho, float DistanceU) {
  // Rho is the point's distance from the centre scaled by the radii, so Rho = 1 lies on the
  // feature's elliptical edge.
  switch (Profile) {
    // A shelf stays at full height out to 0.7 of its radius and fades to nothing at 1.15, so
    // island bodies spread a little past their radii.
    case TProfile::Shelf: return 1 - SmoothStep(0.7f, 1.15f, Rho);
    // A raised cosine: 1 at the centre, 0.5 at Rho 0.5, 0 at the edge.
    case TProfile::Dome: return Rho < 1 ? 0.5f * (1 + std::cos(3.14159265f * Rho)) : 0;
    case TProfile::Cone: return Rho < 1 ? std::pow(1 - Rho, 1.3f) : 0;
    case TProfile::Plateau: return 1 - SmoothStep(0.72f, 1.0f, Rho);
    case TProfile::Crater: {
      // The cone minus a bowl inside Rho 0.2 puts the rim above the centre: the centre sits at 1 -
      // 0.45 = 0.55, while at Rho 0.2 the cone alone is about 0.78.
      const float cone = Rho < 1 ? std::pow(1 - Rho, 1.1f) : 0;
      const float bowl = Rho < 0.2f ? 0.5f * (1 + std::cos(3.14159265f * Rho / 0.2f)) : 0;
      return cone - 0.45f * bowl;
    }
    // A channel depends only on the U distance, so it cuts across the map's whole depth whatever
    // RadiusV is, at full depth within half its radius.
    case TProfile::Channel: return 1 - SmoothStep(0.5f, 1.0f, std::abs(DistanceU));
  }
  return 0;
}

// Collects the features of one shape. Build must run once per recipe, because every helper draws
// from the same random sequence and appends to Features_.
class TRecipe {
 public:
  // The shape is mixed into the seed, so one seed gives a different layout for each shape.
  TRecipe(const TIslandParameters& P) : P_(P), Random_(uint64_t(P.Seed) * 2654435761u + uint32_t(P.Shape)) {}

  std::vector<TFeature> Build();

 private:
  float Rand(float Low, float High) { return Random_.Range(Low, High); }
  // A positive Features parameter replaces the shape's random count.
  int32_t Count(int32_t Low, int32_t High) { return P_.Features > 0 ? P_.Features : Random_.Int(Low, High); }
  void Add(TProfile Profile, float U, float V, float RadiusU, float RadiusV, float Height) {
    Features_.push_back({Profile, U, V, RadiusU, RadiusV, Height});
  }
  // The flat land of an island from Left to Right (shares of the map's width).
  void Body(float Left, float Right, float Breadth, float Top = kBodyHeight) {
    // The extra kSeaDepth cancels the sea floor: -8 + (8 + 6) leaves the body's flat top 6 steps
    // above the water.
    Add(TProfile::Shelf, (Left + Right) / 2, 0.5f, (Right - Left) / 2, Breadth / 2, kSeaDepth + Top);
  }
  void MainBody() { Body(0.5f - P_.Length / 2, 0.5f + P_.Length / 2, P_.Breadth); }
  float Left() const { return 0.5f - P_.Length / 2; }
  // Evenly spread positions over the land with some jitter.
  float Spread(int32_t I, int32_t N, float Margin) {
    const float span = P_.Length * (1 - 2 * Margin);
    // max(1, N) keeps a zero count from dividing by zero.
    const float step = span / float(std::max(1, N));
    // With Length 0.8, Margin 0.2 and N 2, the span is 0.48 and the step 0.24. The positions fall
    // at 0.38 and 0.62 of the width, each jittered by up to 0.072.
    return Left() + P_.Length * Margin + step * (float(I) + 0.5f + Rand(-0.3f, 0.3f));
  }
  // A hill with a height share between Low and High of the parameter.
  void Hill(TProfile Profile, float U, float RadiusU, float RadiusV, float Low, float High) {
    // Hills wander up to 0.06 off the centre line in V.
    Add(Profile, U, 0.5f + Rand(-0.06f, 0.06f), RadiusU, RadiusV, P_.Height * Rand(Low, High));
  }

  const TIslandParameters& P_;
  TIslandRandom Random_;
  std::vector<TFeature> Features_;
};

std::vector<TFeature> TRecipe::Build() {
  const float h = P_.Height;
  switch (P_.Shape) {
    case TIslandShape::SmallIsland: {
      MainBody();
      // The first hill is a dome at full height; the others alternate cone and dome at 0.5 to 0.9
      // of Height.
      const int32_t n = Count(1, 3);
      for (int32_t i = 0; i < n; ++i)
        Hill(i % 2 ? TProfile::Cone : TProfile::Dome, Spread(i, n, 0.2f), Rand(0.05f, 0.09f), Rand(0.28f, 0.4f),
             i == 0 ? 1.0f : 0.5f, i == 0 ? 1.0f : 0.9f);
      break;
    }
    case TIslandShape::LargeIsland:
    case TIslandShape::Bay: {
      MainBody();
      const int32_t n = Count(4, 7);
      // One hill chosen at random reaches full height; the others reach 0.3 to 0.8 of it.
      const int32_t tallest = Random_.Int(0, n - 1);
      for (int32_t i = 0; i < n; ++i)
        Hill(i % 3 == 1 ? TProfile::Cone : TProfile::Dome, Spread(i, n, 0.08f), Rand(0.05f, 0.1f),
             Rand(0.3f, 0.45f), i == tallest ? 1.0f : 0.3f, i == tallest ? 1.0f : 0.8f);
      if (P_.Shape == TIslandShape::Bay)
        Add(TProfile::Dome, Rand(0.38f, 0.62f), Rand(0.08f, 0.14f), Rand(0.08f, 0.11f), 0.4f, -(1.6f * h + 3 * kSeaDepth));
      break;
    }
    case TIslandShape::Valley: {
      MainBody();
      for (int32_t side = -1; side <= 1; side += 2) {
        // The two highlands sit 0.28 to 0.34 of the land length on either side of the centre.
        const float u = 0.5f + float(side) * P_.Length * Rand(0.28f, 0.34f);
        Add(TProfile::Plateau, u, 0.5f, P_.Length * 0.16f, 0.45f, h * Rand(0.75f, 0.9f));
        Hill(TProfile::Dome, u + float(side) * 0.02f, P_.Length * 0.12f, 0.35f, 0.15f, 0.25f);
      }
      // The lake at the valley floor.
      Add(TProfile::Dome, 0.5f + Rand(-0.03f, 0.03f), 0.5f, Rand(0.03f, 0.045f), 0.22f, -(kBodyHeight + kSeaDepth + 6));
      break;
    }
    case TIslandShape::Ridge: {
      MainBody();
      // The number of crests grows with length: Length 0.8 gives 12 to 16 cones.
      const int32_t n = Count(std::max(4, int32_t(P_.Length * 16)), std::max(5, int32_t(P_.Length * 20)));
      for (int32_t i = 0; i < n; ++i)
        Hill(TProfile::Cone, Spread(i, n, 0.04f), Rand(0.03f, 0.055f), Rand(0.3f, 0.42f), 0.5f, 1.0f);
      break;
    }
    case TIslandShape::Archipelago: {
      const int32_t n = Count(3, 5);
      const float slot = P_.Length / float(n);
      for (int32_t i = 0; i < n; ++i) {
        // Each island keeps to its own equal slot of the land length, jittered by up to 0.08 of a
        // slot.
        const float centre = Left() + slot * (float(i) + 0.5f) + Rand(-0.08f, 0.08f) * slot;
        const float half = slot * Rand(0.3f, 0.38f);
        Body(centre - half, centre + half, P_.Breadth * Rand(0.75f, 1.0f));
        Hill(i % 2 ? TProfile::Cone : TProfile::Dome, centre + Rand(-0.3f, 0.3f) * half, half * Rand(0.5f, 0.8f),
             Rand(0.25f, 0.38f), 0.35f, 1.0f);
      }
      break;
    }
    case TIslandShape::TwinPeaks: {
      MainBody();
      // gap is each peak's distance from the centre; the second peak reaches 0.8 to 0.95 of the
      // first, and a low dome forms the saddle.
      const float gap = P_.Length * Rand(0.2f, 0.25f);
      Add(TProfile::Cone, 0.5f - gap, 0.5f, 0.12f, 0.48f, h);
      Add(TProfile::Cone, 0.5f + gap, 0.5f, 0.12f, 0.48f, h * Rand(0.8f, 0.95f));
      Add(TProfile::Dome, 0.5f, 0.5f, gap * 0.9f, 0.4f, h * 0.15f);
      for (int32_t side = -1; side <= 1; side += 2)
        Hill(TProfile::Dome, 0.5f + float(side) * P_.Length * 0.4f, 0.05f, 0.3f, 0.1f, 0.2f);
      break;
    }
    case TIslandShape::Volcano: {
      MainBody();
      // The crater is 0.3 of the land length wide in U and 0.6 of the map in V, at full Height.
      Add(TProfile::Crater, 0.5f + Rand(-0.05f, 0.05f), 0.5f, P_.Length * 0.3f, 0.6f, h);
      for (int32_t side = -1; side <= 1; side += 2)
        Hill(TProfile::Dome, 0.5f + float(side) * P_.Length * Rand(0.36f, 0.42f), Rand(0.03f, 0.05f), 0.3f, 0.08f,
             0.16f);
      break;
    }
    case TIslandShape::Mesa: {
      MainBody();
      const int32_t n = Count(2, 4);
      for (int32_t i = 0; i < n; ++i)
        Hill(TProfile::Plateau, Spread(i, n, 0.1f), Rand(0.05f, 0.1f), Rand(0.3f, 0.42f), 0.4f, 1.0f);
      break;
    }
    case TIslandShape::Dunes: {
      MainBody();
      const int32_t n = Count(10, 16);
      for (int32_t i = 0; i < n; ++i)
        Hill(TProfile::Dome, Spread(i, n, 0.03f), Rand(0.02f, 0.045f), Rand(0.2f, 0.5f), 0.25f, 1.0f);
      break;
    }
    case TIslandShape::Terraces: {
      MainBody();
      const int32_t n = Count(2, 3);
      for (int32_t i = 0; i < n; ++i)
        Hill(TProfile::Dome, Spread(i, n, 0.12f), Rand(0.1f, 0.16f), Rand(0.4f, 0.5f), 0.6f, 1.0f);
      break;
    }
    case TIslandShape::Fjord: {
      // The fjord's land is a high body whose top sits at 0.55 Height instead of kBodyHeight.
      Body(Left(), 0.5f + P_.Length / 2, P_.Breadth, h * 0.55f);
      const int32_t n = Count(2, 3);
      for (int32_t i = 0; i < n; ++i)
        Add(TProfile::Channel, Left() + P_.Length * (float(i) + 1) / float(n + 1) + Rand(-0.03f, 0.03f), 0.5f,
            Rand(0.012f, 0.018f), 1, -(h * 0.55f + kSeaDepth + 8));
      for (int32_t i = 0; i < n + 1; ++i)
        Hill(TProfile::Dome, Spread(i, n + 1, 0.05f), Rand(0.04f, 0.07f), Rand(0.25f, 0.4f), 0.15f, 0.45f);
      break;
    }
  }
  return Features_;
}

// Steps of Size with risers whose steepness grows with Sharpness.
float Terrace(float Height, float Size, float Sharpness) {
  // q splits the height into a whole step and a fraction f.
  const float q = Height / Size, level = std::floor(q), f = q - level;
  const float a = std::pow(f, Sharpness), b = std::pow(1 - f, Sharpness);
  // a / (a + b) flattens f towards 0 and 1. With Size 10 and Sharpness 4, a height of 22 becomes
  // about 20.04, while 25 stays at 25. Sharpness 1 leaves every height unchanged.
  return (level + a / (a + b)) * Size;
}

}  // namespace

std::vector<float> IslandHeights(const TIslandParameters& Parameters, int32_t Width, int32_t Depth) {
  // The features are built once and reused for every cell.
  const std::vector<TFeature> features = TRecipe(Parameters).Build();
  const TValueNoise warp(Parameters.Seed * 3 + 1), hills(Parameters.Seed * 3 + 2), detail(Parameters.Seed * 3 + 3);
  // Coast values outside 0..1 are clamped before they scale the warp.
  const float coast = std::clamp(Parameters.Coast, 0.0f, 1.0f);
  std::vector<float> heights(size_t(Width) * size_t(Depth), 0);
  for (int32_t z = 0; z < Depth; ++z)
    for (int32_t x = 0; x < Width; ++x) {
      // The coast is ragged by moving the point where the features are looked up.
      const float wx = float(x) + coast * 14 * warp.Fractal(float(x), float(z), 40, 3);
      const float wz = float(z) + coast * 6 * warp.Fractal(float(x) + 500, float(z), 18, 3);
      float h = -kSeaDepth;
      for (const TFeature& f : features) {
        // Feature centres and radii are shares of the map, so the warped point is divided by the
        // map's size before its distance is scaled.
        const float du = (wx / float(Width) - f.U) / f.RadiusU, dv = (wz / float(Depth) - f.V) / f.RadiusV;
        h += f.Height * ProfileAt(f.Profile, std::sqrt(du * du + dv * dv), du);
      }
      // Hills get rougher with height; low land stays a gentle plain.
      const float land = SmoothStep(0, 6, h);
      // Rough hill noise starts at 2 steps and reaches full strength at 30, scaled by Roughness x
      // Height: 0.25 x 60 allows up to 15 steps.
      h += SmoothStep(2, 30, h) * Parameters.Roughness * Parameters.Height * hills.Fractal(float(x), float(z), 56, 4);
      h += land * (1.5f * hills.Fractal(float(x) + 900, float(z), 20, 2) + 0.7f * detail.Fractal(float(x), float(z), 5, 2));
      // Terraces are measured from the beach top, so the shore and the sea are never stepped.
      if (Parameters.Terraces > 0 && h > Parameters.Palette.BeachTop)
        h = Parameters.Palette.BeachTop +
            Terrace(h - Parameters.Palette.BeachTop, Parameters.Terraces, Parameters.TerraceSharpness);
      const bool border = x == 0 || z == 0 || x == Width - 1 || z == Depth - 1;
      // Border cells are forced to 0 whatever the features give. Elsewhere heights are capped at
      // 255 but may stay negative.
      heights[size_t(z) * size_t(Width) + size_t(x)] = border ? 0 : std::min(h, 255.0f);
    }
  return heights;
}
