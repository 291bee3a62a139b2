// Levels: island, tank places, scene and description; and the campaigns.
#include "levels.h"

#include <algorithm>
#include <memory>

#include "basics/data_stream.h"
#include "basics/json.h"
#include "build_error.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/terrain_file.h"
#include "engine/world/json_fields.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"
#include "game/levels/campaigns.h"
#include "island_preview.h"
#include "islands/island_generator.h"
#include "islands/island_json.h"
#include "islands/island_noise.h"
#include "islands/tank_places.h"
#include "islands/tree_places.h"
#include "output_folder.h"
#include "source_files.h"

namespace {

// The game's terrain grid.
constexpr int32_t kMapWidth = 512, kMapDepth = 32, kCellSize = 256;
// The limits for the level's "tanks" member; ReadLevel asks for kMaxTankPlaces when the member is
// absent.
constexpr int32_t kMinTankPlaces = 4, kMaxTankPlaces = 8;

// Value with every string "$name" replaced by the member "name" of Atmosphere.
TJsonValue Substitute(const TJsonValue& Value, const TSourceObject& Atmosphere) {
  // Only a string that starts with "$" is replaced; for example "$sky" becomes a copy of the
  // atmosphere's member "sky". The replacement is returned as it stands and is not searched for
  // further "$" strings. A name the atmosphere lacks throws with the atmosphere's path.
  if (Value.IsString() && Value.String().starts_with("$")) {
    const TJsonValue* member = Atmosphere.Member(Value.String().substr(1));
    if (!member) throw EJsonField(Atmosphere.Path(), "needs \"" + Value.String().substr(1) + "\" for the level items");
    return *member;
  }
  // Arrays and objects are rebuilt element by element, so a "$name" at any depth is replaced;
  // numbers, booleans and other strings come back unchanged at the end.
  if (Value.IsArray()) {
    TJsonValue array = TJsonValue::Array();
    for (const TJsonValue& element : Value.Elements()) array.Append(Substitute(element, Atmosphere));
    return array;
  }
  if (Value.IsObject()) {
    TJsonValue object = TJsonValue::Object();
    for (const auto& [name, member] : Value.Members()) object.Set(name, Substitute(member, Atmosphere));
    return object;
  }
  return Value;
}

// Builds one group item with a child item per place, named from 1 upwards: three places give
// "Place1", "Place2" and "Place3", in the order FindTankPlaces returned them.
TJsonValue TankPlacesJson(const std::vector<TVector3>& Places) {
  TJsonValue group = TJsonValue::Object();
  group.Set("class", "TItem");
  group.Set("name", "TankPlaces");
  group.Set("flags", 0);
  // Set returns the stored member, and the places are appended to the group through this
  // reference.
  TJsonValue& children = group.Set("children", TJsonValue::Array());
  for (size_t i = 0; i < Places.size(); ++i) {
    TJsonValue place = TJsonValue::Object();
    place.Set("class", "TItem");
    place.Set("name", "Place" + std::to_string(i + 1));
    place.Set("flags", 0);
    place.Set("position", Vector3Json(Places[i]));
    children.Append(std::move(place));
  }
  return group;
}

// The palette the level's island is coloured with; an empty object when it names none.
TSourceObject LevelPalette(const TSourceObject& Level, const TSourceObject& Styles) {
  // Kept static so the empty object this function wraps outlives the call.
  static const TJsonValue kNoPalette = TJsonValue::Object();
  const std::string name = Level.Object("island").Text("palette", "");
  // With no palette named, errors about the palette's members are reported at the styles'
  // "palettes" path.
  if (name.empty()) return TSourceObject(kNoPalette, Styles.PathOf("palettes"));
  return Styles.Object("palettes").Object(name);
}

// The entry Name of the style source's table Table (an object of entries by name).
const TJsonValue& StyleEntry(const TSourceObject& Styles, std::string_view Table, const std::string& Name,
                             const std::string& NamedAt) {
  // A missing entry is reported at NamedAt, the place where the name was written, rather than in
  // the style source.
  const TJsonValue* entry = Styles.Object(Table).Member(Name);
  if (!entry) throw EBuildError(NamedAt + ": no \"" + Name + "\" in " + Styles.PathOf(Table));
  return *entry;
}

// Gives the tree the members of the styles' "treeFire" that its kind does
// not set itself: the collision volume blasts are tested against and the
// fire and smoke it shows while it burns.
void AddTreeFire(TJsonValue& Tree, const TJsonValue* Fire) {
  // Without a "treeFire" in the styles the tree is left as it is. Members the tree kind already
  // has are never overwritten, so a kind can replace any part of the fire settings.
  if (!Fire) return;
  for (const auto& [name, member] : Fire->Members())
    if (!Tree.Find(name)) Tree.Set(name, member);
}

// The level's trees, placed on the island by the rules of its forest: each
// a copy of one of the forest's tree kinds (picked by weight), turned and
// sized at random within the kind's range.
TJsonValue TreesJson(const TSourceObject& Forest, const TSourceObject& Styles, const THCNMap& Map,
                     const std::vector<TVector3>& TankPlaces, uint32_t Seed) {
  // Each rule the forest does not give keeps the default of TTreePlaceRules, except "count", which
  // falls back to 0 (no trees).
  TTreePlaceRules rules;
  rules.Count = Forest.Int("count", 0);
  rules.MinHeight = Forest.Number("minHeight", rules.MinHeight);
  rules.MaxHeight = Forest.Number("maxHeight", rules.MaxHeight);
  rules.MaxSlope = Forest.Number("maxSlope", rules.MaxSlope);
  rules.Spacing = Forest.Number("spacing", rules.Spacing);
  rules.TankClearance = Forest.Number("tankClearance", rules.TankClearance);
  rules.LineClearance = Forest.Number("lineClearance", rules.LineClearance);
  rules.Seed = Seed;
  // Only the count is range-checked here; the other rules are passed to FindTreePlaces as given.
  if (rules.Count < 0 || rules.Count > 1000) throw EBuildError(Forest.PathOf("count") + ": 0 to 1000 trees");

  struct TKind {
    const TJsonValue* Item;
    float Weight, SmallScale, LargeScale;
  };
  std::vector<TKind> kinds;
  float totalWeight = 0;
  const std::vector<TJsonValue>& entries = Forest.Array("kinds");
  // Each kind names an entry of the styles' "treeKinds". Its weight defaults to 1 and must be
  // above 0. "smallest" and "largest" also default to 1, so a kind without a size range keeps the
  // item's own size.
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Forest.PathOf("kinds") + "[" + std::to_string(i) + "]");
    const TJsonValue& item = StyleEntry(Styles, "treeKinds", entry.RequiredText("kind"), entry.PathOf("kind"));
    const float weight = entry.Number("weight", 1);
    if (weight <= 0) throw EBuildError(entry.PathOf("weight") + ": must be above 0");
    kinds.push_back({&item, weight, entry.Number("smallest", 1), entry.Number("largest", 1)});
    totalWeight += weight;
  }
  // The weighted pick below needs at least one kind: it falls back to the last kind.
  if (kinds.empty()) throw EBuildError(Forest.PathOf("kinds") + ": a forest needs at least one tree kind");

  // Null when the styles have no "treeFire"; AddTreeFire then adds nothing.
  const TJsonValue* fire = Styles.Member("treeFire") ? &Styles.Object("treeFire").Value() : nullptr;

  TJsonValue group = TJsonValue::Object();
  group.Set("class", "TItem");
  group.Set("name", "Trees");
  TJsonValue& children = group.Set("children", TJsonValue::Array());
  // The picks, sizes and turns come from a generator seeded only from the island seed.
  TIslandRandom random(uint64_t(Seed) * 104729 + 3);
  for (const TVector3& place : FindTreePlaces(Map, TankPlaces, rules)) {
    // Weighted pick: a number in 0 to totalWeight has each weight subtracted in turn until it
    // drops below zero. With weights 3 and 1, a pick of 2.5 gives -0.5 at the first kind, so the
    // first kind is chosen. A pick of 3.5 goes 0.5 then -0.5, so the second is chosen. When no
    // subtraction goes below zero, the last kind stays chosen.
    float pick = random.Range(0, totalWeight);
    const TKind* kind = &kinds.back();
    for (const TKind& candidate : kinds)
      if ((pick -= candidate.Weight) < 0) {
        kind = &candidate;
        break;
      }
    // The same factor is used on all three axes, so trees keep their proportions.
    const float size = random.Range(kind->SmallScale, kind->LargeScale);
    // A copy of the kind's item, so every tree can be changed on its own. The fire members go in
    // first; position, scale and orientation are set last and replace any the kind had.
    TJsonValue tree = *kind->Item;
    AddTreeFire(tree, fire);
    tree.Set("position", Vector3Json(place));
    tree.Set("scale", Vector3Json({size, size, size}));
    // A random turn about the vertical axis, from 0 to a full circle.
    tree.Set("orientation", QuaternionJson(GetQuaternion({0, 1, 0}, random.Range(0, 6.2831853f))));
    children.Append(std::move(tree));
  }
  return group;
}

// The description file has one field per line, so a carriage return or line feed in a text would
// shift every later field.
void CheckLine(const TSourceObject& Level, std::string_view Member, const std::string& Text) {
  if (Text.find_first_of("\r\n") != std::string::npos) throw EBuildError(Level.PathOf(Member) + ": must be one line");
}

struct TLevelBuild {
  TLevelDescription Description;
  // The map is held by pointer, so a TLevelBuild can be returned and moved without copying the
  // terrain grid.
  std::unique_ptr<THCNMap> Map = std::make_unique<THCNMap>(kMapWidth, kMapDepth, kCellSize);
  std::vector<TVector3> Places;
};

// All the description's texts are checked before the island is generated. A bad identifier or
// title therefore fails before the costly generation and tank search.
TLevelBuild ReadLevel(const TSourceObject& Level, const std::string& BaseName, const TSourceObject& Styles) {
  TLevelBuild build;
  TLevelDescription& d = build.Description;
  d.Number = Level.Int("number", 0);
  d.Id = Level.RequiredText("id");
  d.Title = Level.RequiredText("title");
  d.Description = Level.Text("description", "");
  // Both the scene and the terrain file take the source file's base name, so each level's three
  // output files share one name.
  d.SceneBase = d.TerrainBase = BaseName;
  if (d.Number < 1) throw EBuildError(Level.PathOf("number") + ": levels are numbered from 1");
  // kLevelIdLength is the identifier limit the message calls 12 characters, the width the
  // description file allows.
  if (d.Id.empty() || d.Id.size() > kLevelIdLength)
    throw EBuildError(Level.PathOf("id") + ": an identifier has 1 to 12 characters");
  CheckLine(Level, "id", d.Id);
  CheckLine(Level, "title", d.Title);
  CheckLine(Level, "description", d.Description);

  // Tank places are searched for only after the island exists, because FindTankPlaces reads the
  // generated map.
  const int32_t wanted = Level.Int("tanks", kMaxTankPlaces);
  if (wanted < kMinTankPlaces || wanted > kMaxTankPlaces) throw EBuildError(Level.PathOf("tanks") + ": 4 to 8 tanks");
  const TSourceObject island = Level.Object("island");
  const TSourceObject palettes = Styles.Object("palettes");
  // The palette table goes with the island parameters, so an island can name one of the styles'
  // palettes.
  GenerateIsland(IslandParametersFromJson(island.Value(), island.Path(), palettes.Value(), palettes.Path()), *build.Map);
  // FindTankPlaces may return fewer places than asked for; that case is an error, with advice on
  // what to change.
  build.Places = FindTankPlaces(*build.Map, wanted);
  if (int32_t(build.Places.size()) < wanted)
    throw EBuildError(Level.Path() + ": the island has room for " + std::to_string(build.Places.size()) + " tanks, not " +
                      std::to_string(wanted) + " (change its shape or seed, or ask for fewer tanks)");
  // The player count written to the description is the number of places actually found.
  d.MaxPlayers = int32_t(build.Places.size());
  return build;
}

// The scene's item order is fixed: the styles' common level items (with the atmosphere's values
// filled in), then the tank places, the water, the clouds, the trees, and last the level's own
// "items".
TJsonValue LevelScene(const TSourceObject& Level, const TSourceObject& Styles, const TJsonValue& StartScene,
                      const TLevelBuild& Build) {
  const std::string atmosphereName = Level.RequiredText("atmosphere");
  const TSourceObject atmospheres = Styles.Object("atmospheres");
  // Checked here so that an unknown atmosphere is reported at the level's "atmosphere" member.
  if (!atmospheres.Member(atmosphereName))
    throw EBuildError(Level.PathOf("atmosphere") + ": no atmosphere \"" + atmosphereName + "\"");
  const TSourceObject atmosphere = atmospheres.Object(atmosphereName);

  TJsonValue scene = TJsonValue::Object();
  if (const TJsonValue* renderer = atmosphere.Member("renderer")) scene.Set("renderer", *renderer);
  // Tick length and gravity are copied only when the start scene has them, so every level runs
  // with the start scene's timing and physics.
  for (const char* shared : {"tickLength", "gravity"})
    if (const TJsonValue* value = StartScene.Find(shared)) scene.Set(shared, *value);
  if (const TJsonValue* lights = atmosphere.Member("lights")) scene.Set("lights", *lights);
  TJsonValue& items = scene.Set("items", TJsonValue::Array());
  // Every "$name" in the common items is resolved against this level's atmosphere.
  for (const TJsonValue& item : Styles.Array("levelItems")) items.Append(Substitute(item, atmosphere));
  items.Append(TankPlacesJson(Build.Places));

  // The sea of the island's palette, the clouds of the atmosphere and the
  // trees of the palette's forest (a level may name another forest, or "None").
  const TSourceObject palette = LevelPalette(Level, Styles);
  // The water entry defaults to "Sea"; it must exist in the styles' "waters".
  const std::string water = palette.Text("water", "Sea");
  items.Append(StyleEntry(Styles, "waters", water, palette.PathOf("water")));
  // A cloud style is a list of items, and its elements are appended one by one rather than as one
  // nested item.
  if (const std::string clouds = atmosphere.Text("clouds", ""); !clouds.empty())
    for (const TJsonValue& item : StyleEntry(Styles, "cloudStyles", clouds, atmosphere.PathOf("clouds")).Elements())
      items.Append(item);
  // The level's own "forest" wins over the palette's. "None" is also the default, so a level with
  // neither gets no trees.
  const std::string forest = Level.Text("forest", palette.Text("forest", "None"));
  if (forest != "None") {
    // Errors are reported at whichever source actually named the forest.
    const std::string at = Level.Member("forest") ? Level.PathOf("forest") : palette.PathOf("forest");
    const TSourceObject forestStyle(StyleEntry(Styles, "forests", forest, at), Styles.PathOf("forests") + "." + forest);
    // Trees use the island's seed (1 when absent), so a given island always gets the same trees.
    const uint32_t seed = uint32_t(Level.Object("island").Int("seed", 1));
    items.Append(TreesJson(forestStyle, Styles, *Build.Map, Build.Places, seed));
  }
  for (const TJsonValue& item : Level.Array("items")) items.Append(item);
  return scene;
}

}  // namespace

// For each level source: read and check it, reject duplicates, load its scene into the shared
// World, store the scene, terrain and description, and optionally draw a preview. The numbering is
// checked once all levels are read.
std::vector<TLevelDescription> BuildLevels(const std::filesystem::path& Folder, const TSourceObject& Styles,
                                           const TJsonValue& StartScene, TWorld& World, TOutputFolder& Out,
                                           const TLevelPreviewSink& Preview) {
  std::vector<TLevelDescription> levels;
  for (const std::filesystem::path& file : JsonSourcesIn(Folder)) {
    const TJsonValue value = ReadJsonSource(file);
    const TSourceObject level(value, "levels/" + file.filename().string());
    const std::string base = file.stem().string();
    TLevelBuild build = ReadLevel(level, base, Styles);
    // Duplicates are compared only with earlier files, so the error points at the second level
    // that uses a number or identifier.
    for (const TLevelDescription& earlier : levels) {
      if (earlier.Number == build.Description.Number)
        throw EBuildError(level.PathOf("number") + ": level " + std::to_string(earlier.Number) + " is numbered twice");
      if (earlier.Id == build.Description.Id)
        throw EBuildError(level.PathOf("id") + ": \"" + earlier.Id + "\" names two levels");
    }

    std::string error;
    // The scene is loaded into World because the .vsd file below is saved from World, not from the
    // JSON. The preview's lights also come from World. So this must come before both of them.
    if (!SceneFromJson(World, LevelScene(level, Styles, StartScene, build), error))
      throw EBuildError(level.Path() + ": " + error);
    Out.Store("levels/" + base + ".vsd", [&](TDStream& stream) { return World.SaveScene(stream); });
    Out.Store("levels/" + base + ".map", [&](TDStream& stream) { return WriteTerrainFile(stream, build.Map->ToImage()); });
    Out.Store("levels/" + base + ".rcl",
              [&](TDStream& stream) { return WriteLevelDescription(stream, build.Description); });
    if (Preview) {
      THCNMap& map = *build.Map;
      // Lighting is needed only for the preview, since the terrain file was stored above. Normals
      // are computed over the whole grid, then the scene's ambient and lights are set, then every
      // cell is relit. The scale of 3 gives 3 pixels per cell.
      map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
      map.SetLight(World.Ambient, World.Lights);
      map.RelightAll();
      Preview(base, IslandPreview(map, build.Places, 3));
    }
    // Moved only after the description's last use, in the .rcl writer above.
    levels.push_back(std::move(build.Description));
  }
  // After sorting, the numbers must be exactly 1 to N. For example, levels numbered 1, 2 and 4
  // fail at the third, whose number 4 is not 3.
  std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.Number < b.Number; });
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Number != int32_t(i) + 1)
      throw EBuildError("levels: the numbers must run from 1 to " + std::to_string(levels.size()) + " without gaps");
  // This runs only after every level has been stored, so it sees the full set of level files
  // written in this run.
  for (const char* extension : {".rcl", ".vsd", ".map"}) Out.RemoveUnstored("levels", extension);
  return levels;
}

// Each campaign needs a name of 1 to 31 characters and at least one map. Every map must be the
// identifier of a built level. Campaigns keep their source order, and the count of campaigns is
// returned.
int32_t BuildCampaigns(const TSourceObject& Source, const std::vector<TLevelDescription>& Levels, TOutputFolder& Out) {
  TCampaigns campaigns;
  const std::vector<TJsonValue>& entries = Source.Array("campaigns");
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Source.PathOf("campaigns") + "[" + std::to_string(i) + "]");
    TCampaign campaign{entry.RequiredText("name"), {}};
    if (campaign.CampaignName.empty() || campaign.CampaignName.size() > 31)
      throw EBuildError(entry.PathOf("name") + ": 1 to 31 characters");
    for (const TJsonValue& map : entry.Array("maps")) {
      // Each map entry must be a JSON string; the maps keep their source order.
      const std::string& id = JsonString(map, entry.PathOf("maps"));
      if (std::none_of(Levels.begin(), Levels.end(), [&](const TLevelDescription& l) { return l.Id == id; }))
        throw EBuildError(entry.PathOf("maps") + ": no level \"" + id + "\"");
      campaign.Maps.push_back(id);
    }
    if (campaign.Maps.empty()) throw EBuildError(entry.PathOf("maps") + ": a campaign needs at least one map");
    campaigns.push_back(std::move(campaign));
  }
  Out.Store(kCampaignFile, [&](TDStream& stream) { return WriteCampaigns(stream, campaigns); });
  return int32_t(campaigns.size());
}
