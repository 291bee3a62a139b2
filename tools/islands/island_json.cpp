// Reading island parameters and palettes.
#include "islands/island_json.h"

#include "engine/world/json_fields.h"

namespace {

// Reads an island's parameters and its palette from JSON into the structs of island_parameters.h.
// Members left out keep the structs' defaults. IslandParametersFromJson checks the ranges after
// all its members are read, then resolves the palette name in a separate object of palettes.
void ReadColor(const TJsonValue& Object, std::string_view Name, const std::string& Path, TIslandColor& Color) {
  if (const TJsonValue* member = JsonMember(Object, Name, Path)) {
    // The colour word keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The top
    // byte is dropped, so 0xFF336699 gives 0x33, 0x66, 0x99.
    const uint32_t word = JsonColor(*member, Path + "." + std::string(Name));
    Color = {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
  }
}

}  // namespace

TIslandPalette IslandPaletteFromJson(const TJsonValue& Palette, const std::string& Path) {
  // Each field starts at its struct default and is overwritten only by members that are present.
  TIslandPalette p;
  ReadColor(Palette, "seabed", Path, p.Seabed);
  ReadColor(Palette, "sand", Path, p.Sand);
  ReadColor(Palette, "grass", Path, p.Grass);
  ReadColor(Palette, "meadow", Path, p.Meadow);
  ReadColor(Palette, "rock", Path, p.Rock);
  ReadColor(Palette, "snow", Path, p.Snow);
  ReadJsonMember(Palette, "beachTop", Path, p.BeachTop, JsonSingle);
  ReadJsonMember(Palette, "meadowHeight", Path, p.MeadowHeight, JsonSingle);
  ReadJsonMember(Palette, "rockHeight", Path, p.RockHeight, JsonSingle);
  ReadJsonMember(Palette, "snowHeight", Path, p.SnowHeight, JsonSingle);
  ReadJsonMember(Palette, "rockSlope", Path, p.RockSlope, JsonSingle);
  ReadJsonMember(Palette, "strata", Path, p.Strata, JsonSingle);
  ReadJsonMember(Palette, "variation", Path, p.Variation, JsonSingle);
  return p;
}

TIslandParameters IslandParametersFromJson(const TJsonValue& Island, const std::string& Path, const TJsonValue& Palettes,
                                           const std::string& PalettesPath) {
  TIslandParameters p;
  // The shape is optional, but a name that IslandShapeFromName does not know is an error at the
  // ".shape" path.
  if (const TJsonValue* shape = JsonMember(Island, "shape", Path)) {
    const std::string& name = JsonString(*shape, Path + ".shape");
    if (!IslandShapeFromName(name, p.Shape)) throw EJsonField(Path + ".shape", "no island shape \"" + name + "\"");
  }
  ReadJsonMember(Island, "seed", Path, p.Seed, JsonUInt32);
  ReadJsonMember(Island, "height", Path, p.Height, JsonSingle);
  ReadJsonMember(Island, "length", Path, p.Length, JsonSingle);
  ReadJsonMember(Island, "breadth", Path, p.Breadth, JsonSingle);
  ReadJsonMember(Island, "roughness", Path, p.Roughness, JsonSingle);
  ReadJsonMember(Island, "coast", Path, p.Coast, JsonSingle);
  ReadJsonMember(Island, "terraces", Path, p.Terraces, JsonSingle);
  ReadJsonMember(Island, "terraceSharpness", Path, p.TerraceSharpness, JsonSingle);
  ReadJsonMember(Island, "features", Path, p.Features, JsonInt32);
  // The check runs on the final values, defaults included, so a file giving only "height": 300
  // fails here rather than at its member.
  if (p.Height < 1 || p.Height > 250 || p.Length <= 0 || p.Length > 1 || p.Breadth <= 0 || p.Breadth > 1 ||
      p.Features < 0 || p.Features > 40 || p.Terraces < 0 || p.TerraceSharpness < 1)
    throw EJsonField(Path, "height 1..250, length and breadth in (0, 1], features 0..40, terraces >= 0 and "
                           "terraceSharpness >= 1 are needed");
  // A named palette replaces the default palette as a whole; colours and heights that it leaves
  // out fall back to the TIslandPalette defaults, not to any other palette.
  if (const TJsonValue* palette = JsonMember(Island, "palette", Path)) {
    const std::string& name = JsonString(*palette, Path + ".palette");
    const TJsonValue* found = JsonMember(Palettes, name, PalettesPath);
    if (!found) throw EJsonField(Path + ".palette", "no palette \"" + name + "\" in " + PalettesPath);
    // Errors inside the palette name its path in the palettes object, not the island.
    p.Palette = IslandPaletteFromJson(*found, PalettesPath + "." + name);
  }
  return p;
}
