// The level-showing application on the fake platform: the --level choice and
// the key rule that ends the saver.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_set_fixture.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_items.h"
#include "engine/input/key_codes.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/levels/level_show_app.h"

namespace {

class LevelShowAppTest : public testing::Test {
 protected:
  LevelShowAppTest() : Before_(std::filesystem::current_path()) {
    TDataSetWriter writer(Data.Path());
    writer.WriteEngineFiles();
    writer.WriteLevel(1, "Cove", 3, 4);
    std::filesystem::current_path(Data.Path());
  }
  ~LevelShowAppTest() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  void Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    Starter = std::make_unique<TScreenSaverStarter>(System, "Raze a Cove Screensaver", AppWindowProc,
                                                    ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [](TWindowHandle) { return std::make_unique<TFakeGraphicsSystem>(); };
    App = std::make_unique<TLevelShowApp>("Raze a Cove Screensaver", Starter.get(), platform);
    App->Create();
  }

  TTempFolder Data;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TLevelShowApp> App;

 private:
  std::filesystem::path Before_;
};

TEST_F(LevelShowAppTest, ShowsTheLevelAskedForAndRefusesAnUnknownOne) {
  testing::internal::CaptureStderr();
  Start({"--windowed", "--level", "Nowhere"});
  EXPECT_TRUE(Starter->Terminated);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("there is no level Nowhere; the levels are: Cove"),
            std::string::npos);
  App.reset();

  Start({"--windowed", "--level", "2", "--fixed-step"});
  EXPECT_TRUE(Starter->Terminated) << "there is one level";
  App.reset();

  Start({"--windowed", "--level", "1", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated) << "the level of that number";
  App.reset();

  Start({"--windowed", "--level", "Cove", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_NE(App->World->Landscape, nullptr);
  EXPECT_EQ(App->World->Landscape->Map, App->HeightMap.get());
  EXPECT_FALSE(App->World->Paused) << "the game runs";
  for (int i = 0; i < 10; ++i) App->Step();
  EXPECT_FALSE(Starter->Terminated);
}

TEST_F(LevelShowAppTest, AKeyOtherThanTheViewKeysEndsTheSaver) {
  Start({"/s", "--level", "Cove"});
  ASSERT_FALSE(Starter->Terminated);
  for (uint8_t key : {uint8_t('Q'), kKeys.PageDown, kKeys.MouseRight}) {
    System.SetKey(key, true);
    App->Step();
    System.SetKey(key, false);
    App->Step();
  }
  EXPECT_FALSE(Starter->Terminated) << "view keys and mouse buttons keep it running";
  System.SetKey(kKeys.Escape, true);
  App->Step();
  EXPECT_TRUE(Starter->Terminated);
}

TEST_F(LevelShowAppTest, FpsShowsTheFrameRateLabelAndF2TogglesItInAWindow) {
  // A start scene whose GUI holds a hidden frame-rate label (no font: only its text is checked).
  {
    TFakeWindowSystem clock;
    TDX8Renderer renderer(nullptr, nullptr, std::make_unique<TFakeGraphicsSystem>(), clock);
    TWorld world(nullptr);
    world.Renderer = &renderer;
    auto gui = world.CreateItem("TGUI", "GUI");
    auto label = world.CreateItem("TLabel", "FpsLabel");
    label->Hide();
    gui->AddChild(std::move(label));
    world.AddItem(std::move(gui));
    ASSERT_EQ(SaveSceneFile(world, "rcssaver.vsd"), 0);
    world.ClearWorld();
  }
  Start({"--windowed", "--level", "Cove", "--fixed-step", "-fps"});
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_NE(App->GUIRoot, nullptr);
  auto* label = dynamic_cast<TLabel*>(App->GUIRoot->FindChild("FpsLabel", true));
  ASSERT_NE(label, nullptr);
  for (int i = 0; i < 40; ++i) App->Step();
  EXPECT_TRUE(label->Flags & item_flag::Visible);
  EXPECT_EQ(label->Text.rfind("FPS: ", 0), 0u) << label->Text;
  EXPECT_EQ(App->World->FindItem("GUI", false), App->GUIRoot) << "the GUI stays over the level";
  System.SetKey(kKeys.F2, true);
  App->Step();
  System.SetKey(kKeys.F2, false);
  App->Step();
  App->Step();
  EXPECT_FALSE(Starter->Terminated) << "F2 does not end a window";
  EXPECT_FALSE(label->Flags & item_flag::Visible);
}

}  // namespace
