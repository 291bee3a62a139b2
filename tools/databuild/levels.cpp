// Levels: island, tank places, scene and description; and the campaigns.
#include "levels.h"

#include <algorithm>
#include <memory>

#include "basics/data_stream.h"
#include "basics/json.h"
#include "build_error.h"
#include "engine/terrain/hcn_map.h"
#include "engine/terrain/terrain_file.h"
#include "engine/world/json_fields.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"
#include "game/levels/campaigns.h"
#include "island_preview.h"
#include "islands/island_generator.h"
#include "islands/island_json.h"
#include "islands/tank_places.h"
#include "output_folder.h"
#include "source_files.h"

namespace {

// The game's terrain grid.
constexpr int32_t kMapWidth = 512, kMapDepth = 32, kCellSize = 256;
constexpr int32_t kMinTankPlaces = 4, kMaxTankPlaces = 8;

// Value with every string "$name" replaced by the member "name" of Atmosphere.
TJsonValue Substitute(const TJsonValue& Value, const TSourceObject& Atmosphere) {
  if (Value.IsString() && Value.String().starts_with("$")) {
    const TJsonValue* member = Atmosphere.Member(Value.String().substr(1));
    if (!member) throw EJsonField(Atmosphere.Path(), "needs \"" + Value.String().substr(1) + "\" for the level items");
    return *member;
  }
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

TJsonValue TankPlacesJson(const std::vector<TVector3>& Places) {
  TJsonValue group = TJsonValue::Object();
  group.Set("class", "TItem");
  group.Set("name", "TankPlaces");
  group.Set("flags", 0);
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

void CheckLine(const TSourceObject& Level, std::string_view Member, const std::string& Text) {
  if (Text.find_first_of("\r\n") != std::string::npos) throw EBuildError(Level.PathOf(Member) + ": must be one line");
}

struct TLevelBuild {
  TLevelDescription Description;
  std::unique_ptr<THCNMap> Map = std::make_unique<THCNMap>(kMapWidth, kMapDepth, kCellSize);
  std::vector<TVector3> Places;
};

TLevelBuild ReadLevel(const TSourceObject& Level, const std::string& BaseName, const TSourceObject& Styles) {
  TLevelBuild build;
  TLevelDescription& d = build.Description;
  d.Number = Level.Int("number", 0);
  d.Id = Level.RequiredText("id");
  d.Title = Level.RequiredText("title");
  d.Description = Level.Text("description", "");
  d.SceneBase = d.TerrainBase = BaseName;
  if (d.Number < 1) throw EBuildError(Level.PathOf("number") + ": levels are numbered from 1");
  if (d.Id.empty() || d.Id.size() > kLevelIdLength)
    throw EBuildError(Level.PathOf("id") + ": an identifier has 1 to 12 characters");
  CheckLine(Level, "id", d.Id);
  CheckLine(Level, "title", d.Title);
  CheckLine(Level, "description", d.Description);

  const int32_t wanted = Level.Int("tanks", kMaxTankPlaces);
  if (wanted < kMinTankPlaces || wanted > kMaxTankPlaces) throw EBuildError(Level.PathOf("tanks") + ": 4 to 8 tanks");
  const TSourceObject island = Level.Object("island");
  const TSourceObject palettes = Styles.Object("palettes");
  GenerateIsland(IslandParametersFromJson(island.Value(), island.Path(), palettes.Value(), palettes.Path()), *build.Map);
  build.Places = FindTankPlaces(*build.Map, wanted);
  if (int32_t(build.Places.size()) < wanted)
    throw EBuildError(Level.Path() + ": the island has room for " + std::to_string(build.Places.size()) + " tanks, not " +
                      std::to_string(wanted) + " (change its shape or seed, or ask for fewer tanks)");
  d.MaxPlayers = int32_t(build.Places.size());
  return build;
}

TJsonValue LevelScene(const TSourceObject& Level, const TSourceObject& Styles, const TJsonValue& StartScene,
                      const std::vector<TVector3>& Places) {
  const std::string atmosphereName = Level.RequiredText("atmosphere");
  const TSourceObject atmospheres = Styles.Object("atmospheres");
  if (!atmospheres.Member(atmosphereName))
    throw EBuildError(Level.PathOf("atmosphere") + ": no atmosphere \"" + atmosphereName + "\"");
  const TSourceObject atmosphere = atmospheres.Object(atmosphereName);

  TJsonValue scene = TJsonValue::Object();
  if (const TJsonValue* renderer = atmosphere.Member("renderer")) scene.Set("renderer", *renderer);
  for (const char* shared : {"tickLength", "gravity"})
    if (const TJsonValue* value = StartScene.Find(shared)) scene.Set(shared, *value);
  if (const TJsonValue* lights = atmosphere.Member("lights")) scene.Set("lights", *lights);
  TJsonValue& items = scene.Set("items", TJsonValue::Array());
  for (const TJsonValue& item : Styles.Array("levelItems")) items.Append(Substitute(item, atmosphere));
  items.Append(TankPlacesJson(Places));
  for (const TJsonValue& item : Level.Array("items")) items.Append(item);
  return scene;
}

}  // namespace

std::vector<TLevelDescription> BuildLevels(const std::filesystem::path& Folder, const TSourceObject& Styles,
                                           const TJsonValue& StartScene, TWorld& World, TOutputFolder& Out,
                                           const TLevelPreviewSink& Preview) {
  std::vector<TLevelDescription> levels;
  for (const std::filesystem::path& file : JsonSourcesIn(Folder)) {
    const TJsonValue value = ReadJsonSource(file);
    const TSourceObject level(value, "levels/" + file.filename().string());
    const std::string base = file.stem().string();
    TLevelBuild build = ReadLevel(level, base, Styles);
    for (const TLevelDescription& earlier : levels) {
      if (earlier.Number == build.Description.Number)
        throw EBuildError(level.PathOf("number") + ": level " + std::to_string(earlier.Number) + " is numbered twice");
      if (earlier.Id == build.Description.Id)
        throw EBuildError(level.PathOf("id") + ": \"" + earlier.Id + "\" names two levels");
    }

    std::string error;
    if (!SceneFromJson(World, LevelScene(level, Styles, StartScene, build.Places), error))
      throw EBuildError(level.Path() + ": " + error);
    Out.Store("levels/" + base + ".vsd", [&](TDStream& stream) { return World.SaveScene(stream); });
    Out.Store("levels/" + base + ".map", [&](TDStream& stream) { return WriteTerrainFile(stream, build.Map->ToImage()); });
    Out.Store("levels/" + base + ".rcl",
              [&](TDStream& stream) { return WriteLevelDescription(stream, build.Description); });
    if (Preview) {
      THCNMap& map = *build.Map;
      map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
      map.SetLight(World.Ambient, World.Lights);
      map.RelightAll();
      Preview(base, IslandPreview(map, build.Places, 3));
    }
    levels.push_back(std::move(build.Description));
  }
  std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.Number < b.Number; });
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Number != int32_t(i) + 1)
      throw EBuildError("levels: the numbers must run from 1 to " + std::to_string(levels.size()) + " without gaps");
  for (const char* extension : {".rcl", ".vsd", ".map"}) Out.RemoveUnstored("levels", extension);
  return levels;
}

int32_t BuildCampaigns(const TSourceObject& Source, const std::vector<TLevelDescription>& Levels, TOutputFolder& Out) {
  TCampaigns campaigns;
  const std::vector<TJsonValue>& entries = Source.Array("campaigns");
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Source.PathOf("campaigns") + "[" + std::to_string(i) + "]");
    TCampaign campaign{entry.RequiredText("name"), {}};
    if (campaign.CampaignName.empty() || campaign.CampaignName.size() > 31)
      throw EBuildError(entry.PathOf("name") + ": 1 to 31 characters");
    for (const TJsonValue& map : entry.Array("maps")) {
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
