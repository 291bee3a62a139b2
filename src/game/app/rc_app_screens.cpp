// The game's screens: the GUI states of the shop, the results, the campaign
// editor and the informational screens; the game options' player slots and
// campaign list; the buttons and GUI events of the menus.
#include "game/app/rc_app.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "basics/text.h"
#include "engine/app/app_starter.h"
#include "engine/app/settings_location.h"
#include "engine/gui/editor.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/markup.h"
#include "engine/gui/slider.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "game/app/game_hud.h"
#include "game/app/game_settings.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

struct TGameScreen {
  uint32_t State;
  const char* Screen;
};
// Each game screen's GUI item, paired with the state that shows it; StateOfScreen, HideScreens and
// SetState all search this one table, and a state may match no entry.
constexpr TGameScreen kGameScreens[] = {
    {rc_state::Shop, "Shop"},
    {rc_state::LevelResults, "LevelResults"},
    {rc_state::GameResults, "GameResults"},
    {rc_state::NetGameOptions, "NetGameOptions"},
    {rc_state::CreateCampaign, "CreateCampaign"},
    {rc_state::NetGamePrepare, "NetGamePrepare"},
    {rc_state::VersionError, "VersionError"},
    {rc_state::OnlineResults, "OnlineResults"},
};
// Shown only together with the main menu, and hidden with the other screens by HideScreens.
constexpr const char* kCreditsScreen = "Credits";
// The most characters CleanName keeps of a typed campaign name.
constexpr size_t kCampaignNameLength = 31;

// A slot's widget, slot 0 .. 7.
std::string SlotItem(int32_t slot, const char* suffix) { return PlayerSettingName(slot + 1, suffix); }

// A list line: the template's two numbers, then the title as plain text.
std::string ListLine(const char* pattern, int32_t first, int32_t second, const std::string& title) {
  // snprintf cuts any longer output to fit this buffer and still ends it with a terminating zero.
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, pattern, first, second);
  std::string line = numbers;
  AppendPlainText(title, line);
  return line;
}

}  // namespace

// Reads the two digits right after the prefix as 0..99, else -1; for example "Player03AI" with
// prefix "Player" gives at = 6 and digits '0','3', so 3. Nothing after the two digits is checked,
// so callers that need an exact name check its length or suffix themselves.
int32_t TRCApp::ItemNumber(const std::string& name, std::string_view prefix) {
  const size_t at = prefix.size();
  if (name.size() < at + 2 || name.compare(0, at, prefix) != 0 || !std::isdigit(static_cast<unsigned char>(name[at])) ||
      !std::isdigit(static_cast<unsigned char>(name[at + 1])))
    return -1;
  return (name[at] - '0') * 10 + (name[at + 1] - '0');
}

// A name missing from the table maps to gui_state::Play.
uint32_t TRCApp::StateOfScreen(const std::string& name) const {
  for (const TGameScreen& screen : kGameScreens)
    if (name == screen.Screen) return screen.State;
  return gui_state::Play;
}

void TRCApp::HideScreens() {
  // The base class hides its own screens first; then every table screen and the credits are
  // hidden.
  TGUIVeskApp::HideScreens();
  for (const TGameScreen& screen : kGameScreens) HideItem(screen.Screen);
  HideItem(kCreditsScreen);
}

void TRCApp::SetState(uint32_t state) {
  // The substitutions come before the base call, so a skipped shop never reaches OpenShop and the
  // main menu is never entered while NoMainMenu is set.
  if (state == gui_state::MainMenu && NoMainMenu) state = gui_state::Play;
  if (state == rc_state::Shop && AutoShop) state = gui_state::Play;
  TGUIVeskApp::SetState(state);
  // The sliders float over the tanks in play only: copies made later than the
  // screens would draw over them.
  if (Hud && state != gui_state::Play)
    for (int32_t i = 0; i < TGameHud::kHealthSliders; ++i)
      if (TSlider* slider = Hud->HealthSlider(i)) slider->Hide();
  // The screen is chosen by the final state, after any substitution above.
  for (const TGameScreen& screen : kGameScreens)
    if (screen.State == state) ShowItem(screen.Screen);
  switch (state) {
    case gui_state::MainMenu:
      ShowItem(kCreditsScreen);
      break;
    case gui_state::GameOptions:
      // Entering the options recomputes which slots are open for the selected campaign.
      SetupPlayerSlots();
      break;
    case rc_state::Shop:
      OpenShop();
      break;
    case rc_state::LevelResults:
      FillResults("LevelResultsTable", false);
      break;
    case rc_state::GameResults:
      FillResults("GameResultsTable", true);
      break;
    case rc_state::CreateCampaign:
      FillLevelList();
      break;
    case rc_state::OnlineResults:
      FillResults("LevelResultsTable", false);  // also fills "OnlineResultsTable"
      break;
    default:
      break;
  }
}

// Shop, VersionError and OnlineResults return their own state, so "back" leaves them where they
// are; the two sub-screens of the options lead back to the options.
uint32_t TRCApp::BackState() {
  switch (GUIState) {
    case gui_state::GameOptions: return gui_state::MainMenu;
    case rc_state::Shop:
    case rc_state::VersionError:
    case rc_state::OnlineResults: return GUIState;
    case rc_state::NetGameOptions:
    case rc_state::CreateCampaign: return gui_state::GameOptions;
    default: return TGUIVeskApp::BackState();
  }
}

// ---- Campaigns ----

std::string TRCApp::CampaignFile() const {
  // The campaign file sits in the same folder as the settings file; with no folder in IniFileName
  // the path is the bare kCampaignFile.
  return (std::filesystem::path(IniFileName).parent_path() / kCampaignFile).string();
}

void TRCApp::LoadCampaigns() {
  // Until the editor has written this user's own file, the installed campaigns.
  std::error_code error;
  const std::string file = CampaignFile();
  // The error-code overload of exists does not throw; on an error it reports false, and the
  // installed file is read.
  ReadCampaigns(Campaigns, std::filesystem::exists(file, error) ? file : std::string(kCampaignFile));
}

bool TRCApp::SaveCampaigns() {
  const std::string file = CampaignFile();
  std::error_code error;
  // An empty folder means the file name has no directory part, so no folder is created. A failure
  // to create it is ignored here, and the result rests on WriteCampaigns alone, which must return
  // 0.
  if (const std::filesystem::path folder = std::filesystem::path(file).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, error);
  return WriteCampaigns(Campaigns, file) == 0;
}

void TRCApp::FillCampaignList() {
  auto* list = dynamic_cast<TList*>(FindGUIItem("CampList"));
  if (!list) return;
  std::string text;
  for (size_t i = 0; i < Campaigns.size(); ++i) {
    if (i > 0) text += TList::kItemSeparator;
    // One row per campaign: its number from 1 and, in parentheses, the players it needs; the
    // second campaign for 4 players reads "02 (04) " before its name.
    text += ListLine("^<CFFFFFFFF>%2.2d ^<C>^<CFFFFE000>(%2.2d)^<C> ", int32_t(i + 1),
                     CampaignPlayers(Levels, Campaigns[i]), Campaigns[i].CampaignName);
  }
  list->SetText(text);
  // With nothing selected the first campaign is selected; a selection past the end of the list
  // leaves SelectedCampaign at -1.
  if (list->Selected < 0 && !Campaigns.empty()) list->Select(0);
  SelectedCampaign = list->Selected < int32_t(Campaigns.size()) ? list->Selected : -1;
}

void TRCApp::FillLevelList() {
  auto* list = dynamic_cast<TList*>(FindGUIItem("AMapsList"));
  if (!list) return;
  std::string text;
  // ListedLevels_ maps each list row to its index in Levels, because skipped duplicates make the
  // two differ. Rows keep the level's own number, so a skipped level leaves a gap in the
  // numbering.
  ListedLevels_.clear();
  for (size_t i = 0; i < Levels.size(); ++i) {
    // A later level with an earlier one's identifier cannot be played by campaigns.
    if (FindLevel(Levels, Levels[i].Id) != int32_t(i)) continue;
    if (!ListedLevels_.empty()) text += TList::kItemSeparator;
    text += ListLine("^<CFFFFD000>%2.2d ^<C>^<CFFFFFFFF>(%2.2d)^<C> ", int32_t(i + 1), Levels[i].MaxPlayers,
                     Levels[i].LevelTitle);
    ListedLevels_.push_back(int32_t(i));
  }
  list->SetText(text);
  list->EnabledItems = 2000000;
}

void TRCApp::FillEditedMaps() {
  auto* list = dynamic_cast<TList*>(FindGUIItem("CMapsList"));
  std::string text;
  int32_t position = 0;
  // Maps whose level cannot be found are left out and take no number, so position counts only the
  // rows shown.
  for (const std::string& id : EditedCampaign.Maps) {
    const int32_t level = FindLevel(Levels, id);
    if (level < 0) continue;
    if (position > 0) text += TList::kItemSeparator;
    text += ListLine("^<CFFFFFFFF>%2.2d ^<C>^<CFFFFC000>(%2.2d)^<C> ", ++position, Levels[size_t(level)].MaxPlayers,
                     Levels[size_t(level)].LevelTitle);
  }
  if (list) list->SetText(text);
  SetItemText("MaxPlayersValue", std::to_string(CampaignPlayers(Levels, EditedCampaign)));
  // Only a campaign with at least one map can be finished.
  if (EditedCampaign.Maps.empty())
    DisableItem("CampaignDoneBut");
  else
    EnableItem("CampaignDoneBut");
}

void TRCApp::FinishCampaign() {
  std::string name;
  // The name is read before EditedCampaign is moved away.
  GetItemText("CampaignName", name);
  EditedCampaign.CampaignName = CleanName(name, kCampaignNameLength);
  Campaigns.push_back(std::move(EditedCampaign));
  // A moved-from campaign is reset, so the next edit starts empty.
  EditedCampaign = TCampaign{};
  FillCampaignList();
  // When saving fails the campaign still stays in the list in memory; the failure is only reported
  // on the error stream.
  if (!SaveCampaigns()) std::cerr << Name << ": the campaigns could not be saved\n";
  SetState(gui_state::GameOptions);
}

// ---- Player slots ----

void TRCApp::SetupPlayerSlots() {
  // Every slot is closed first, so slots beyond a smaller campaign's player count stay disabled.
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    DisableItem(SlotItem(slot, "AI"));
    DisableItem(SlotItem(slot, "Name"));
    SetItemState(SlotItem(slot, "Status"), 0);
  }
  const TCampaign campaign = SelectedOrEveryLevel();
  // The campaign's player count is kept within kMinPlayers..kPlayerSlots.
  PlayerCount = std::clamp(CampaignPlayers(Levels, campaign), kMinPlayers, kPlayerSlots);
  SetItemText("CampTotalLevelsValue", std::to_string(campaign.MapCount()));
  int32_t playing = 0;
  for (int32_t slot = 0; slot < PlayerCount; ++slot) {
    EnableItem(SlotItem(slot, "AI"));
    EnableItem(SlotItem(slot, "Name"));
    // Only open slots whose kind is above player_kind::Unset count as playing.
    if (SlotKind(slot) > player_kind::Unset) ++playing;
  }
  // Starting, replaying and going on each need at least two playing slots.
  for (const char* button : {"StartGameBut", "ReplayBut", "NextLevelBut"}) {
    if (playing > 1)
      EnableItem(button);
    else
      DisableItem(button);
  }
}

// Returns a copy; the fallback holds only levels marked Filled, in their order in Levels.
TCampaign TRCApp::SelectedOrEveryLevel() const {
  // A campaign none of whose maps names a level would never start a level:
  // every level is played instead.
  if (SelectedCampaign >= 0 && SelectedCampaign < int32_t(Campaigns.size()) &&
      CampaignPlayers(Levels, Campaigns[size_t(SelectedCampaign)]) > 0)
    return Campaigns[size_t(SelectedCampaign)];
  TCampaign every;
  for (const TLevel& level : Levels)
    if (level.Filled) every.Maps.push_back(level.Id);
  return every;
}

// A slot's kind switch, from the name editor's neighbour in the GUI when there
// is one, else from the settings.
int32_t TRCApp::SlotKind(int32_t slot) {
  // The kind stored in the settings is used unless the slot's switch exists in the GUI, whose
  // variant then wins. Any value outside Off..Hard, or Unset, becomes Off.
  int32_t kind = GameSettings.PlayerKinds[size_t(slot)].Index();
  if (auto* choice = dynamic_cast<TSwitchLabel*>(FindGUIItem(SlotItem(slot, "AI")))) kind = choice->VariantIndex;
  if (DemoMode && kind == tank_controller::Human) kind = tank_controller::Medium;
  if (kind < player_kind::Off || kind > tank_controller::Hard || kind == player_kind::Unset) kind = player_kind::Off;
  return kind;
}

// ---- Results ----

void TRCApp::FillResults(const char* tableName, bool wholeGame) {
  // The table text is three columns (names, kills, scores) joined by "^/", with the cells of each
  // column separated by TList::kItemSeparator.
  std::string names, kills, scores;
  for (size_t slot = 0; slot < Players.size(); ++slot) {
    const TPlayer& player = Players[slot];
    if (!player.TakesPart()) continue;
    // Every value but player 1's follows a separator: the columns stay aligned
    // (with an empty first cell when player 1 takes no part).
    if (slot > 0) {
      names += TList::kItemSeparator;
      kills += TList::kItemSeparator;
      scores += TList::kItemSeparator;
    }
    AppendPlainText(player.Name, names);
    // A level's figures come from the player's tank, so a player without a tank shows 0; a whole
    // game uses the player's running totals.
    kills += std::to_string(wholeGame ? player.TotalKills : (player.Tank ? player.Tank->Kills : 0));
    scores += std::to_string(wholeGame ? player.TotalScore : (player.Tank ? player.Tank->Score : 0));
  }
  const std::string text = names + "^/" + kills + "^/" + scores;
  // Level results also fill "OnlineResultsTable". For the whole game the second entry is an empty
  // name, looked up like any other and skipped when no item has it. Each table is sorted on the
  // score column.
  for (const char* name : {tableName, wholeGame ? "" : "OnlineResultsTable"}) {
    auto* table = dynamic_cast<TTable*>(FindGUIItem(name));
    if (!table) continue;
    table->SetText(text);
    table->Sort(2, false);
  }
}

// ---- Buttons and events ----

bool TRCApp::OnGameClick(TGUIItem& item) {
  const std::string& name = item.Name;
  // Column 0 (the names) passes true as Sort's second argument; kills and scores pass false.
  const auto sortResults = [this](const char* table, int32_t column) {
    if (auto* results = dynamic_cast<TTable*>(FindGUIItem(table))) results->Sort(column, column == 0);
  };
  if (name == "MenuNewGame") {
    // The widgets are filled from the settings before SetState, so the SetupPlayerSlots it runs
    // reads the current slot switches.
    SettingsToWidgets();
    SetState(gui_state::GameOptions);
  } else if (name == "NextLevelBut") {
    NextLevel();
  } else if (name == "StartGameBut" || name == "ReplayBut") {
    StartCampaign();
  } else if (name == "AgainBut") {
    StartNextGame();
  } else if (name == "NewCampaignBut") {
    // SetState fills the level list; resetting the edited campaign and showing its empty map list
    // then disables "CampaignDoneBut".
    SetState(rc_state::CreateCampaign);
    EditedCampaign = TCampaign{};
    FillEditedMaps();
    SetupPlayerSlots();
  } else if (name == "DelCampaignBut") {
    if (SelectedCampaign >= 0 && SelectedCampaign < int32_t(Campaigns.size())) {
      Campaigns.erase(Campaigns.begin() + SelectedCampaign);
      // Clearing the selection makes FillCampaignList select the first remaining campaign.
      if (auto* list = dynamic_cast<TList*>(FindGUIItem("CampList"))) list->Select(-1);
      FillCampaignList();
      SetupPlayerSlots();
      if (!SaveCampaigns()) std::cerr << Name << ": the campaigns could not be saved\n";
    }
  } else if (name == "CampaignAddBut") {
    const auto* list = dynamic_cast<TList*>(FindGUIItem("AMapsList"));
    // The row is turned into a level index through ListedLevels_, since rows skip duplicate
    // levels.
    if (list && list->Selected >= 0 && list->Selected < int32_t(ListedLevels_.size())) {
      AddCampaignMap(Levels, EditedCampaign, Levels[size_t(ListedLevels_[size_t(list->Selected)])]);
      FillEditedMaps();
    }
  } else if (name == "CampaignDeleteBut") {
    const auto* list = dynamic_cast<TList*>(FindGUIItem("CMapsList"));
    if (list && list->Selected >= 0) {
      DeleteCampaignMap(EditedCampaign, list->Selected);
      FillEditedMaps();
    }
  } else if (name == "CampaignDoneBut") {
    // Checked again here even though the button is disabled for an empty campaign.
    if (!EditedCampaign.Maps.empty()) FinishCampaign();
  } else if (name == "LRPlayers" || name == "LRTitleKills" || name == "LRTitleScore") {
    // The header picks the column: players 0, kills 1, score 2.
    sortResults("LevelResultsTable", name == "LRPlayers" ? 0 : name == "LRTitleKills" ? 1 : 2);
  } else if (name == "GRPlayers" || name == "GRTitleKills" || name == "GRTitleScore") {
    sortResults("GameResultsTable", name == "GRPlayers" ? 0 : name == "GRTitleKills" ? 1 : 2);
  } else if (name == "VErrorQuit") {
    Starter->Terminated = true;
  } else if (name == "InfoText3" || name == "HelpText4_3") {
    OpenLink("Support");
  } else if (name == "HelpText4_2") {
    OpenLink("Forum");
  } else if (name == "HomeLink") {
    OpenLink("Home");
  } else {
    return OnShopClick(item);
  }
  return true;
}

void TRCApp::OnGUIEvent(const TCommand& command) {
  // The base class handles the event first; the game only adds to it.
  TGUIVeskApp::OnGUIEvent(command);
  TGUIItem* item = GUIEventItem(command);
  if (!item) return;
  const std::string& name = item->Name;
  const int32_t code = command.Code;
  // Shop items report entering and leaving with the mouse for the description frame.
  if (name.rfind("ShopItem", 0) == 0 && (code == gui_event::MouseIn || code == gui_event::MouseOut)) {
    HoverShopItem(name, code == gui_event::MouseIn);
  } else if (code == gui_event::MouseDown || code == gui_event::MouseUp) {
    // The array index is the drag mode: move 0, rotate 1, zoom 2.
    const char* dragButtons[] = {"CameraMoveBut", "CameraRotateBut", "CameraZoomBut"};
    for (int32_t mode = 0; mode < 3; ++mode)
      if (name == dragButtons[mode]) {
        if (code == gui_event::MouseDown)
          BeginDrag(mode);
        else
          EndDrag(mode);
      }
  } else if (code == gui_event::Change) {
    // The changed value arrives in the command's third argument.
    OnGUIChange(*item, command.Args[2]);
  }
}

void TRCApp::OnGUIChange(TGUIItem& item, int32_t value) {
  const std::string& name = item.Name;
  TTank* tank = GameWorld() ? GameWorld()->CurrentTank : nullptr;
  if (name == "PowerSlider") {
    if (tank && tank->Controller == tank_controller::Human && !World->Paused)
      if (const auto* slider = dynamic_cast<TSlider*>(&item)) tank->Power = tank->TargetPower = slider->Value + tank->MinPower;
  } else if (name == "CampList") {
    // A value outside the campaign list clears the selection, and the slots are recomputed for
    // every level.
    SelectedCampaign = value >= 0 && value < int32_t(Campaigns.size()) ? value : -1;
    SetupPlayerSlots();
  } else if (name == "AMapsList") {
    if (value >= 0 && value < int32_t(ListedLevels_.size()))
      SetItemPlainText("MapDesc", Levels[size_t(ListedLevels_[size_t(value)])].LevelDescription);
  } else if (name == "ShopCountSlider") {
    if (const auto* slider = dynamic_cast<TSlider*>(&item)) SetShopCount(slider->Value);
  } else if (ItemNumber(name, "Player") >= 0) {
    // Widget numbers start at 1, so "Player01AI" is slot 0 and "Player00..." gives -1, which is
    // rejected below.
    const int32_t slot = ItemNumber(name, "Player") - 1;
    if (slot < 0 || slot >= kPlayerSlots || (!name.ends_with("AI") && !name.ends_with("Name"))) return;
    if (name.ends_with("AI")) {
      // A computer player is named from its level's list, a person keeps the
      // slot's name, a slot turned off keeps what it shows.
      const int32_t kind = SlotKind(slot);
      const std::vector<std::string>* names =
          kind >= tank_controller::Easy && kind <= tank_controller::Hard ? &AINames[kind - tank_controller::Easy] : nullptr;
      if (names && !names->empty())
        SetItemText(SlotItem(slot, "Name"), (*names)[size_t(RandomBelow(int32_t(names->size())))]);
      else if (kind == tank_controller::Human && !Players[size_t(slot)].Name.empty())
        SetItemText(SlotItem(slot, "Name"), Players[size_t(slot)].Name);
      // A changed kind can change how many slots play, and with it the start buttons.
      SetupPlayerSlots();
    } else if (name.ends_with("Name")) {
      // Only the name changed: the slots stay as they are, and the field keeps the focus.
      std::string typed;
      GetItemText(name, typed);
      // The stored name is cut to kPlayerNameLength by CleanName.
      Players[size_t(slot)].Name = CleanName(typed, kPlayerNameLength);
    }
  }
}
