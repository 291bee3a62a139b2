// The game's screens on the fake platform: the results table, the campaign
// editor and its file, and a whole game a person plays with --play, driven by
// scripted clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "basics/text.h"
#include "engine/gui/editor.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/input/key_codes.h"
#include "game/levels/campaigns.h"
#include "game/tank.h"
#include "rc_app_fixture.h"

namespace {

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

  void Click(const char* name) {
    TGUIItem* item = App->FindGUIItem(name);
    ASSERT_NE(item, nullptr) << name;
    App->OnClick(item);
  }
  void SetKind(int32_t slot, int32_t kind) {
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
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) App->Players[size_t(slot)].Kind = player_kind::Off;
  App->Players[1] = {"Bo", -1, tank_controller::Hard, {}, 300, 0, 2};
  App->Players[3] = {"Cy", -1, tank_controller::Easy, {}, 500, 0, 1};
  App->FillResults("LevelResultsTable", true);
  auto* table = dynamic_cast<TTable*>(App->FindGUIItem("LevelResultsTable"));
  ASSERT_NE(table, nullptr);
  TStringArray columns;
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
  ASSERT_EQ(levels->Items.size(), 2u);
  levels->Select(1);
  Click("CampaignAddBut");
  Click("CampaignDoneBut");  // an empty name stays empty
  EXPECT_EQ(App->GUIState, gui_state::GameOptions);
  const std::string userFile = (Data.Path() / "rcssaver" / "campaigns.dat").string();
  TCampaigns stored;
  ASSERT_EQ(ReadCampaigns(stored, userFile), 0);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].CampaignName, "");
  EXPECT_EQ(stored[1].Maps, std::vector<std::string>{"Reef"});

  auto* campaigns = dynamic_cast<TList*>(App->FindGUIItem("CampList"));
  ASSERT_NE(campaigns, nullptr);
  campaigns->Select(0);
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
  while (App->GUIState == gui_state::Play && frames < 60000 && !Starter->Terminated) {
    TTank* tank = App->GameWorld()->CurrentTank;
    const int turn = App->GameWorld()->TurnCycle;
    if (tank && tank == App->Players[0].Tank && turn != lastTurn && App->Players[1].Tank) {
      lastTurn = turn;
      System.Ticks += 1000;  // a person's clicks are seconds apart, never a double click
      TVector4 screen;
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
  EXPECT_EQ(App->GUIState, rc_state::LevelResults) << "after " << frames << " frames";
}

}  // namespace
