// rctool scene and vml: a scene dumped as JSON and built back is the same
// scene, names resolved through the material list beside it; damaged input
// is refused in one line.
#include <gtest/gtest.h>

#include "basics/temp_folder.h"
#include "engine/world/material_list.h"
#include "engine/world/scene_file.h"
#include "tools/run_tool.h"
#include "world/world_fixture.h"

namespace {

// Builds a small scene once per test: a Stone material, fog 300 to 5000, gravity, a sun, and a
// rock with a sphere, a position and a child. It saves the scene under game/levels and the
// material list in game, where the tool is expected to find it.
class RctoolScene : public ::testing::Test {
 protected:
  RctoolScene() : World(nullptr) {
    World.Renderer = &Renderer;
    World.Initialize();
    auto stone = std::make_unique<TMaterial>("Stone", &Renderer);
    // Setting stage 1 gives Stone a second stage, which the list prints as "stage 1".
    stone->SetStage(1, kDefaultMaterialStage);
    Renderer.AddMaterial(std::move(stone));

    Renderer.FogStart = 300;
    Renderer.FogEnd = 5000;
    World.Gravity = {0, -0.25f, 0};
    TLight sun{};
    MakeLight(lkDirectional, {0, -1, 1}, sun, 1, 0.9f, 0.8f, 0);
    World.AddLight(sun);
    TItem* rock = World.AddItem(NewItem<TItem>("Rock", &World));
    rock->SetPassMaterialName(0, "Stone");
    rock->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 1, 0}, {2, 2, 2}));
    rock->SetPosition({12.5f, 0, -3});
    rock->AddChild(NewItem<TItem>("Moss", &World))->Order = 4;
    std::filesystem::create_directories(Folder.Path() / "game" / "levels");
    EXPECT_EQ(SaveSceneFile(World, File("levels/island.vsd")), 0);
    EXPECT_EQ(SaveMaterialsFile(World, File("island.vml")), 0);  // found in the folder above the scene
  }

  // Runs the tool with the temporary folder as its working folder and returns the exit code with
  // the captured standard output and error text.
  TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(Folder.Path().string(), arguments); }
  // Inside the game folder, so that looking beside and above never leaves the test's folder.
  std::string File(const std::string& name) const { return Folder.File("game/" + name); }

  TTempFolder Folder;
  TRecordingRenderer Renderer;
  TWorld World;
};

TEST_F(RctoolScene, DumpThenBuildGivesTheSameScene) {
  // A dump prints the scene as JSON text; the checks pick out the pass material, the child and the
  // fog start.
  const TToolRun dump = Run({"scene", "dump", File("levels/island.vsd")});
  ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
  EXPECT_NE(dump.Out.find("\"material\": \"Stone\""), std::string::npos) << dump.Out;
  EXPECT_NE(dump.Out.find("\"name\": \"Moss\""), std::string::npos);
  EXPECT_NE(dump.Out.find("\"start\": 300"), std::string::npos);
  EXPECT_NE(dump.Err.find("no resource database"), std::string::npos);  // names would come out empty

  const std::string json = File("levels/island.json");
  WriteFileBytes(json, std::vector<uint8_t>(dump.Out.begin(), dump.Out.end()));
  // The dumped text is built back into a scene file, and that file dumped again must read exactly
  // as the first dump.
  const TToolRun build = Run({"scene", "build", json, File("levels/rebuilt.vsd")});
  ASSERT_EQ(build.ExitCode, 0) << build.Err;
  const TToolRun again = Run({"scene", "dump", File("levels/rebuilt.vsd")});
  ASSERT_EQ(again.ExitCode, 0) << again.Err;
  EXPECT_EQ(again.Out, dump.Out);

  // The built file is the scene as the engine itself saves it after loading.
  ASSERT_EQ(LoadSceneFile(World, File("levels/island.vsd")), 0);
  ASSERT_EQ(SaveSceneFile(World, File("levels/resaved.vsd")), 0);
  EXPECT_EQ(ReadFileBytes(File("levels/rebuilt.vsd")), ReadFileBytes(File("levels/resaved.vsd")));
}

TEST_F(RctoolScene, ListsTheMaterialsWithTheirStages) {
  const TToolRun list = Run({"vml", "list", File("island.vml")});
  ASSERT_EQ(list.ExitCode, 0) << list.Err;
  // Materials are listed by index: 0 is Default and 2 is Stone, with the material the world's
  // Initialize adds in between.
  EXPECT_NE(list.Out.find("   0  Default "), std::string::npos) << list.Out;
  EXPECT_NE(list.Out.find("   2  Stone "), std::string::npos);
  EXPECT_NE(list.Out.find("stage 1  texture -  colour op 4 (0, 2)"), std::string::npos);
}

TEST_F(RctoolScene, RefusesDamagedInputInOneLine) {
  std::vector<uint8_t> scene = ReadFileBytes(File("levels/island.vsd"));
  // Cutting ten bytes off the end leaves one item record unreadable.
  scene.resize(scene.size() - 10);
  WriteFileBytes(File("cut.vsd"), scene);
  WriteFileBytes(File("bad.json"), {'{', '\n', '"', 'a', '"', '}'});
  const std::string unknown = R"({"items": [{"class": "TItem", "properties": {"Colour": 1}}]})";
  WriteFileBytes(File("unknown.json"), std::vector<uint8_t>(unknown.begin(), unknown.end()));
  WriteFileBytes(File("text.vml"), {'M', 'L', '0', '1'});

  struct TCase {
    std::vector<std::string> Command;
    const char* Error;
  };
  for (const TCase& c :
       {TCase{{"scene", "dump", File("cut.vsd")}, "damaged scene (item records that cannot be read: 1;"},
        TCase{{"scene", "dump", File("absent.vsd")}, "cannot read"},
        TCase{{"scene", "build", File("bad.json"), File("x.vsd")}, "line 2, column 4: expected ':'"},
        TCase{{"scene", "build", File("unknown.json"), File("x.vsd")},
              "scene.items[0].properties: TItem has no property \"Colour\""},
        TCase{{"vml", "list", File("text.vml")}, "not a material list"}}) {
    SCOPED_TRACE(c.Command[2]);
    const TToolRun run = Run(c.Command);
    EXPECT_EQ(run.ExitCode, 1);
    // The search starts before the final newline and so finds the one ending the previous line.
    // With a single line, rfind yields npos, and npos + 1 wraps to 0, taking the whole text.
    const std::string lastLine = run.Err.substr(run.Err.rfind('\n', run.Err.size() - 2) + 1);
    EXPECT_NE(lastLine.find(c.Error), std::string::npos) << run.Err;
  }
  // No failed build leaves an output file behind.
  EXPECT_FALSE(std::filesystem::exists(File("x.vsd")));
  // An unknown subcommand exits with 2, apart from the 1 given for refused input.
  EXPECT_EQ(Run({"scene", "convert"}).ExitCode, 2);
}

}  // namespace
