// The game application's set-up and frame.
#include "game/app/rc_app.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "basics/file_stream.h"
#include "basics/text.h"
#include "engine/app/app_starter.h"
#include "engine/app/engine_commands.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/gui/zooming_message.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/render/dx8_renderer.h"
#include "engine/terrain/landscape.h"
#include "game/app/game_hud.h"
#include "game/app/game_settings.h"
#include "game/game_world.h"
#include "game/levels/game_setup.h"
#include "game/tank.h"

namespace {

constexpr const char* kFpsLabel = "FpsLabel";
constexpr const char* kVersion = RC_VERSION;  // the project's version, from the build
constexpr const char* kTextSeparator = "\\&";

std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> pieces;
  SplitString(text, kTextSeparator, pieces, false);
  return pieces;
}

// Links open only as web or mail addresses, never as a program or a file.
bool IsOpenableLink(const std::string& target) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (target.size() > std::char_traits<char>::length(scheme) && target.rfind(scheme, 0) == 0) return true;
  return false;
}

// The level of that identifier, else of that number (from 1); -1 for none.
int32_t FindLevelByName(const TLevels& levels, const std::string& idOrNumber) {
  const int32_t found = FindLevel(levels, idOrNumber);
  if (found >= 0) return found;
  int32_t number = 0;
  const char* end = idOrNumber.data() + idOrNumber.size();
  const auto [stop, error] = std::from_chars(idOrNumber.data(), end, number);
  const bool whole = error == std::errc() && stop == end;
  if (!whole || number < 1 || number > int32_t(levels.size()) || !levels[size_t(number - 1)].Filled) return -1;
  return number - 1;
}

}  // namespace

TRCApp::TRCApp(const std::string& title, TAppStarter* starter, const TRunOptions& options,
               const TGameOptions& gameOptions, TEnginePlatform platform)
    : TGUIVeskApp(
          title, starter, options,
          [](TDStream* stream, TWorld::TClock clock) {
            return std::make_unique<TGameWorld>(stream, std::span<const TItemClass* const>{},
                                                std::span<const TResourceClass* const>{}, std::move(clock));
          },
          std::move(platform), TFrameHooks{[this] {
                                              if (DirectorOn) DirectCamera();
                                            },
                                            [this] { TickGame(); }, [this] { FrameGame(); }}),
      GameOptions(gameOptions) {
  CameraKeys = true;
  // A person playing aims with the arrow keys; the letter keys move the view.
  ArrowCameraKeys = !gameOptions.Play;
}

// The world goes first: its landscape shows the height map, its tanks are the players'.
TRCApp::~TRCApp() {
  Hud.reset();
  for (TPlayer& player : Players) player.Tank = nullptr;
  Audio.reset();
  World.reset();
}

TGameWorld* TRCApp::GameWorld() const { return GameWorldOf(World.get()); }

void TRCApp::ApplySettings() {
  TGUIVeskApp::ApplySettings();
  // Only "Yes" plays computer turns fast: the default "On" is none of the choices.
  if (TGameWorld* game = GameWorld()) game->FastAI = GameSettings.FastAI.Index() == kFastAIYes;
  // The director unless the setting asks for the classic camera.
  DirectorOn = GameSettings.Camera.Index() != kClassicCamera;
  if (!DirectorOn) {
    DirectorSteering_ = false;
    EndSlowMotion();
  }
}

void TRCApp::RegisterPlayerDefaults() {
  GameSettings.RegisterPlayers(*Config);
  GameSettings.RegisterLinks(*Config);
}

void TRCApp::LoadConfig() {
  TGUIVeskApp::LoadConfig();
  for (TTextSetting& name : GameSettings.PlayerNames)
    if (const std::string cut = CleanName(name.Value(), kPlayerNameLength); cut != name.Value()) name.Set(cut);
}

void TRCApp::OpenLink(const std::string& name) {
  const TTextSetting* link = GameSettings.Link(name);
  if (link && IsOpenableLink(link->Value())) System().OpenLink(link->Value());
}

void TRCApp::Create() {
  TGUIVeskApp::Create();
  if (Starter->Terminated) return;
  Starter->Terminated = true;
  // In an ordinary window the menu opens over the demo; a saver has none.
  NoMainMenu = Options.Mode != TSaverMode::Window;
  // A person plays: menus, the shop, human players, no demo.
  if (GameOptions.Play) DemoMode = NoMainMenu = AutoShop = RandomCampaignStart = false;
  if (!Options.Scene.empty()) {
    // An effect or any other scene on its own: no level, no game.
    if (!ShowScene(Options.Scene)) std::cerr << Name << ": the scene " << Options.Scene << " could not be read whole\n";
    Starter->Terminated = World->RootCount() == 0;
    return;
  }
  if (!CreateGame()) return;
  if (!Options.Screen.empty()) {
    const uint32_t screen = StateOfScreen(Options.Screen);
    if (screen != gui_state::Play)
      SetState(screen);
    else
      OpenScreen(Options.Screen);
  }
  if (GameOptions.Play && GameOptions.FullScreen) Commands->Post(engine_command::ToggleFullScreen, 0, 0, 0);
  FPSTime = FrameTime;
  AdvertTime = FrameTime - (kAdvertPeriod - kFirstAdvert);
  Starter->Terminated = false;
}

bool TRCApp::CreateGame() {
  TGameWorld& game = *GameWorld();
  const bool weapons = PrepareGameWorld(game);
  if (InPreview())
    for (const char* name : {"WindLabel", "PlayerLabel", "ScoreLabel"}) HideItem(name);
  GUIInput = true;
  Pointer = World->FindItem("Pointer", true);
  // A bad level file has been reported and is left out; the others are played.
  if (!ReadLevels(Levels) && std::none_of(Levels.begin(), Levels.end(), [](const TLevel& l) { return l.Filled; })) {
    std::cerr << Name << ": the level files in " << kLevelFolder << " are missing or damaged\n";
    return false;
  }
  FailedLevels_.assign(Levels.size(), false);
  LoadCampaigns();
  MinLogDistance = std::log(5000.0f);
  MaxLogDistance = std::log(50000.0f);
  CameraMode = 4;
  if (!weapons) {
    std::cerr << Name << ": the scene lacks one of the game's weapons\n";
    return false;
  }
  Orbit.LogDistance = std::log(24000.0f);
  try {
    TFileDStream sounds(SoundListFile, kOpenRead, kDefaultAccess);
    Audio->LoadSounds(sounds);
  } catch (const EInOutError&) {
    // Without a sound list the game is silent.
  }
  game.Audio = Audio.get();
  // The version comes from here only: the About box and the main menu's credits.
  for (const char* name : {"InfoVersion", "CreditsVersion"})
    if (auto* label = dynamic_cast<TLabel*>(FindGUIItem(name))) label->SetText(FillTemplate(label->Text, {kVersion}));
  ReadGameTexts();
  if (GUIRoot) Hud = std::make_unique<TGameHud>(*this, *GUIRoot, Players);
  FillCampaignList();
  SelectRandomCampaign();
  AdvertMessage = dynamic_cast<TZoomingMessage*>(FindGUIItem("AdvText"));
  SettingsToWidgets();
  ApplySettings();
  CameraButtonSpeed = GameSettings.CameraControlSpeed.Value();
  FindCameraButtons();
  // The mouse ends a saver: its camera buttons are for an ordinary window.
  if (Hud) Hud->ShowCameraButtons(CameraButtonSpeed != 0 && Options.Mode == TSaverMode::Window);
  // The credits' link leads nowhere until the "Home" setting holds an address.
  if (!IsOpenableLink(GameSettings.Home.Value())) HideItem("HomeLink");
  // -fps shows the frame rate from the start.
  if (Options.ShowFps) ShowItem(kFpsLabel);

  HeightMap = std::make_unique<THCNMap>(kMapWidth, kMapDepth, kMapCellSize);
  if (TLandscape* landscape = WorldLandscape(*World)) landscape->SetMap(HeightMap.get());
  if (!GameOptions.Level.empty()) {
    const int32_t level = FindLevelByName(Levels, GameOptions.Level);
    if (level < 0) {
      std::cerr << Name << ": there is no level " << GameOptions.Level << "; the levels are:";
      for (const TLevel& known : Levels)
        if (known.Filled) std::cerr << ' ' << known.Id;
      std::cerr << '\n';
      return false;
    }
    // The first game plays that level alone; the games after it as usual.
    SetupPlayerSlots();
    CurrentCampaign = TCampaign{"", {Levels[size_t(level)].Id}};
    PlayerCount = std::clamp(Levels[size_t(level)].MaxPlayers, kMinPlayers, kPlayerSlots);
    game.SetRandomSeed(0, uint32_t(RandomBelow(kSeedLimit)), 1);
    NewGame();
  } else if (DemoMode) {
    SetupPlayerSlots();
    StartCampaign();
  } else {
    // A person starts the games from the main menu, over a random island.
    SetupPlayerSlots();
    if (!StartRandomLevel()) StartPlayableLevel(-1);
    if (!NoPlayableLevel_) SetState(gui_state::MainMenu);
  }
  if (!World->FindItem("WindLabel", true)) SetState(rc_state::VersionError);
  return !NoPlayableLevel_;
}

void TRCApp::ReadGameTexts() {
  const char* aiLists[] = {"AINamesEasy", "AINamesMedium", "AINamesHard"};
  std::string text;
  for (size_t i = 0; i < 3; ++i) {
    GetItemText(aiLists[i], text);
    AINames[i] = SplitText(text);
  }
  GetItemText("MessageTexts", text);
  MessageTexts = SplitText(text);
}

void TRCApp::OnClick(TGUIItem* item) {
  GUIClicked_ = true;
  TGUIVeskApp::OnClick(item);
  if (!item || OnGameClick(*item)) return;
  if (Hud) Hud->OnClick(*item);
}

void TRCApp::TickGame() {
  MoveCameraByButtons();
  if (Hud) Hud->Tick();
}

void TRCApp::FrameGame() {
  // Differences of the millisecond clock stay right across its wrap.
  if (!InPreview() && AdvertMessage && uint32_t(FrameTime - AdvertTime) > kAdvertPeriod) {
    AdvertMessage->StartFade();
    AdvertMessage->StartZoom();
    AdvertMessage->Show();
    AdvertTime = FrameTime;
  }
  if (uint32_t(FrameTime - FPSTime) > kFpsPeriod) ShowFrameRate();
  if (Hud && GUIState == gui_state::Play) Hud->Frame();
  MeasureView();
}

void TRCApp::ShowFrameRate() {
  if (!Renderer()) return;
  const uint64_t frames = uint64_t(std::max(0, Renderer()->FramesSince())) * 1000;
  const uint32_t elapsed = FrameTime - FPSTime;
  FPSTime = FrameTime;
  auto* label = dynamic_cast<TLabel*>(FindGUIItem(kFpsLabel));
  if (!label || elapsed == 0) return;
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %3u", unsigned(double(frames) / double(elapsed) + 0.5));
  if (label->Text != text) label->SetText(text);
}
