// The game application on the fake platform with a small data set: the
// levels it starts, the players of a campaign, the key rule of a saver, the
// advert's timing, and a whole demo game up to the next game's start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "basics/file_stream.h"
#include "data_set_fixture.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/gui/zooming_message.h"
#include "engine/input/key_codes.h"
#include "engine/terrain/landscape.h"
#include "game/app/rc_app.h"
#include "game/game_world.h"
#include "game/levels/campaigns.h"
#include "game/tank.h"
#include "rc_app_fixture.h"

namespace {

TEST_F(RCAppTest, TheFirstRandomLevelOfOneOrTwoLevelFilesIsTheFirstAndTheWorldSpansTheMap) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Start({"--windowed", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(App->StartRandomLevel());
    EXPECT_EQ(App->CurrentLevel, 0);
  }
  const TVector3 extent = App->World->Extent;
  EXPECT_EQ(extent.X, 81920);
  EXPECT_EQ(extent.Y, 24384);
  EXPECT_EQ(extent.Z, 8192);
  ASSERT_NE(App->World->Landscape, nullptr);
  EXPECT_EQ(App->World->Landscape->Map, App->HeightMap.get());
  std::string version;
  App->GetItemText("InfoVersion", version);
  EXPECT_EQ(version, "Version 1.0ss");

  Writer.WriteLevel(2, "Reef", 5, 4);
  Start({"--windowed", "--fixed-step"});
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(App->StartRandomLevel());
    EXPECT_EQ(App->CurrentLevel, 0);
  }
}

TEST_F(RCAppTest, ACampaignIsPlayedByAsManyPlayersAsItsSmallestLevelHasPlaces) {
  Writer.WriteLevel(1, "Four", 3, 4);
  Writer.WriteLevel(2, "Six", 5, 6);
  Writer.WriteLevel(3, "Three", 7, 3);
  ASSERT_EQ(WriteCampaigns({{"Tour", {"Four", "Six", "Three"}}}), 0);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  EXPECT_EQ(App->PlayerCount, 3);
  EXPECT_EQ(Tanks(), 3);
  EXPECT_EQ(App->CurrentCampaign.CampaignName, "Tour");
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
    EXPECT_EQ(App->Players[size_t(slot)].TakesPart(), slot < 3) << slot;
}

TEST_F(RCAppTest, WithoutCampaignsOrWithCampaignsOfUnknownLevelsEveryLevelIsPlayed) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Writer.WriteLevel(2, "Reef", 5, 5);
  for (const bool unknownLevels : {false, true}) {
    if (unknownLevels) ASSERT_EQ(WriteCampaigns({{"Lost", {"Nowhere", "Atlantis"}}}), 0);
    Start({"/s", "--fixed-step"});
    ASSERT_FALSE(Starter->Terminated);
    EXPECT_EQ(App->CurrentCampaign.MapCount(), 2);
    EXPECT_EQ(App->PlayerCount, 4);
    EXPECT_EQ(Tanks(), 4);
    EXPECT_EQ(App->GUIState, gui_state::Play) << "no results screen it would never leave";
  }
}

TEST_F(RCAppTest, ALevelThatCannotBePlayedIsReportedOnceAndSkipped) {
  Writer.WriteLevel(1, "Bare", 3, -1);  // no "TankPlaces"
  Writer.WriteLevel(2, "Cove", 5, 4);
  testing::internal::CaptureStderr();
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(App->StartLevel(0));
  for (int i = 0; i < 6; ++i) {
    App->NewGame();
    EXPECT_EQ(App->CurrentLevel, 1);
    EXPECT_EQ(Tanks(), 2) << "as many players as the smaller level has places, at least two";
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string report = "level Bare cannot be played: its scene has no \"TankPlaces\"";
  ASSERT_NE(errors.find(report), std::string::npos) << errors;
  EXPECT_EQ(errors.find(report, errors.find(report) + 1), std::string::npos) << "reported once";

  // No level at all: the program ends.
  std::filesystem::remove("levels/Cove.vsd");
  testing::internal::CaptureStderr();
  Start({"/s", "--fixed-step"});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no level can be played"), std::string::npos);
  EXPECT_TRUE(Starter->Terminated);
}

TEST_F(RCAppTest, HumanStoredForAPlayerPlaysAsAMediumComputerPlayer) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  std::filesystem::create_directories("rcssaver");
  WriteText("rcssaver/rcssaver.ini", "[Settings]\nPlayer01AI=Human\nPlayer02AI=Hard\nPlayer03AI=\n");
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  EXPECT_EQ(App->Players[0].Kind, tank_controller::Medium);
  EXPECT_EQ(App->Players[1].Kind, tank_controller::Hard);
  EXPECT_FALSE(App->Players[2].TakesPart()) << "the empty choice counts as off";
  ASSERT_NE(App->Players[0].Tank, nullptr);
  EXPECT_EQ(App->Players[0].Tank->Controller, tank_controller::Medium);
}

TEST_F(RCAppTest, InFullScreenSpaceAndTheViewKeysKeepItRunningUntilAnotherKey) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  struct Case {
    std::vector<std::string> Mode;
    uint8_t Key;
    bool Ends;
  };
  const Case cases[] = {
      {{"/s"}, uint8_t('Q'), false},    {{"/s"}, kKeys.PageDown, false}, {{"/s"}, kKeys.MouseRight, false},
      {{"/s"}, kKeys.Escape, true},     {{"/s"}, uint8_t('X'), true},    {{"/s"}, kKeys.Space, true},
      {{"/p", "77"}, kKeys.Escape, false}, {{"/p", "77"}, kKeys.Space, false},
  };
  System.ForeignWindows[77] = TRect{100, 50, 252, 162};
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.Mode;
    arguments.push_back("--fixed-step");
    Start(arguments);
    ASSERT_FALSE(Starter->Terminated);
    Press(c.Key);
    EXPECT_EQ(Starter->Terminated, c.Ends) << c.Mode[0] << " key " << int(c.Key);
  }
  EXPECT_TRUE(System.OpenedLinks.empty()) << "Space opens nothing while \"Home\" is empty";

  // With "Home" set to a web address Space opens it; other targets are never opened.
  std::filesystem::create_directories("rcssaver");
  for (const auto& [home, opened] : {std::pair{"https://example.org/raze", true}, {"/usr/bin/xterm", false},
                                     {"file:///etc/passwd", false}}) {
    System.OpenedLinks.clear();
    App.reset();  // it writes its settings file when it ends
    WriteText("rcssaver/rcssaver.ini", std::string("[Settings]\nHome=") + home + "\n");
    Start({"/s", "--fixed-step"});
    Press(kKeys.Space);
    EXPECT_TRUE(Starter->Terminated);
    EXPECT_EQ(System.OpenedLinks, opened ? std::vector<std::string>{home} : std::vector<std::string>{}) << home;
  }
}

// A tap shorter than a frame: the key is up again before its key-down is taken.
TEST_F(RCAppTest, AKeyTappedWithinAFrameCountsAsPressed) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  for (const auto& [key, ends] : {std::pair{kKeys.Escape, true}, {uint8_t('X'), true}, {uint8_t('Q'), false}}) {
    Start({"/s", "--fixed-step"});
    ASSERT_FALSE(Starter->Terminated);
    System.Queue(WM_KEYDOWN, key, KeyLParam(false, false, false), Starter->Handle);
    System.Queue(WM_KEYUP, key, KeyLParam(false, true, true), Starter->Handle);
    for (int frame = 0; frame < 10 && !Starter->Terminated; ++frame) App->Step();
    EXPECT_EQ(Starter->Terminated, ends) << "key " << int(key);
  }
}

TEST_F(RCAppTest, TheAdvertComesTenSecondsAfterTheStartThenEveryThirty) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_NE(App->AdvertMessage, nullptr);
  const uint32_t start = App->FrameTime;
  std::vector<uint32_t> shown;
  while (App->FrameTime - start < 75000 && !Starter->Terminated) {
    const uint32_t before = App->AdvertTime;
    App->Step();
    if (App->AdvertTime != before) shown.push_back(App->FrameTime - start);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NEAR(shown[0], 10000, 60);
  EXPECT_NEAR(shown[1], 40000, 60);
  EXPECT_NEAR(shown[2], 70000, 60);
}

TEST_F(RCAppTest, TheCameraLooksDownToStayAboveTheGroundButNeverStraightDown) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  App->Transitioning = false;
  App->Orbit.Pitch = -0.5f;
  App->Orbit.LogDistance = std::log(24000.0f);
  App->Orbit.Y = 5000;
  TCamera camera;
  App->ComputeCamera(camera);
  EXPECT_FLOAT_EQ(App->Orbit.Pitch, -0.5f) << "a camera above the ground keeps its pitch";
  EXPECT_GT(camera.Y, float(App->HeightMap->GetHeight(camera.X, camera.Z)));

  App->Orbit.Y = -60000;  // far under the island: no pitch lifts the camera out
  App->ComputeCamera(camera);
  EXPECT_GE(App->Orbit.Pitch, -85 * std::numbers::pi_v<float> / 180 - 1e-5f);
  EXPECT_LT(App->Orbit.Pitch, -1.4f);
}

TEST_F(RCAppTest, ADemoGameIsPlayedToItsEndAndTheNextGameStarts) {
  Writer.WriteLevel(1, "Cove", 3, 2);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_EQ(App->GamesStarted, 1u);
  EXPECT_EQ(Tanks(), 2);
  const auto* messages = dynamic_cast<TList*>(App->FindGUIItem("GameMessages"));
  ASSERT_NE(messages, nullptr);
  int frames = 0;
  std::string lastMessage;
  while (App->GamesStarted == 1 && !Starter->Terminated && frames < 60000) {
    App->Step();
    ++frames;
    if (!messages->Items.empty()) lastMessage = messages->Items.back();
  }
  EXPECT_NE(lastMessage.find(" wins"), std::string::npos) << lastMessage;
  ASSERT_EQ(App->GamesStarted, 2u) << "after " << frames << " frames";
  EXPECT_FALSE(Starter->Terminated);
  EXPECT_EQ(Tanks(), 2);
  EXPECT_EQ(App->GUIState, gui_state::Play);
  EXPECT_TRUE(messages->Items.empty()) << "a new level starts with an empty log";
}

}  // namespace
