// The game application on the fake platform with a small data set written
// by the test: levels from the island generator and a start scene with the
// game's templates and the GUI items the test names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_set_fixture.h"
#include "engine/gui/gui.h"
#include "game/app/rc_app.h"
#include "game/game_world.h"
#include "game_start_scene.h"

inline constexpr const char* kTitle = "Raze a Cove Screensaver";

class RCAppTest : public testing::Test {
 protected:
  // Moves the working directory into the temporary data folder, so relative paths the tests use,
  // such as "levels/Cove.vsd" or "rcssaver/rcssaver.ini", land there. Writer can be built from
  // Data.Path() because Data is declared before Writer, and members are built in declaration
  // order.
  explicit RCAppTest(const std::vector<std::pair<std::string, std::string>>& GUIItems = {})
      : Before_(std::filesystem::current_path()), Writer(Data.Path()) {
    Writer.WriteEngineFiles();
    std::filesystem::current_path(Data.Path());
    std::vector<std::pair<std::string, std::string>> items = {
        {"TZoomingMessage", "AdvText"}, {"TLabel", "WindLabel"}, {"TMessagesList", "GameMessages"}};
    // The three items the game always needs come first, and the items a derived fixture asks for
    // are appended after them.
    items.insert(items.end(), GUIItems.begin(), GUIItems.end());
    WriteGameStartScene("rcssaver.vsd",
                        {{"MessageTexts", "%% is out of ammo\\&%% destroyed by %%\\&%% wins"},
                         {"AINamesMedium", "Ada\\&Bo"}, {"InfoVersion", "Version %%"},
                         {"CreditsVersion", "Credits %%"}},
                        items);
    // The tests write their settings as rcssaver/rcssaver.ini inside this same folder.
    System.Environment["XDG_CONFIG_HOME"] = Data.Path().string();
    System.FoldersWritable = false;
  }
  // The application is destroyed before the starter it holds a raw pointer to. The working
  // directory is restored before Data removes the folder it points into.
  ~RCAppTest() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  // Start may be called several times in one test. The old application goes first because it still
  // points at the starter that is replaced next. The program path is put in front as argument
  // zero, and graphics always come from the fake system.
  void Start(std::vector<std::string> arguments) {
    App.reset();
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [](TWindowHandle) { return std::make_unique<TFakeGraphicsSystem>(); };
    App = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine, platform);
    App->Create();
  }

  void Press(uint8_t key) { PressKey(System, *App, key); }

  int32_t Tanks() const { return int32_t(App->GameWorld()->Tanks.size()); }

  TTempFolder Data;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TRCApp> App;

 private:
  std::filesystem::path Before_;

 protected:
  TDataSetWriter Writer;
};
