// The game's screens on the fake platform: the results table, the campaign
// editor and its file, and a whole game a person plays with --play, driven by
// scripted clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "basics/text.h"
#include "engine/app/config.h"
#include "engine/gui/editor.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/markup.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/input/key_codes.h"
#include "game/levels/campaigns.h"
#include "game/tank.h"
#include "rc_app_fixture.h"

namespace {

// The characters a line of markup draws.
std::string Drawn(const std::string& markup) {
  // Parsing takes the markup tags out, so Plain holds only the characters drawn; the tests compare
  // names against it, not against the raw rows.
  TSimpleMarkup parsed;
  parsed.SetText(markup);
  return parsed.Plain;
}

// Each pair gives a GUI item's class and the name that FindGUIItem looks it up by in these tests.
class GameScreensTest : public RCAppTest {
 protected:
  GameScreensTest()
      : RCAppTest({{"TPanel", "MainMenu"},       {"TPanel", "GameOptions"},    {"TPanel", "Shop"},
                   {"TPanel", "LevelResults"},   {"TPanel", "GameResults"},    {"TPanel", "CreateCampaign"},
                   {"TList", "CampList"},        {"TList", "AMapsList"},       {"TList", "CMapsList"},
                   {"TEditor", "CampaignName"},  {"TButton", "CampaignAddBut"}, {"TButton", "CampaignDoneBut"},
                   {"TButton", "NewCampaignBut"}, {"TButton", "DelCampaignBut"}, {"TButton", "MenuNewGame"},
                   {"TButton", "StartGameBut"},  {"TButton", "ShopItem00"},    {"TButton", "ShopBuyBut"},
                   {"TButton", "ShopOKBut"},     {"TLabel", "ShopMoney"},      {"TTable", "LevelResultsTable"},
                   {"TSwitchLabel", "Player01AI"}, {"TSwitchLabel", "Player02AI"}, {"TSwitchLabel", "Player03AI"}}) {}

  // The app's click handler is called directly, with no mouse input; an unknown name fails the
  // test and names the item.
  void Click(const char* name) {
    TGUIItem* item = App->FindGUIItem(name);
    ASSERT_NE(item, nullptr) << name;
    App->OnClick(item);
  }
  // A row picked in a list, as the list reports it.
  void Pick(const char* list, int32_t row) {
    // The row is selected first, then a Change event carrying it is queued and only the first
    // queued event goes to OnGUIEvent, so the app learns of the choice as it would from the list.
    auto* item = dynamic_cast<TList*>(App->FindGUIItem(list));
    ASSERT_NE(item, nullptr) << list;
    item->Select(row);
    TCommandQueue events;
    PostGUIEvent(events, gui_event::Change, item, row);
    App->OnGUIEvent(events[0]);
  }
  std::vector<std::string> CampaignNames() const {
    std::vector<std::string> names;
    for (const TCampaign& campaign : App->Campaigns) names.push_back(campaign.CampaignName);
    return names;
  }
  void SetKind(int32_t slot, int32_t kind) {
    // Slot 0 is Player01AI. The variant texts are set first so that kind indexes a known list,
    // Off, Human, Easy, Medium, Hard, split by \&.
    auto* choice = dynamic_cast<TSwitchLabel*>(App->FindGUIItem("Player0" + std::to_string(slot + 1) + "AI"));
    ASSERT_NE(choice, nullptr);
    choice->SetText("Off\\&\\&Human\\&Easy\\&Medium\\&Hard");
    choice->SetVariant(kind);
  }
};

TEST_F(GameScreensTest, ResultsColumnsStayAlignedWhenPlayerOneTakesNoPart) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Start({"--play", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  // Every slot is switched off, then slots 1 and 3 are filled, so slots 0 and 2 take no part.
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) App->Players[size_t(slot)].Kind = player_kind::Off;
  App->Players[1] = {"Bo", -1, tank_controller::Hard, {}, 300, 0, 2};
  App->Players[3] = {"Cy", -1, tank_controller::Easy, {}, 500, 0, 1};
  App->FillResults("LevelResultsTable", true);
  auto* table = dynamic_cast<TTable*>(App->FindGUIItem("LevelResultsTable"));
  ASSERT_NE(table, nullptr);
  TStringArray columns;
  // The text splits on ^/ into columns and each column on \& into cells; every column starts with
  // an empty cell and then gives Bo's and Cy's entries in slot order, so each player's values stay
  // on one row.
  SplitString(table->Text, "^/", columns, true);
  ASSERT_EQ(columns.size(), 3u);
  const std::vector<std::string> expected[] = {{"", "Bo", "Cy"}, {"", "2", "1"}, {"", "300", "500"}};
  for (size_t c = 0; c < 3; ++c) {
    TStringArray cells;
    SplitString(columns[c], "\\&", cells, true);
    EXPECT_EQ(cells, expected[c]) << "column " << c;
  }
}

TEST_F(GameScreensTest, TheEditorsCampaignIsStoredAndADeletedOneGoesAtOnceInTheUsersFolder) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Writer.WriteLevel(2, "Reef", 5, 5);
  ASSERT_EQ(WriteCampaigns({{"Old", {"Cove"}}}), 0);
  System.FoldersWritable = false;  // the installation is read-only: the user's folder takes the file
  Start({"--play", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  Click("NewCampaignBut");
  EXPECT_EQ(App->GUIState, rc_state::CreateCampaign);
  auto* levels = dynamic_cast<TList*>(App->FindGUIItem("AMapsList"));
  ASSERT_NE(levels, nullptr);
  // Both written levels are offered; row 1 is Reef, the second one written.
  ASSERT_EQ(levels->Items.size(), 2u);
  levels->Select(1);
  Click("CampaignAddBut");
  Click("CampaignDoneBut");  // an empty name stays empty
  EXPECT_EQ(App->GUIState, gui_state::GameOptions);
  // With the installation unwritable, the campaigns file is written to an rcssaver folder under
  // the fixture's Data path.
  const std::string userFile = (Data.Path() / "rcssaver" / "campaigns.dat").string();
  TCampaigns stored;
  ASSERT_EQ(ReadCampaigns(stored, userFile), 0);
  // The new campaign comes after Old, which was copied over from the installed file.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].CampaignName, "");
  EXPECT_EQ(stored[1].Maps, std::vector<std::string>{"Reef"});

  auto* campaigns = dynamic_cast<TList*>(App->FindGUIItem("CampList"));
  ASSERT_NE(campaigns, nullptr);
  campaigns->Select(0);
  // Unlike Pick, only the list is selected here, so the app's selected index is set by hand before
  // row 0 is deleted.
  App->SelectedCampaign = 0;
  Click("DelCampaignBut");
  ASSERT_EQ(ReadCampaigns(stored, userFile), 0);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].CampaignName, "");
  TCampaigns installed;
  ASSERT_EQ(ReadCampaigns(installed, "campaigns.dat"), 0);
  EXPECT_EQ(installed[0].CampaignName, "Old") << "the installed file is never touched";

  // The next start reads the user's file.
  Start({"--play", "--fixed-step"});
  ASSERT_EQ(App->Campaigns.size(), 1u);
  EXPECT_EQ(App->Campaigns[0].Maps, std::vector<std::string>{"Reef"});
}

TEST_F(GameScreensTest, APersonPlaysAGameFromTheMenuThroughTheShopToTheResults) {
  Writer.WriteLevel(1, "Cove", 3, 2);
  ASSERT_EQ(WriteCampaigns({{"Duel", {"Cove"}}}), 0);
  Start({"--play", "--fixed-step", "--seed", "4"});
  ASSERT_FALSE(Starter->Terminated);
  EXPECT_EQ(App->GUIState, gui_state::MainMenu);
  EXPECT_TRUE(App->World->Paused);
  EXPECT_EQ(Tanks(), 0) << "nobody plays before a game starts";

  Click("MenuNewGame");
  EXPECT_EQ(App->GUIState, gui_state::GameOptions);
  SetKind(0, tank_controller::Human);
  SetKind(1, tank_controller::Easy);
  // Only the two switch labels just set make players, giving a count of 2.
  App->SetupPlayerSlots();
  EXPECT_EQ(App->PlayerCount, 2);
  Click("StartGameBut");
  ASSERT_EQ(App->GUIState, rc_state::Shop) << "the person shops first";
  EXPECT_EQ(App->ShopPlayer, 0);
  const int32_t money = App->Players[0].Money;
  Click("ShopItem00");
  Click("ShopBuyBut");
  EXPECT_LT(App->Players[0].Money, money);
  Click("ShopOKBut");
  ASSERT_EQ(App->GUIState, gui_state::Play);
  ASSERT_EQ(Tanks(), 2);
  ASSERT_NE(App->Players[0].Tank, nullptr);
  EXPECT_EQ(App->Players[0].Tank->Controller, tank_controller::Human);
  EXPECT_EQ(App->Players[1].Tank->Controller, tank_controller::Easy);

  // Whenever it is the person's turn: aim at the other tank with a click, fire with Space.
  int shots = 0, frames = 0, lastTurn = -1;
  // Play ends on the results screen; the 60000-step limit ends a game that never finishes, and
  // termination ends the loop too.
  while (App->GUIState == gui_state::Play && frames < 60000 && !Starter->Terminated) {
    TTank* tank = App->GameWorld()->CurrentTank;
    const int turn = App->GameWorld()->TurnCycle;
    // Checking turn against lastTurn acts once per turn of the person's tank, and only while the
    // other tank is still there to aim at.
    if (tank && tank == App->Players[0].Tank && turn != lastTurn && App->Players[1].Tank) {
      lastTurn = turn;
      System.Ticks += 1000;  // a person's clicks are seconds apart, never a double click
      TVector4 screen;
      // The target is projected to window coordinates and turned into a screen cursor position,
      // where the left click aims; Space then fires.
      App->World->Renderer->ProjectPoint(screen, App->Players[1].Tank->Position);
      System.Cursor = System.ClientToScreen(App->Window, {int32_t(screen.X), int32_t(screen.Y)});
      Press(kKeys.MouseLeft);
      Press(kKeys.Space);
      ++shots;
    }
    App->Step();
    ++frames;
  }
  EXPECT_GT(shots, 0);
  EXPECT_FALSE(Starter->Terminated) << "no key ends a person's game";
  // A campaign of one level ends on the level results screen, not at the main menu.
  EXPECT_EQ(App->GUIState, rc_state::LevelResults) << "after " << frames << " frames";
}

// Names that are not ours: a list's item separator, a table's column separator,
// carets and colour tags, a trailing backslash.
const std::vector<std::string> kHostileNames = {"Cove\\&Reef", "x^/y", "a^b", "^<CFFFF0000>red^<C> ", "back\\", "^"};

TEST_F(GameScreensTest, NamesThatAreNotOursShowAsTheyAreInListsTablesAndTheLog) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  TCampaigns campaigns;
  // Target and Last follow the hostile names, so deleting Target must leave the hostile names in
  // order followed by Last.
  for (const std::string& name : kHostileNames) campaigns.push_back({name, {"Cove"}});
  campaigns.push_back({"Target", {"Cove"}});
  campaigns.push_back({"Last", {"Cove"}});
  ASSERT_EQ(WriteCampaigns(campaigns), 0);
  Start({"--play", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);

  // One row per campaign, each showing its name; the highlighted one is the one deleted.
  auto* list = dynamic_cast<TList*>(App->FindGUIItem("CampList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ItemCount, int32_t(campaigns.size()));
  int32_t target = -1;
  for (int32_t row = 0; row < list->ItemCount; ++row) {
    // Each row's drawn text must end with a space and the whole name, so separators, carets and
    // colour tags in a name show as characters, not as tags or extra rows.
    EXPECT_TRUE(Drawn(list->Item(row)).ends_with(" " + campaigns[size_t(row)].CampaignName)) << list->Item(row);
    if (Drawn(list->Item(row)).ends_with(" Target")) target = row;
  }
  ASSERT_GE(target, 0);
  // Picking through the event sets the app's selected campaign, which DelCampaignBut then deletes.
  Pick("CampList", target);
  Click("DelCampaignBut");
  std::vector<std::string> expected = kHostileNames;
  expected.push_back("Last");
  EXPECT_EQ(CampaignNames(), expected);
  TCampaigns stored;
  // The delete is written at once to the user's file, which holds the same count as the list.
  ASSERT_EQ(ReadCampaigns(stored, (Data.Path() / "rcssaver" / "campaigns.dat").string()), 0);
  EXPECT_EQ(stored.size(), expected.size());

  auto* results = dynamic_cast<TTable*>(App->FindGUIItem("LevelResultsTable"));
  auto* log = dynamic_cast<TMessagesList*>(App->FindGUIItem("GameMessages"));
  ASSERT_NE(results, nullptr);
  ASSERT_NE(log, nullptr);
  for (const std::string& name : kHostileNames) {
    // A level title in the editor's lists.
    App->Levels[0].LevelTitle = name;
    Click("NewCampaignBut");
    Pick("AMapsList", 0);
    Click("CampaignAddBut");
    for (const char* levels : {"AMapsList", "CMapsList"}) {
      const auto* rows = dynamic_cast<TList*>(App->FindGUIItem(levels));
      ASSERT_NE(rows, nullptr);
      // One row in each list shows that a separator in the title did not split the row.
      ASSERT_EQ(rows->ItemCount, 1) << levels << " with " << name;
      EXPECT_TRUE(Drawn(rows->Item(0)).ends_with(" " + name)) << rows->Item(0);
    }

    // A player name in the results table and in the message log.
    for (TPlayer& player : App->Players) player.Kind = player_kind::Off;
    App->Players[0] = {name, -1, tank_controller::Hard, {}, 300, 0, 2};
    App->Players[1] = {"Bo", -1, tank_controller::Easy, {}, 100, 0, 1};
    // The name in slot 0 and Bo in slot 1 must still give three columns and two name cells,
    // whatever separators the name holds.
    App->FillResults("LevelResultsTable", true);
    TStringArray columns, names;
    ASSERT_EQ(SplitString(results->Text, TTable::kColumnSeparator, columns, true), 3) << name;
    SplitString(columns[0], TList::kItemSeparator, names, true);
    ASSERT_EQ(names.size(), 2u) << name;
    EXPECT_EQ(Drawn(names[0]), name);

    App->AddGameMessage(1, {name, "Bo"});  // "%% destroyed by %%"
    TSimpleMarkup line;
    line.SetText(log->Item(log->ItemCount - 1));
    EXPECT_EQ(line.Plain, name + " destroyed by Bo");
    // No tags means carets and colour codes in the name went into the log as plain text.
    EXPECT_EQ(line.TagCount, 0) << name;
    TStringArray lines;
    SplitString(log->Text, TList::kItemSeparator, lines, true);
    EXPECT_EQ(lines, log->Items) << "the log's text holds its lines as they are";
  }
}

TEST_F(GameScreensTest, CampaignsAreReadFromTheFileTheyAreWrittenToWithBothFilesPresent) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Writer.WriteLevel(2, "Reef", 5, 4);
  const std::string userFile = (Data.Path() / "rcssaver" / "campaigns.dat").string();
  // Runs once with the installation writable and once read-only; both files are written again each
  // pass, so the second pass starts from the same state.
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "the installation can be written" : "the installation is read-only");
    ASSERT_EQ(WriteCampaigns({{"Installed", {"Cove"}}}), 0);
    std::filesystem::create_directories(Data.Path() / "rcssaver");
    ASSERT_EQ(WriteCampaigns({{"Users", {"Cove"}}}, userFile), 0);
    System.FoldersWritable = writable;
    Start({"--play", "--fixed-step"});
    ASSERT_FALSE(Starter->Terminated);
    // A writable installation reads its own file, a read-only one reads the user's, and a change
    // must land in that same file to last to the next start.
    EXPECT_EQ(CampaignNames(), std::vector<std::string>{writable ? "Installed" : "Users"});

    // A campaign made and the old one deleted stay so at the next start.
    Click("NewCampaignBut");
    // Row 1 is Reef, so only Reef's campaign is left after Installed or Users, at row 0, is
    // deleted.
    Pick("AMapsList", 1);
    Click("CampaignAddBut");
    Click("CampaignDoneBut");
    Pick("CampList", 0);
    Click("DelCampaignBut");
    Start({"--play", "--fixed-step"});
    ASSERT_EQ(App->Campaigns.size(), 1u);
    EXPECT_EQ(App->Campaigns[0].Maps, std::vector<std::string>{"Reef"});
  }
}

TEST_F(GameScreensTest, APlayerNameFromTheSettingsIsCutToWhatTheScreensShow) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  std::filesystem::create_directories(Data.Path() / "rcssaver");
  // A 100000-character player name in the user's settings file.
  WriteText((Data.Path() / "rcssaver" / "rcssaver.ini").string(), "Player01Name = " + std::string(100000, 'N') + "\r\n");
  Start({"--windowed", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  EXPECT_EQ(App->Players[0].Name.size(), kPlayerNameLength);
  TOption setting;
  App->Config->GetOption("Player01Name", setting);
  // The cut applies to the stored option too, not only to the player.
  EXPECT_EQ(setting.Value.size(), kPlayerNameLength) << "the options screen shows the same";
}

}  // namespace
