// Generated content: synthesised sounds, actor meshes facing outwards,
// tileable textures, rasterised fonts and the resources they become.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "basics/json.h"
#include "basics/memory_stream.h"
#include "build_error.h"
#include "engine/pixels/pixel_format.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "fonts.h"
#include "mesh_builder.h"
#include "resource_set.h"
#include "sound_synth.h"
#include "source_files.h"
#include "texture_generators.h"

namespace {

// On a parse error this records a non-fatal failure with the message and still returns the value.
TJsonValue Parse(const std::string& Text) {
  TJsonValue value;
  std::string error;
  EXPECT_TRUE(ParseJson(Text, value, error)) << error;
  return value;
}

}  // namespace

TEST(SoundSynth, ToneAtItsPitchNormalisedAndFadedOut) {
  TSoundRecipe recipe;
  recipe.Length = 0.5f;
  TSoundLayer tone;
  tone.Source = TWaveSource::Sine;
  tone.StartFrequency = tone.EndFrequency = 1000;
  tone.Delay = 0.1f;
  tone.Hold = 1;
  recipe.Layers = {tone};
  const std::vector<int16_t> samples = SynthesizeSound(recipe);
  // 0.5 s at 44100 samples a second gives 22050 samples.
  ASSERT_EQ(samples.size(), 22050u);
  int32_t crossings = 0, peak = 0;
  // Starts after the layer's 0.1 s delay: 0.1 * 44100 = 4410 samples.
  for (size_t i = 4410; i + 1 < samples.size(); ++i) {
    crossings += (samples[i] < 0) != (samples[i + 1] < 0);
    peak = std::max(peak, std::abs(int32_t(samples[i])));
  }
  EXPECT_NEAR(crossings, 800, 10);  // 1000 Hz over 0.4 s crosses zero twice a period
  EXPECT_NEAR(peak, 0.9 * 32767, 200);
  // Stops 10 samples short of the delay's end, leaving room around the onset.
  for (size_t i = 0; i < 4400; ++i) ASSERT_EQ(samples[i], 0) << i;  // the layer's delay
  EXPECT_EQ(samples.back(), 0);
  // The same recipe must give identical samples every time.
  EXPECT_EQ(SynthesizeSound(recipe), samples);
}

TEST(SoundSynth, FilteredNoiseLosesItsHighs) {
  TSoundRecipe recipe;
  TSoundLayer noise;
  noise.Hold = 1;
  recipe.Layers = {noise};
  // Roughness is the summed sample-to-sample change divided by the summed level. High frequencies
  // make large steps compared with the amplitude.
  auto roughness = [&](TFilterKind Filter) {
    recipe.Layers[0].Filter = Filter;
    recipe.Layers[0].StartCutoff = recipe.Layers[0].EndCutoff = 400;
    const std::vector<int16_t> s = SynthesizeSound(recipe);
    double steps = 0, level = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      steps += std::abs(double(s[i]) - s[i - 1]);
      level += std::abs(double(s[i]));
    }
    return steps / level;
  };
  // The 400 Hz low-pass must be at least five times smoother than the unfiltered noise.
  EXPECT_LT(roughness(TFilterKind::LowPass) * 5, roughness(TFilterKind::None));
}

TEST(MeshBuilder, ClosedShapesFaceOutwards) {
  TMeshBuilder mesh;
  mesh.AddHexahedron({{-60, 0, -30}, {60, 0, -30}, {60, 0, 30}, {-60, 0, 30}, {-40, 20, -20}, {40, 20, -20}, {40, 20, 20}, {-40, 20, 20}},
                     64);
  mesh.AddLathe({{-50, 10}, {0, 12}, {40, 6}, {50, 0}}, 8, {200, 0, 0}, false, 64);
  mesh.AddLathe({{0, 20}, {10, 20}, {15, 0}}, 8, {0, 0, 200}, true, 64);
  mesh.AddRock({-200, 0, 0}, {40, 20, 30}, 0.4f, 3, 64);
  // Each shape's own middle, which every outward face turns away from.
  const TVector3 middles[] = {{0, 10, 0}, {200, 0, 0}, {0, 8, 200}, {-200, 0, 0}};
  const auto& v = mesh.Vertices();
  const auto& indices = mesh.Indices();
  ASSERT_EQ(indices.size() % 3, 0u);
  for (size_t t = 0; t < indices.size(); t += 3) {
    ASSERT_LT(indices[t + 2], v.size());
    // Each triangle is matched to the nearest shape middle. The shapes lie about 200 apart, so the
    // nearest middle is the triangle's own shape.
    const TVector3 a = v[indices[t]].Position, b = v[indices[t + 1]].Position, c = v[indices[t + 2]].Position;
    const TVector3 centre = VectorScale(VectorAdd(VectorAdd(a, b), c), 1.0f / 3);
    const TVector3* middle = &middles[0];
    for (const TVector3& m : middles)
      if (VectorSqrLength(VectorSub(centre, m)) < VectorSqrLength(VectorSub(centre, *middle))) middle = &m;
    // The cross product follows the winding, so a positive dot product with the outward direction
    // from the middle means the face points outwards. Near-degenerate triangles are skipped.
    const TVector3 normal = VectorCross(VectorSub(b, a), VectorSub(c, a));
    if (VectorSqrLength(normal) < 1e-6f) continue;
    EXPECT_GT(VectorDot(normal, VectorSub(centre, *middle)), 0) << "triangle " << t / 3;
    // Vertex normals must be unit length.
    EXPECT_NEAR(VectorSqrLength(v[indices[t]].Normal), 1, 1e-3);
  }
}

TEST(TextureGenerators, TileableTexturesMeetAtTheirEdges) {
  const TJsonValue parameters = Parse("{}");
  const TSourceObject source(parameters, "test");
  for (const char* name : {"water", "groundDetail", "camouflageSkin", "metalSkin"}) {
    SCOPED_TRACE(name);
    const TPixelImage image = TextureGenerator(name)({source, 128, 128, 5});
    ASSERT_EQ(image.Pixels.size(), 128u * 128u);
    // Across the wrap the colours change no more than between inner neighbours.
    auto step = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
      double sum = 0;
      // Sums the absolute differences of the three low bytes, leaving the top byte out.
      for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(int32_t(image.Pixels[size_t(y0 * 128 + x0)] >> shift & 0xFF) -
                        int32_t(image.Pixels[size_t(y1 * 128 + x1)] >> shift & 0xFF));
      return sum;
    };
    double wrap = 0, inner = 0;
    for (int32_t i = 0; i < 128; ++i) {
      // The wrap compares the last column with the first and the last row with the first. Inner
      // compares columns 63 and 64 and rows 63 and 64.
      wrap += step(127, i, 0, i) + step(i, 127, i, 0);
      inner += step(63, i, 64, i) + step(i, 63, i, 64);
    }
    // The extra allowance of 128 * 2 * 3 equals one level per channel for each of the 256 compared
    // pairs.
    EXPECT_LT(wrap, inner * 1.5 + 128 * 2 * 3);
  }
  // An unknown generator name yields null.
  EXPECT_EQ(TextureGenerator("noSuchGenerator"), nullptr);
}

TEST(ResourceSet, FontsLinkTheirTextureAndSurviveTheDatabaseFile) {
  TResourceManager database(nullptr);
  TResourceSet resources(database);
  const TJsonValue source = Parse(R"({"fonts": [{"name": "Hud", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 14}]})");
  // Builds the font, its character map and its texture. Together with IND_Box that makes the 4
  // entries checked after reloading.
  BuildFonts(TSourceObject(source, "fonts"), resources, nullptr);
  resources.AddArray("IND_Box", 0, 3, std::vector<uint8_t>(6, 0));
  // A name that differs only in case is rejected.
  EXPECT_THROW(resources.AddArray("ind_box", 0, 0, {}), EBuildError);

  TMemoryDStream file;
  ASSERT_EQ(database.SaveTo(file), 0);
  // Reloads the database from the saved bytes.
  TMemoryDStream stored(file.Bytes());
  TResourceManager loaded(&stored);
  ASSERT_EQ(loaded.Count(), 4);
  for (int32_t i = 0; i < loaded.Count(); ++i) EXPECT_EQ(loaded.Entry(i).Timestamp, kBuildTimestamp);
  EXPECT_EQ(loaded.Entry(loaded.FindByName("IND_Box")).Kind, loaded.Kinds().IndexArray);

  auto* font = dynamic_cast<TFontResource*>(loaded.GetResource(loaded.FindByName("Hud")));
  auto* map = dynamic_cast<TCharMapResource*>(loaded.GetResource(loaded.FindByName("HudMap")));
  auto* texture = dynamic_cast<TImageResource*>(loaded.GetResource(loaded.FindByName("HudTex")));
  ASSERT_TRUE(font && map && texture);
  EXPECT_EQ(font->TextureIndex, loaded.FindByName("HudTex"));
  // The map is indexed by character code and gives an index into Glyphs().
  ASSERT_EQ(map->Map().size(), 256u);
  // 'M' is wider than 'i'; all glyphs are one line high and lie on the texture.
  const TUVRect m = font->Glyphs()[size_t(map->Map()['M'])], i = font->Glyphs()[size_t(map->Map()['i'])];
  EXPECT_GT(m.Width, i.Width * 1.5f);
  EXPECT_EQ(m.Height, i.Height);
  // Converted to pixels, a glyph is at least the font size of 14 high.
  EXPECT_GE(m.Height * float(texture->Height), 14);
  for (const TUVRect& r : font->Glyphs()) EXPECT_LE(r.U + r.Width, 1.0f);
  // The glyph of 'M' has ink; that of the space has none.
  auto ink = [&](const TUVRect& r) {
    int32_t sum = 0;
    const auto* pixels = reinterpret_cast<const uint32_t*>(texture->Data());
    // Sums the top byte of each pixel inside the glyph's rectangle, with UV converted to a pixel
    // range.
    for (int32_t y = int32_t(r.V * float(texture->Height)); y < int32_t((r.V + r.Height) * float(texture->Height)); ++y)
      for (int32_t x = int32_t(r.U * float(texture->Width)); x < int32_t((r.U + r.Width) * float(texture->Width)); ++x)
        sum += int32_t(pixels[size_t(y * texture->Width + x)] >> 24);
    return sum;
  };
  EXPECT_GT(ink(m), 255 * 20);
  EXPECT_EQ(ink(font->Glyphs()[size_t(map->Map()[' '])]), 0);
  // Character code 7 maps to the same glyph as the space.
  EXPECT_EQ(map->Map()[7], map->Map()[' ']);
}
