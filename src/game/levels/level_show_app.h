// TLevelShowApp: the program's application until the game application takes
// its place. On the engine application it loads the start scene, takes the
// game's templates from it, reads the levels and campaigns, and starts a level
// (the --level one, else a random one) the way the game starts its levels;
// computer tanks play it, and a new random level follows each game.
#pragma once

#include <array>
#include <memory>

#include "engine/app/vesk_app.h"
#include "game/levels/campaigns.h"
#include "game/levels/levels.h"
#include "game/levels/player.h"

class TGameWorld;
class TGUI;
class THCNMap;

class TLevelShowApp : public TVeskApp {
 public:
  static constexpr int32_t kMapWidth = 512, kMapDepth = 32, kMapCellSize = 256;
  static constexpr int32_t kLevelTries = 11;

  TLevelShowApp(const std::string& title, TAppStarter* starter, TEnginePlatform platform);
  ~TLevelShowApp() override;

  // The engine's set-up, the start scene, the templates, levels and campaigns, the
  // height map and the first level. Ends with the starter's Terminated set when
  // one of them is missing.
  void Create() override;
  // The game's player settings in place of the engine's.
  void RegisterPlayerDefaults() override;
  // Turns, explosions (a camera shake) and game over (the next level).
  void ProcessWorldEvents(TCommandQueue& queue) override;
  // The engine's commands; then, unless in preview, a key other than a view key ends the saver.
  void ProcessCommands() override;
  // The engine's step; then the frame-rate label, every half second.
  void Step() override;
  // The engine's bindings and F2, which shows or hides the frame-rate label.
  void BindControls() override;

  TGameWorld* GameWorld() const;
  // Starts the level with computer players on every place the game allows;
  // false when its scene is missing (the program then ends).
  bool ShowLevel(int32_t index);

  TLevels Levels;
  TCampaigns Campaigns;
  std::array<TPlayer, kPlayerSlots> Players;
  int32_t PlayerCount = 0;
  std::unique_ptr<THCNMap> HeightMap;
  TGUI* GUIRoot = nullptr;    // the start scene's "GUI", drawn over every level
  uint32_t FPSTime = 0;       // FrameTime of the last frame-rate label update

 private:
  // A random level of the first half of the list, tried up to kLevelTries times.
  void ShowRandomLevel();
};
