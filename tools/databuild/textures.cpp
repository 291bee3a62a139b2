// Texture entries: generator look-up, sizes, formats and frame tables.
#include "textures.h"

#include "build_error.h"
#include "engine/pixels/pixel_format.h"
#include "math/uv_array.h"
#include "name_table.h"
#include "resource_set.h"
#include "source_files.h"
#include "texture_generators.h"

namespace {

// Turns each entry of the source's "textures" list into an image resource. The generator is looked
// up by name in kGenerators and the sides and pixel format are checked. The generated picture is
// then added to the resource set, and an optional "frames" grid becomes a UV table or a font. The
// generator and format look-ups return null or 0 for an unknown name, and BuildTextures turns
// either into an EBuildError naming the entry's path. Entries are handled in list order, and each
// is finished, preview included, before the next one starts.
constexpr TNameTable<TTextureGenerator, 23> kGenerators{{
    {"skyClouds", SkyClouds},       {"skyGradient", SkyGradient},   {"water", Water},
    {"groundDetail", GroundDetail}, {"metalSkin", MetalSkin},       {"camouflageSkin", CamouflageSkin},
    {"smokePuff", SmokePuff},       {"firePuff", FirePuff},         {"spark", Spark},
    {"flare", Flare},               {"shockRing", ShockRing},       {"fireballFrames", FireballFrames},
    {"guiPanel", GuiPanel},         {"guiButton", GuiButton},       {"guiBar", GuiBar},
    {"guiKnob", GuiKnob},           {"guiCursor", GuiCursor},       {"guiArrow", GuiArrow},
    {"guiFrame", GuiFrame},         {"plain", Plain},               {"weaponIcons", WeaponIcons},
    {"cloudLayer", CloudLayer},     {"guiButtonStates", GuiButtonStates},
}};

// A positive power of two has a single set bit, so Value & (Value - 1) clears it: 64 & 63 is 0,
// while 96 & 95 is 64. Zero and negative values fail.
bool IsPowerOfTwo(int32_t Value) { return Value > 0 && (Value & (Value - 1)) == 0; }

// Columns x Rows equal rectangles, left to right and top to bottom.
TUVArray GridFrames(int32_t Columns, int32_t Rows) {
  // Each frame holds its column and row offsets as shares of the texture, then its width and
  // height as shares. With 4 columns and 2 rows, frame 5 (row 1, column 1) is {0.25, 0.5, 0.25,
  // 0.5}. Zero or negative counts give no frames, so the divisions are never reached.
  TUVArray frames;
  for (int32_t row = 0; row < Rows; ++row)
    for (int32_t column = 0; column < Columns; ++column)
      frames.push_back({float(column) / float(Columns), float(row) / float(Rows), 1.0f / float(Columns), 1.0f / float(Rows)});
  return frames;
}

}  // namespace

TTextureGenerator TextureGenerator(std::string_view Name) {
  const TTextureGenerator* generator = FindNamed(kGenerators, Name);
  // An unknown name gives a null generator, which BuildTextures reports as an error.
  return generator ? *generator : nullptr;
}

int32_t PixelFormatByName(const std::string& Name) {
  static constexpr TNameTable<int32_t, 6> kFormats{{
      {"A8R8G8B8", pixel_format::A8R8G8B8},
      {"X8R8G8B8", pixel_format::X8R8G8B8},
      {"R8G8B8", pixel_format::R8G8B8},
      {"R5G6B5", pixel_format::R5G6B5},
      {"A4R4G4B4", pixel_format::A4R4G4B4},
      {"A1R5G5B5", pixel_format::A1R5G5B5},
  }};
  const int32_t* format = FindNamed(kFormats, Name);
  return format ? *format : 0;
}

void BuildTextures(const TSourceObject& Source, TResourceSet& Resources, const TPreviewSink& Preview) {
  const std::vector<TJsonValue>& entries = Source.Array("textures");
  for (size_t i = 0; i < entries.size(); ++i) {
    // Each entry's path is the list's path with its index appended, so every error below points at
    // the exact entry.
    const TSourceObject entry(entries[i], Source.PathOf("textures") + "[" + std::to_string(i) + "]");
    const std::string& name = entry.RequiredText("name");
    const std::string& generatorName = entry.RequiredText("generator");
    const TTextureGenerator generator = TextureGenerator(generatorName);
    if (!generator) throw EBuildError(entry.PathOf("generator") + ": no generator \"" + generatorName + "\"");
    // Width and height each default to "size", which itself defaults to 64, so {"size": 128,
    // "height": 32} gives 128 x 32.
    const int32_t size = entry.Int("size", 64);
    const int32_t width = entry.Int("width", size), height = entry.Int("height", size);
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > 1024 || height > 1024)
      throw EBuildError(entry.Path() + ": sides must be powers of two up to 1024");
    // With no "format" member the picture is stored as A8R8G8B8.
    const int32_t format = PixelFormatByName(entry.Text("format", "A8R8G8B8"));
    if (format == 0) throw EBuildError(entry.PathOf("format") + ": unknown pixel format");

    // The whole entry is handed to the generator so that it can read its own parameters. The seed
    // defaults to 1 and is cast to unsigned.
    const TPixelImage image = generator({entry, width, height, uint32_t(entry.Int("seed", 1))});
    // The last argument is true unless the entry sets "image" to true.
    Resources.AddImage(name, image, format, !entry.Bool("image", false));
    if (const TJsonValue* frames = entry.Member("frames")) {
      const TSourceObject grid(*frames, entry.PathOf("frames"));
      // Without "columns" or "rows" the grid is 4 x 4, giving sixteen frames.
      const TUVArray cells = GridFrames(grid.Int("columns", 4), grid.Int("rows", 4));
      // A font on the texture is the frame table billboards take.
      if (grid.Bool("font", false))
        Resources.AddFont(grid.RequiredText("name"), name, cells);
      else
        Resources.AddUVTable(grid.RequiredText("name"), cells);
    }
    // An empty sink skips previews, and each image is previewed only after its resources have been
    // added.
    if (Preview) Preview(name, image);
  }
}
