// TLevelShowApp: the program's application until the game application takes
// its place. On the GUI application it takes the game's templates from the
// start scene, reads the levels and campaigns, and starts a level (the --level
// one, else a random one) the way the game starts its levels; computer tanks
// play it, and a new random level follows each game. In an ordinary window the
// GUI's screens open from the keyboard and the mouse; a saver stays in play.
#pragma once

#include <array>
#include <memory>

#include "engine/app/gui_vesk_app.h"
#include "game/levels/campaigns.h"
#include "game/levels/levels.h"
#include "game/levels/player.h"

class TGameWorld;
class THCNMap;

class TLevelShowApp : public TGUIVeskApp {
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
  // The GUI's and the engine's commands; then, in a saver (not in preview or an
  // ordinary window), a key other than a view key ends it.
  void ProcessCommands() override;
  // The engine's step; then the frame-rate label, every half second.
  void Step() override;
  // The main menu only in an ordinary window: a saver stays in play.
  void SetState(uint32_t state) override;
  // "NewGame" also starts a new random level.
  void OnClick(TGUIItem* item) override;

  TGameWorld* GameWorld() const;
  // Starts the level with computer players on every place the game allows;
  // false when its scene is missing (the program then ends).
  bool ShowLevel(int32_t index);

  TLevels Levels;
  TCampaigns Campaigns;
  std::array<TPlayer, kPlayerSlots> Players;
  int32_t PlayerCount = 0;
  std::unique_ptr<THCNMap> HeightMap;
  bool NoMainMenu = true;     // set up outside an ordinary window
  uint32_t FPSTime = 0;       // FrameTime of the last frame-rate label update

 private:
  // A random level of the first half of the list, tried up to kLevelTries times.
  void ShowRandomLevel();
};
