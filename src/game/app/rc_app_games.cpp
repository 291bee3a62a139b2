// The game flow: campaigns, games, their levels, and the players' tanks.
#include "game/app/rc_app.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "basics/text.h"
#include "engine/app/app_starter.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/heightmap/hcn_map.h"
#include "game/app/auto_shop.h"
#include "game/app/game_hud.h"
#include "game/app/game_settings.h"
#include "game/app/player_ammo.h"
#include "game/game_world.h"
#include "game/levels/level_start.h"
#include "game/tank.h"

namespace {

constexpr float kGameLogDistance = 24000;
constexpr float kGamePitch = -0.5235988f;  // 30 degrees down

}  // namespace

void TRCApp::SelectRandomCampaign() {
  SelectedCampaign = Campaigns.empty() ? -1 : RandomBelow(int32_t(Campaigns.size()));
  if (auto* list = dynamic_cast<TList*>(FindGUIItem("CampList"))) list->Select(SelectedCampaign);
}

void TRCApp::StartCampaign() {
  GameWorld()->SetRandomSeed(0, uint32_t(RandomBelow(kSeedLimit)), 1);
  CurrentCampaign = SelectedOrEveryLevel();
  NewGame();
}

void TRCApp::StartNextGame() {
  SelectRandomCampaign();
  SetupPlayerSlots();
  StartCampaign();
}

TPlayer* TRCApp::PlayerOf(const TTank* tank) {
  if (!tank) return nullptr;
  for (TPlayer& player : Players)
    if (player.Tank == tank) return &player;
  return nullptr;
}

void TRCApp::NewGame() {
  if (Levels.empty()) return;
  TGameWorld& game = *GameWorld();
  GameIdle = false;
  ++GamesStarted;
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    TPlayer& player = Players[size_t(slot)];
    player.TotalScore = player.TotalKills = 0;
    player.Money = kStartMoney;
    std::string name;
    GetItemText(PlayerSettingName(slot + 1, "Name"), name);
    if (name.empty()) name = GameSettings.PlayerNames[size_t(slot)].Value();
    player.Name = CleanName(name, kPlayerNameLength);
    player.Kind = slot < PlayerCount ? SlotKind(slot) : player_kind::Off;
    ResetPlayerAmmo(player, game);
    player.Tank = nullptr;
  }
  // A random start is a map that names a level: a game always plays a level.
  const std::vector<int32_t> playable = PlayableMaps(Levels, CurrentCampaign);
  CampaignMapIndex = (GameIdle || RandomCampaignStart) && !playable.empty()
                         ? playable[size_t(RandomBelow(int32_t(playable.size())))] - 1
                         : -1;
  NextLevel();
}

int32_t TRCApp::CurrentMapLevel() const {
  if (CampaignMapIndex < 0 || CampaignMapIndex >= CurrentCampaign.MapCount()) return -1;
  return FindLevel(Levels, CurrentCampaign.Maps[size_t(CampaignMapIndex)]);
}

void TRCApp::NextLevel() {
  TGameWorld& game = *GameWorld();
  for (TPlayer& player : Players) {
    if (!player.TakesPart() || !player.Tank) continue;
    player.TotalKills += player.Tank->Kills;
    player.TotalScore += player.Tank->Score;
    player.Money += player.Tank->Score;
  }
  // The next map that names a level; a campaign played to its end shows the results.
  const int32_t next = NextPlayableMap(Levels, CurrentCampaign, CampaignMapIndex);
  if (next >= CurrentCampaign.MapCount()) {
    SetState(rc_state::GameResults);
    return;
  }
  for (TPlayer& player : Players)
    if (player.Tank) TakeBackAmmo(player, *player.Tank, game);
  CampaignMapIndex = next;
  if (!StartPlayableLevel(CurrentMapLevel())) return;
  WidgetsToSettings();
  ApplySettings();
  for (TPlayer& player : Players)
    if (player.TakesPart() && player.Tank) player.Tank->Controller = player.Kind;
  game.NewGame();
  // The players shop in turn; then the tanks get what their players own.
  ShopPlayer = -1;
  if (!ShopStep()) FinishShopping();
}

bool TRCApp::StartPlayableLevel(int32_t index) {
  if (index >= 0 && StartLevel(index)) return true;
  // The campaign's later maps, then any level, in a random order.
  for (int32_t map = NextPlayableMap(Levels, CurrentCampaign, CampaignMapIndex); map < CurrentCampaign.MapCount();
       map = NextPlayableMap(Levels, CurrentCampaign, map)) {
    CampaignMapIndex = map;
    if (StartLevel(CurrentMapLevel())) return true;
  }
  const int32_t count = int32_t(Levels.size());
  const int32_t first = RandomBelow(count);
  for (int32_t i = 0; i < count; ++i)
    if (StartLevel((first + i) % count)) return true;
  std::cerr << Name << ": no level can be played\n";
  NoPlayableLevel_ = true;
  Starter->Terminated = true;
  return false;
}

bool TRCApp::StartRandomLevel() {
  const int32_t half = std::max(0, int32_t(Levels.size()) / 2 - 1);
  for (int32_t tries = 0; tries < kLevelTries; ++tries)
    if (StartLevel(RandomBelow(half + 1))) return true;
  return false;
}

bool TRCApp::StartLevel(int32_t index) {
  // A place no level file filled was reported when the files were read.
  if (index < 0 || index >= int32_t(Levels.size()) || !Levels[size_t(index)].Filled) return false;
  const TLevel& level = Levels[size_t(index)];
  TGameWorld& game = *GameWorld();
  TItem* const kept[] = {Pointer, GUIRoot};
  std::vector<TItem*> keep;
  for (TItem* item : kept)
    if (item) keep.push_back(item);
  const TLevelStartResult result = ::StartLevel(game, *HeightMap, level, Players, PlayerCount, keep);
  // The level's scene has new mesh managers: the GUI's carrier items are made anew.
  if (GUIRoot && GUIRoot->Screen) GUIRoot->Screen->ClearPools();
  if (result == TLevelStartResult::Started) {
    CurrentLevel = index;
    if (Hud) Hud->OnLevelStart();
    // A new island: the view starts over its middle, from where it flies to the first tank.
    Orbit = TOrbit{};
    Orbit.Y = float(HeightMap->GetHeight(0, 0));
    Orbit.LogDistance = std::log(kGameLogDistance);
    Orbit.Pitch = kGamePitch;
    Transitioning = false;
    UpdateCamera();
    RestartDirector();
    return true;
  }
  if (!FailedLevels_[size_t(index)]) {
    FailedLevels_[size_t(index)] = true;
    std::cerr << Name << ": level " << level.Id << " cannot be played: " << LevelStartProblem(result, level) << '\n';
  }
  return false;
}
