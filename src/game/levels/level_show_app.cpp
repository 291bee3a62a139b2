// The level-showing application.
#include "game/levels/level_show_app.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "basics/file_stream.h"
#include "basics/run_counters.h"
#include "engine/actors/item_ref.h"
#include "engine/app/app_starter.h"
#include "engine/app/default_settings.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_item.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/input/controller.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"
#include "engine/render/dx8_renderer.h"
#include "engine/terrain/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_commands.h"
#include "game/game_world.h"
#include "game/levels/game_setup.h"
#include "game/levels/level_start.h"
#include "game/tank.h"

namespace {

// Scales RandomUnit() into the random seed ShowLevel gives the game world.
constexpr uint32_t kSeedLimit = 0xFFFFFF;
// The camera distance at level start; the orbit keeps it as a logarithm, like the zoom limits set
// in Create.
constexpr float kViewDistance = 28000;
constexpr float kViewPitch = -0.2f;
constexpr const char* kFpsLabel = "FpsLabel";
// The label is rewritten only once more than this has passed since FPSTime.
constexpr uint32_t kFpsInterval = 500;  // ms

// The keys that steer the view: in a saver, ProcessCommands lets them through instead of ending
// the program. Letters are matched by their upper-case character codes.
bool IsViewKey(int32_t key) {
  const int32_t keys[] = {'Q', 'W', 'E', 'A', 'S', 'D', 'Z', 'C', kKeys.Home, kKeys.Up,
                          kKeys.PageUp, kKeys.Left, kKeys.Right, kKeys.End, kKeys.Down, kKeys.PageDown};
  for (int32_t view : keys)
    if (key == view) return true;
  return false;
}

// The level of that identifier, else of that number (from 1); -1 for none.
int32_t LevelOf(const TLevels& levels, const std::string& idOrNumber) {
  // An identifier match wins, so a level whose identifier is "3" is found before the third level.
  const int32_t found = FindLevel(levels, idOrNumber);
  if (found >= 0) return found;
  int32_t number = 0;
  const char* end = idOrNumber.data() + idOrNumber.size();
  const auto [stop, error] = std::from_chars(idOrNumber.data(), end, number);
  // The whole string must be digits: "2a" and " 2" fail, as does a number too large for int32_t.
  // Example: "2" with five levels gives index 1.
  const bool whole = error == std::errc() && stop == end;
  return whole && number >= 1 && number <= int32_t(levels.size()) ? number - 1 : -1;
}

std::string PlayerName(const TConfig& config, int32_t slot) {
  TOption option;
  // The settings key for slot 0 is "Player01Name", for slot 1 "Player02Name".
  config.GetOption("Player0" + std::to_string(slot + 1) + "Name", option);
  return option.Value;
}

}  // namespace

TLevelShowApp::TLevelShowApp(const std::string& title, TAppStarter* starter, TEnginePlatform platform)
    : TGUIVeskApp(
          title, starter,
          [](TDStream* stream, TWorld::TClock clock) {
            return std::make_unique<TGameWorld>(stream, std::span<const TItemClass* const>{},
                                                std::span<const TResourceClass* const>{}, std::move(clock));
          },
          std::move(platform)) {
  CameraKeys = true;
}

// The world goes first: its landscape shows the height map.
TLevelShowApp::~TLevelShowApp() {
  Audio.reset();
  World.reset();
}

TGameWorld* TLevelShowApp::GameWorld() const { return GameWorldOf(World.get()); }

void TLevelShowApp::RegisterPlayerDefaults() { RegisterGamePlayerSettings(*Config); }

void TLevelShowApp::Create() {
  TGUIVeskApp::Create();
  if (Starter->Terminated) return;
  // Set here so that every early return below leaves the program ending; only a level that shows
  // clears it at the end.
  Starter->Terminated = true;
  NoMainMenu = Options.Mode != TSaverMode::Window;
  if (!Options.Scene.empty()) {
    // An effect or any other scene on its own: no level, no game.
    if (!ShowScene(Options.Scene)) std::cerr << Name << ": the scene " << Options.Scene << " could not be read whole\n";
    // A scene on its own keeps the program running as long as anything of it is in the world.
    Starter->Terminated = World->RootCount() == 0;
    return;
  }
  // The GUI of the start scene stays over every level; -fps shows the frame rate from the start.
  if (Options.ShowFps) ShowItem(kFpsLabel);
  FPSTime = FrameTime;
  TGameWorld& game = *GameWorld();
  if (!PrepareGameWorld(game)) std::cerr << Name << ": the scene lacks one of the game's weapons\n";
  GUIInput = true;
  if (!ReadLevels(Levels)) {
    std::cerr << Name << ": the level files in " << kLevelFolder << " are missing or damaged\n";
    return;
  }
  // Its status is not checked: ReadCampaigns reports a damaged file itself and leaves the list
  // empty.
  ReadCampaigns(Campaigns);

  try {
    TFileDStream sounds(SoundListFile, kOpenRead, kDefaultAccess);
    Audio->LoadSounds(sounds);
  } catch (const EInOutError&) {
    // Without a sound list the game is silent.
  }
  SettingsToWidgets();
  ApplySettings();
  game.Audio = Audio.get();

  // One height map serves every level: StartLevel loads each level's terrain into it, and the
  // start scene's landscape shows it at once.
  HeightMap = std::make_unique<THCNMap>(kMapWidth, kMapDepth, kMapCellSize);
  if (World->Landscape) World->Landscape->SetMap(HeightMap.get());
  // The zoom limits in logarithmic form, as Orbit.LogDistance is kept.
  MinLogDistance = std::log(5000.0f);
  MaxLogDistance = std::log(50000.0f);
  CameraMode = 4;
  // Computer players aim on their own: the mouse may always turn and zoom the view.
  MouseCameraAlways = true;

  if (Options.Level.empty()) {
    ShowRandomLevel();
  } else {
    const int32_t level = LevelOf(Levels, Options.Level);
    if (level < 0) {
      std::cerr << Name << ": there is no level " << Options.Level << "; the levels are:";
      for (const TLevel& known : Levels) std::cerr << ' ' << known.Id;
      std::cerr << '\n';
      return;
    }
    // ShowLevel is false for any start other than a full one, so the program ends then too.
    if (!ShowLevel(level)) return;
  }
  if (!Options.Screen.empty()) OpenScreen(Options.Screen);
  Starter->Terminated = false;
}

void TLevelShowApp::ShowRandomLevel() {
  // Example: ten levels give half 4 and RandomBelow(5); one or two levels give half 0. Each try
  // draws anew, so a failed level can come up again, and after kLevelTries failures nothing more
  // is tried.
  const int32_t half = std::max(0, int32_t(Levels.size()) / 2 - 1);
  for (int32_t tries = 0; tries < kLevelTries; ++tries)
    if (ShowLevel(RandomBelow(half + 1))) return;
}

bool TLevelShowApp::ShowLevel(int32_t index) {
  const TLevel& level = Levels[size_t(index)];
  TGameWorld& game = *GameWorld();
  // The level's MaxPlayers, clamped to the slots there are, sets how many computer tanks take
  // part; every other slot is switched off.
  PlayerCount = std::clamp(level.MaxPlayers, 0, kPlayerSlots);
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    TPlayer& player = Players[size_t(slot)];
    player = TPlayer{};
    player.Name = PlayerName(*Config, slot);
    player.Kind = slot < PlayerCount ? tank_controller::Medium : player_kind::Off;
  }
  game.SetRandomSeed(0, uint32_t(RandomUnit() * kSeedLimit), 1);
  // The GUI root, when there is one, is kept over the level's scene load; without it the span is
  // empty.
  TItem* const kept[] = {GUIRoot};
  const TLevelStartResult result =
      StartLevel(game, *HeightMap, level, Players, PlayerCount, std::span<TItem* const>(kept, GUIRoot ? 1 : 0));
  // The level's scene has new mesh managers: the GUI's carrier items are made anew.
  if (GUIRoot && GUIRoot->Screen) GUIRoot->Screen->ClearPools();
  // Only a missing scene stops here; other failed starts still begin a game and place the camera
  // but return false.
  if (result == TLevelStartResult::MissingScene) {
    std::cerr << Name << ": the scene " << level.SceneFile << " of level " << level.Id << " is missing\n";
    return false;
  }
  for (TPlayer& player : Players)
    if (player.Tank) player.Tank->Controller = player.Kind;
  game.NewGame();
  World->Paused = false;
  // Over the middle of the island, low enough for the level's sky to be in view.
  Orbit = TOrbit{};
  // The orbit centre's height is the map height at the map's origin.
  Orbit.Y = float(HeightMap->GetHeight(0, 0));
  Orbit.LogDistance = std::log(kViewDistance);
  Orbit.Pitch = kViewPitch;
  UpdateCamera();
  return result == TLevelStartResult::Started;
}

void TLevelShowApp::ProcessWorldEvents(TCommandQueue& queue) {
  TGameWorld& game = *GameWorld();
  // Remembered rather than acted on at once: the next level starts only after the base class has
  // seen the whole queue.
  bool gameOver = false;
  for (int32_t i = 0; i < queue.Count(); ++i) {
    const TCommand& command = queue[i];
    switch (command.Code) {
      case game_command::TurnOver:
        game.NextTurn();
        break;
      case game_command::Points:
        World->TempStore.DeleteData(command.Args[0]);
        break;
      case game_command::OutOfAmmo:
      case game_command::Winner:
        item_ref::Take(*World, command.Args[0]);
        break;
      case game_command::TankDestroyed:
        item_ref::Take(*World, command.Args[0]);
        item_ref::Take(*World, command.Args[1]);
        break;
      case game_command::ExplosionStarted:
        ++RunCounters.Explosions;
        Shake(20, command.Single(0));
        break;
      case game_command::GameOver:
        item_ref::Take(*World, command.Args[0]);
        gameOver = true;
        break;
      default:
        break;
    }
  }
  TGUIVeskApp::ProcessWorldEvents(queue);
  if (gameOver && Options.Scene.empty()) ShowRandomLevel();  // --scene shows no levels
}

void TLevelShowApp::ProcessCommands() {
  TGUIVeskApp::ProcessCommands();
  // An ordinary window ends by closing it: its keys belong to the GUI and the view.
  if (InPreview() || Options.Mode == TSaverMode::Window) return;
  for (int32_t i = 0; i < Commands->Count(); ++i) {
    const TCommand& command = (*Commands)[i];
    // Mouse buttons steer the camera here; the starter's rules end the saver on them.
    const int32_t key = command.Args[0];
    // Mouse buttons are told apart by the low byte of the key code.
    if (command.Code == kEventKeyDown && !TKeyCodes::IsMouseButton(uint8_t(key)) && !IsViewKey(key)) {
      Starter->Terminated = true;
      return;
    }
  }
}

void TLevelShowApp::SetState(uint32_t state) {
  // Outside an ordinary window a request for the main menu becomes play.
  TGUIVeskApp::SetState(NoMainMenu && state == gui_state::MainMenu ? gui_state::Play : state);
}

void TLevelShowApp::OnClick(TGUIItem* item) {
  TGUIVeskApp::OnClick(item);
  // Levels must not be empty, since ShowRandomLevel indexes the list.
  if (item && item->Name == "NewGame" && !Levels.empty()) ShowRandomLevel();
}

void TLevelShowApp::Step() {
  TGUIVeskApp::Step();
  if (Starter->Terminated || !World || !Renderer()) return;
  if (FrameTime - FPSTime <= kFpsInterval) return;
  // Frames times 1000 over the elapsed milliseconds gives frames per second, rounded by adding
  // 0.5. Example: 31 frames over 510 ms give 31000 / 510, about 60.8, shown as "FPS:  61".
  const uint32_t frames = uint32_t(Renderer()->FramesSince()) * 1000;
  auto* label = dynamic_cast<TLabel*>(GUIRoot ? GUIRoot->FindChild(kFpsLabel, true) : nullptr);
  if (label) {
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %3u", uint32_t(double(frames) / double(FrameTime - FPSTime) + 0.5));
    label->SetText(text);
  }
  // Moved on even when there is no label, so the next update waits another full interval.
  FPSTime = FrameTime;
}
