// Shared by the application tests: text files in a temporary folder, and a
// saver (starter and application) on the fake window system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basics/json.h"
#include "basics/temp_folder.h"
#include "engine/app/app.h"
#include "engine/app/win32_app.h"
#include "game/app/game_settings.h"
#include "platform/fake/fake_window_system.h"
#include "saver/command_line.h"
#include "saver/screen_saver_starter.h"

inline std::string ReadText(const std::string& fileName) {
  std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  return std::string(bytes.begin(), bytes.end());
}

inline void WriteText(const std::string& fileName, const std::string& text) {
  WriteFileBytes(fileName, std::vector<uint8_t>(text.begin(), text.end()));
}

// The number of the object's member of that name; -1 when there is none.
inline double JsonNumber(const TJsonValue& object, std::string_view name) {
  const TJsonValue* value = object.Find(name);
  return value != nullptr && value->IsNumber() ? value->Number() : -1;
}

// A key or button pressed for one frame of the application and released for the next.
inline void PressKey(TFakeWindowSystem& system, TApp& app, uint8_t key) {
  system.SetKey(key, true);
  app.Step();
  system.SetKey(key, false);
  app.Step();
}

// The windowed application level with the game's settings and nothing drawn.
class TShellApp : public TWin32App {
 public:
  using TWin32App::TWin32App;

  // Without a window there is nothing to run in: the set-up fails.
  void Create() override {
    TWin32App::Create();
    if (Starter->Handle == 0) Starter->Terminated = true;
  }
  void RegisterDefaults() override {
    TWin32App::RegisterDefaults();
    RegisterGameApplicationSettings(*Config, Settings, GameSettings);
  }

  TGameSettings GameSettings;
};

// A starter and the shell application on a fake window system. The installation
// folder counts as read-only, so the settings go to Home/rcssaver/rcssaver.ini.
struct TFakeSaver {
  explicit TFakeSaver(std::vector<std::string> arguments, bool start = true) {
    System.Environment["XDG_CONFIG_HOME"] = Home.Path().string();
    System.FoldersWritable = false;
    System.ForeignWindows[77] = TRect{100, 50, 252, 162};
    if (start) Start(std::move(arguments));
  }

  void Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    Starter = std::make_unique<TScreenSaverStarter>(System, "Raze a Cove Screensaver",
                                                    AppWindowProc,
                                                    ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    App = std::make_unique<TShellApp>("Raze a Cove Screensaver", Starter.get(), Starter->CommandLine);
    App->Create();
  }

  // Destroys the application (which writes the settings) and then the starter.
  void Stop() {
    App.reset();
    Starter.reset();
  }

  // Runs frames until the saver stops, at most limit; returns the frames run.
  int StepUntilStopped(int limit) {
    int frames = 0;
    while (!Starter->Terminated && frames < limit) {
      App->Step();
      ++frames;
    }
    return frames;
  }

  std::string SettingsFile() const { return Home.File("rcssaver/rcssaver.ini"); }

  TTempFolder Home;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TShellApp> App;
};
