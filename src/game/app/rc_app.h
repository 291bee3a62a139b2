// TRCApp, the game application: it takes the game's templates from the start
// scene, reads the levels and campaigns, and plays game after game by itself:
// each game is a campaign (a random one, from a random map on), each map a
// level started in the game world with computer players on its tank places.
// It handles the game world's notifications, keeps the camera on the tank
// whose turn it is and on the shells in flight, and ends a saver on a key.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/gui_vesk_app.h"
#include "game/app/director_camera.h"
#include "game/app/game_options.h"
#include "game/app/game_settings.h"
#include "game/app/view_meter.h"
#include "game/levels/campaigns.h"
#include "game/levels/levels.h"
#include "game/levels/player.h"
#include "math/vector.h"

class TGameHud;
class TGameWorld;
class THCNMap;
class TTank;
class TZoomingMessage;

// Commands of the application queue that the game binds.
namespace rc_command {
constexpr int32_t HomeLink = 17;         // Space: the saver ends and opens the "Home" link
constexpr int32_t AimClick = 18;         // left button released: aim at the clicked ground
constexpr int32_t PreviousWeapon = 300;  // "["
constexpr int32_t NextWeapon = 301;      // "]"
}  // namespace rc_command

// The game's GUI states beyond the engine's.
namespace rc_state {
constexpr uint32_t Shop = 100;
constexpr uint32_t LevelResults = 101;
constexpr uint32_t GameResults = 102;
constexpr uint32_t NetGameOptions = 103;  // a placeholder: there is no network play
constexpr uint32_t CreateCampaign = 104;
constexpr uint32_t NetGamePrepare = 105;  // a placeholder
constexpr uint32_t VersionError = 106;    // the start scene is not the game's
constexpr uint32_t OnlineResults = 107;   // a placeholder
}  // namespace rc_state

class TRCApp : public TGUIVeskApp {
 public:
  static constexpr int32_t kMapWidth = 512, kMapDepth = 32, kMapCellSize = 256;
  static constexpr int32_t kLevelTries = 11;
  static constexpr int32_t kStartMoney = 5000;
  static constexpr int32_t kMinPlayers = 2;
  static constexpr int32_t kSeedLimit = 0xFFFFFF;
  static constexpr uint32_t kAdvertPeriod = 30000;  // ms between adverts
  static constexpr uint32_t kFirstAdvert = 10000;   // ms from the start to the first advert
  static constexpr uint32_t kFpsPeriod = 500;       // ms between frame-rate label updates

  TRCApp(const std::string& title, TAppStarter* starter, const TRunOptions& options, const TGameOptions& gameOptions,
         TEnginePlatform platform);
  ~TRCApp() override;

  // The GUI application's set-up, then the game's: templates, levels and
  // campaigns, texts, the height map and the first game. Ends with the
  // starter's Terminated set when the game cannot be played at all.
  void Create() override;
  void RegisterPlayerDefaults() override;
  // The settings; the players' names in them cut to what the screens show.
  void LoadConfig() override;
  // The engine's and the GUI's bindings, the arrow keys as held flags, Space,
  // the left button's release and the weapon keys.
  void BindControls() override;
  void ProcessWorldEvents(TCommandQueue& queue) override;
  // The GUI's and engine's commands, the key rule that ends a saver, then the game's.
  void ProcessCommands() override;
  // The director's view, or (the "Classic" camera, and while the view keys or
  // the mouse steer) follows the shells in flight and keeps the camera above
  // the ground. A zoom on a person's turn centres on the tank.
  void ComputeCamera(TCamera& camera) override;
  // The game's screens; no main menu with NoMainMenu and no shop screen with AutoShop.
  void SetState(uint32_t state) override;
  uint32_t BackState() override;
  void HideScreens() override;
  // The menus' and the shop's buttons, the HUD's aiming buttons.
  void OnClick(TGUIItem* item) override;
  // Shop items hovered, the camera drag buttons, changed lists, sliders and player slots.
  void OnGUIEvent(const TCommand& command) override;
  // The GUI application's settings, then the game's: fast computer turns with "FastAI" = "Yes".
  void ApplySettings() override;
  // Opens the setting of that name when it holds a web or mail address; nothing otherwise.
  void OpenLink(const std::string& name) override;

  // The game's steps: a new game of the selected campaign, its next map.
  virtual void NewGame();
  virtual void NextLevel();
  // A new random seed for the world, the selected campaign as the current
  // one, and a new game.
  void StartCampaign();
  // Selects a random campaign.
  void SelectRandomCampaign();
  // The player count of the selected campaign (2 .. 8), the player slots of
  // the game options enabled for it, and the start buttons when two play.
  void SetupPlayerSlots();
  // The selected campaign; every level when none is selected or its maps name no level.
  TCampaign SelectedOrEveryLevel() const;
  // The kind a slot plays as in the next game: its switch (or setting), Human
  // as Medium in demo mode, the empty choice as off.
  int32_t SlotKind(int32_t slot);
  // The shop's next player; true while a person shops on the "Shop" screen.
  bool ShopStep();
  // The level results (the tanks' kills and scores) or the game's, sorted by score.
  void FillResults(const char* tableName, bool wholeGame);
  // The campaign file, or the installed one until this user's editor has written it.
  void LoadCampaigns();
  // Writes the campaign file; false (the old file whole) when it cannot be written.
  bool SaveCampaigns();
  // Where the campaigns are read and written: beside the settings file, so in the
  // installation folder when this user may write there, else in the user's folder.
  std::string CampaignFile() const;
  // The screen's state; Play for a name of no game screen.
  uint32_t StateOfScreen(const std::string& name) const;
  // Starts the level with the taking-part players; false (reported once on
  // standard error) when it cannot be played: no scene, no "TankPlaces", fewer
  // than two places.
  bool StartLevel(int32_t index);
  // A random level of the first half of the list, tried up to kLevelTries times;
  // false when none started.
  bool StartRandomLevel();
  // Turns the camera to the point unless it is already well in view.
  void FocusOn(const TVector3& point);
  // Message template MessageTexts[index] filled with the names, into the HUD's log.
  void AddGameMessage(size_t index, std::initializer_list<std::string> names);
  TGameWorld* GameWorld() const;
  // The player whose tank it is; null for none.
  TPlayer* PlayerOf(const TTank* tank);

  // Always set in this program: every player is a computer player, there is
  // no main menu in the saver modes, the shop buys by itself and a game
  // starts from a random map of its campaign.
  bool DemoMode = true, NoMainMenu = true, AutoShop = true, RandomCampaignStart = true;
  const TGameOptions GameOptions;
  // The game's settings beside the engine's (Settings); registered with the players'.
  TGameSettings GameSettings;
  bool GameIdle = true;
  std::vector<std::string> AINames[3];  // easy, medium, hard
  std::vector<std::string> MessageTexts;
  TLevels Levels;
  TCampaigns Campaigns;
  int32_t SelectedCampaign = -1;  // in Campaigns ("CampList"); -1: every level
  TCampaign EditedCampaign;       // in the campaign editor
  int32_t CurrentLevel = -1;      // in Levels: the level last started
  TCampaign CurrentCampaign;
  int32_t CampaignMapIndex = -1;
  std::array<TPlayer, kPlayerSlots> Players;
  int32_t PlayerCount = 0;
  std::unique_ptr<THCNMap> HeightMap;
  uint8_t AimRight = 0, AimLeft = 0, AimUp = 0, AimDown = 0;
  int32_t CameraButtonSpeed = 10;
  TItem* Pointer = nullptr;           // kept from level to level
  std::unique_ptr<TGameHud> Hud;      // with the game's GUI
  TZoomingMessage* AdvertMessage = nullptr;
  uint32_t FPSTime = 0, AdvertTime = 0;
  int32_t ShopPlayer = -1;
  uint64_t GamesStarted = 0;
  bool DirectorOn = true;  // the setting "Camera": "Director" (else "Classic")

 private:
  // The game's part of the set-up; false when the game cannot be played.
  bool CreateGame();
  void ReadGameTexts();
  // A new game after a game is over: a random campaign, its player slots, a new game.
  void StartNextGame();
  // The level at the index, else the next maps of the campaign, else any level.
  bool StartPlayableLevel(int32_t index);
  // The game's part of every tick: the on-screen camera buttons, the HUD.
  void TickGame();
  // The game's part of every frame: the advert, the frame-rate label, the HUD.
  void FrameGame();
  // The next turn of the game world, shown: the pointer over a person's tank,
  // the camera on the tank.
  void StartTurn();
  // The game's commands of the frame; the turn the world ended starts first.
  void ProcessGameCommands();
  // The level of the current campaign map, skipping maps that name no level.
  int32_t CurrentMapLevel() const;
  void ShowFrameRate();
  // The held arrow keys steer a human-controlled tank.
  void SteerHumanTank();
  // The on-screen camera buttons, found once: the GUI lives from level to level.
  void FindCameraButtons();
  void MoveCameraByButtons();
  // The director camera (rc_app_director.cpp): per tick, the planned view
  // into the orbit unless the view keys or the mouse have the camera.
  void DirectCamera();
  void OrbitFromDirector();
  bool UserMovesCamera() const;
  TLens CameraLens() const;
  // A new level: the director starts afresh, a slowed moment ends.
  void RestartDirector();
  void EndSlowMotion();
  void ZoomOnAimingTank();
  void ComputeClassicCamera(TCamera& camera);
  // Per frame: what the picture shows, into the run counters.
  void MeasureView();
  // The two-digit number right after the prefix of an item's name ("ShopItem07",
  // "Player03AI"); -1 when the name does not start so.
  static int32_t ItemNumber(const std::string& name, std::string_view prefix);
  bool OnGameClick(TGUIItem& item);
  bool OnShopClick(TGUIItem& item);
  void OnGUIChange(TGUIItem& item, int32_t value);
  void FillCampaignList();
  void FillLevelList();
  void FillEditedMaps();
  void FinishCampaign();
  // After the shop: play, and the tanks get their players' ammunition.
  void FinishShopping();
  TPlayer* ShoppingPlayer();
  void OpenShop();
  void FillShop();
  void ShowShopDescription(int32_t index);
  void HoverShopItem(const std::string& name, bool entered);
  int32_t ShopIndexOf(const std::string& name) const;
  int32_t AffordableCount();
  void SetShopCount(int32_t count);

  std::vector<bool> FailedLevels_;  // reported once each
  std::vector<int32_t> ListedLevels_;  // the levels of "AMapsList", by line
  int32_t ShopSelected_ = -1, ShopCount_ = 0;
  std::array<TGUIItem*, 4> CameraButtons_{};  // left, right, up, down
  bool NoPlayableLevel_ = false;    // no level at all could start: the program ends
  // The world's notifications of this frame ended the turn: the game's
  // commands start the next one.
  bool TurnOver_ = false;
  TDirectorCamera Director_;
  TDirectorView DirectorView_;      // where the director's camera is now
  bool DirectorSteering_ = false;   // the orbit is the director's
  int32_t DirectorTurn_ = 0;        // turns started
  int32_t UserIdleTicks_ = 1 << 20; // since the view keys or the mouse last moved the camera
  TOrbit LastOrbit_;                // the orbit as the last tick left it
  size_t TanksInGame_ = 0;
  int32_t SlowTicks_ = 0, NormalTickLength_ = 30;
  TViewMeter ViewMeter_;
  int32_t MeasuredTick_ = 0;
  bool GUIClicked_ = false;         // a GUI item took a click in this frame's commands
};
