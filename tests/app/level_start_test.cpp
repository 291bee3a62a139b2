// The level start in the game world: the level's scene and terrain, the items
// kept from level to level, and the tanks on the tank places.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "data_set_fixture.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/levels/level_start.h"
#include "game/levels/levels.h"
#include "game/tank.h"

namespace {

class LevelStartTest : public testing::Test {
 protected:
  // The world holds one tank template and three root items before any level. Pointer is to be
  // kept, Traces and Shells become the world's groups, and Shells holds one shell left over as if
  // from an earlier level. The fixed seed makes tank placement repeatable.
  LevelStartTest() : Writer(Data.Path()), World(nullptr), HeightMap(512, 32, 256) {
    Template = World.CreateItem("TTank", "Tank");
    World.AddTankTemplate(dynamic_cast<TTank*>(Template.get()));
    Pointer = World.AddItem(World.CreateItem("TItem", "Pointer"));
    World.Traces = World.AddItem(World.CreateItem("TItem", "Traces"));
    World.Shells = World.AddItem(World.CreateItem("TItem", "Shells"));
    World.Shells->AddChild(World.CreateItem("TItem", "Shell in flight", World.Shells));
    World.SetRandomSeed(0, 12345, 1);
  }

  TLevel Level(const std::string& id, int places) {
    // The level's scene and terrain are written to the levels folder, and the returned level names
    // both files.
    Writer.WriteLevel(1, id, 5, places);
    TLevel level;
    level.Id = id;
    level.SceneFile = Writer.File("levels/" + id + ".vsd");
    level.TerrainFile = Writer.File("levels/" + id + ".map");
    return level;
  }

  // Players 0 .. count - 1 take part as computer players.
  void Join(int count) {
    // Only the controller kind is set, and the slots past count keep their defaults.
    for (int slot = 0; slot < count; ++slot) Players[size_t(slot)].Kind = tank_controller::Medium;
  }

  TLevelStartResult Start(const TLevel& level, int32_t playerCount) {
    // Pointer is the only root item the start is told to keep.
    TItem* kept[] = {Pointer};
    return StartLevel(World, HeightMap, level, Players, playerCount, kept);
  }

  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < World.RootCount(); ++i) names.push_back(World.RootItem(i)->Name);
    return names;
  }

  TTempFolder Data;
  TDataSetWriter Writer;
  TGameWorld World;
  THCNMap HeightMap;
  std::unique_ptr<TItem> Template;
  TItem* Pointer = nullptr;
  std::array<TPlayer, kPlayerSlots> Players;
};

TEST_F(LevelStartTest, TheSceneTerrainKeptItemsAndTanksOnTheirOwnPlaces) {
  Join(3);
  ASSERT_EQ(Start(Level("Cove", 4), 3), TLevelStartResult::Started);

  // The level's scene items come first. Then come the kept Pointer, the Traces and Shells groups,
  // and one Tank for each of the three players.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Island", "TankPlaces", "Pointer", "Traces", "Shells", "Tank",
                                                    "Tank", "Tank"}));
  EXPECT_EQ(World.Shells->ChildCount(), 0) << "the shells of the last level are gone";
  const TLandscape* island = WorldLandscape(World);
  ASSERT_NE(island, nullptr);
  EXPECT_EQ(island->Name, "Island");
  EXPECT_EQ(island->Map, &HeightMap);
  EXPECT_GT(HeightMap.GetHeight(0, 0), 0) << "the level's terrain is in the map";
  EXPECT_FLOAT_EQ(World.Extent.X, 64 * 256 + island->MaxX);
  EXPECT_FLOAT_EQ(World.Extent.Y, 64 * 256 + 8000);

  const TItem* places = World.FindItem("TankPlaces", false);
  std::set<int32_t> taken;
  // Each player's tank spawns at the X of its own place under TankPlaces.
  for (int slot = 0; slot < 3; ++slot) {
    const TPlayer& player = Players[size_t(slot)];
    ASSERT_NE(player.Tank, nullptr);
    taken.insert(player.Place);
    EXPECT_FLOAT_EQ(player.Tank->SpawnPosition.X, places->Child(player.Place)->GetWorldPosition().X);
  }
  EXPECT_EQ(taken.size(), 3u) << "every tank has a place of its own";
  EXPECT_EQ(Players[3].Tank, nullptr);
  EXPECT_EQ(World.Tanks.size(), 3u);
}

TEST_F(LevelStartTest, AMissingSceneChangesNothingAndTooFewPlacesGiveNoTanks) {
  Join(2);
  TLevel missing;
  missing.SceneFile = Writer.File("levels/none.vsd");
  // A missing scene leaves the roots unchanged, and the old shell is not cleared either.
  EXPECT_EQ(Start(missing, 2), TLevelStartResult::MissingScene);
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Pointer", "Traces", "Shells"}));
  EXPECT_EQ(World.Shells->ChildCount(), 1);

  // This scene loads its Island but has no TankPlaces, so no tanks are made.
  EXPECT_EQ(Start(Level("Bare", -1), 2), TLevelStartResult::NoTankPlaces);
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Island", "Pointer", "Traces", "Shells"}));
  EXPECT_TRUE(World.Tanks.empty());

  // More players than places: a tank on every place, no two on one; the other players wait.
  Join(5);
  // With 5 players on 2 places, the first two players get places 0 and 1.
  ASSERT_EQ(Start(Level("Small", 2), 5), TLevelStartResult::Started);
  EXPECT_EQ(World.Tanks.size(), 2u);
  std::set<int32_t> used;
  for (int slot = 0; slot < 2; ++slot) used.insert(Players[size_t(slot)].Place);
  EXPECT_EQ(used, (std::set<int32_t>{0, 1}));
  for (int slot = 2; slot < 5; ++slot) EXPECT_EQ(Players[size_t(slot)].Tank, nullptr);

  // One place makes no game.
  EXPECT_EQ(Start(Level("Lone", 1), 5), TLevelStartResult::FewPlaces);
  EXPECT_TRUE(World.Tanks.empty());
}

TEST_F(LevelStartTest, ATerrainOrSceneThatCannotBeReadWholeFailsTheStartWithoutTanks) {
  namespace fs = std::filesystem;
  const auto cut = [](const std::string& file, double share) {
    // The file is cut to the given share of its size, so 0.5 of 1000 bytes leaves 500.
    fs::resize_file(file, std::uintmax_t(double(fs::file_size(file)) * share));
  };
  struct TCase {
    const char* Label;
    std::function<void(const TLevel&)> Damage;
    TLevelStartResult Result;
  };
  const TCase cases[] = {
      {"no terrain file", [](const TLevel& l) { fs::remove(l.TerrainFile); }, TLevelStartResult::MissingTerrain},
      {"a terrain of 7 bytes", [](const TLevel& l) { WriteText(l.TerrainFile, std::string("MAP:\x02\0\x04", 7)); },
       TLevelStartResult::BadTerrain},
      {"a terrain cut in half", [&](const TLevel& l) { cut(l.TerrainFile, 0.5); }, TLevelStartResult::BadTerrain},
      {"a scene of 7 bytes", [](const TLevel& l) { WriteText(l.SceneFile, std::string("VSD3\x2f\0\0", 7)); },
       TLevelStartResult::BadScene},
      {"a scene that lost its last item", [&](const TLevel& l) { Writer.CutSceneShort(l.Id); },
       TLevelStartResult::BadScene},
  };
  Join(2);
  const TLevel good = Level("Good", 4);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each case first starts the good level, leaving a running level with two tanks. It then
    // damages a freshly written Cove level.
    ASSERT_EQ(Start(good, 2), TLevelStartResult::Started);
    const std::vector<std::string> before = RootNames();
    const TLevel level = Level("Cove", 4);
    c.Damage(level);
    EXPECT_EQ(Start(level, 2), c.Result);
    // After a bad scene no tanks remain. A terrain failure leaves the last level's roots and tanks
    // as they were.
    if (c.Result == TLevelStartResult::BadScene) {
      EXPECT_TRUE(World.Tanks.empty());
      EXPECT_EQ(Players[0].Tank, nullptr);
    } else {
      EXPECT_EQ(RootNames(), before) << "a terrain that cannot be read leaves the last level as it was";
      EXPECT_EQ(World.Tanks.size(), 2u);
    }
    // The problem message names the scene file for a bad scene and the terrain file otherwise.
    EXPECT_NE(LevelStartProblem(c.Result, level)
                  .find(c.Result == TLevelStartResult::BadScene ? level.SceneFile : level.TerrainFile),
              std::string::npos)
        << "the message names the file";
  }
}

}  // namespace
