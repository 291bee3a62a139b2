// The game application on the fake platform with a small data set: the
// levels it starts, the players of a campaign, the key rule of a saver, the
// advert's timing, and a whole demo game up to the next game's start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "basics/file_stream.h"
#include "basics/run_counters.h"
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

// With one or two level files, every random start is expected to land on level 0.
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
  ASSERT_NE(WorldLandscape(*App->World), nullptr);
  EXPECT_EQ(WorldLandscape(*App->World)->Map, App->HeightMap.get());
  // The "%%" placeholder the fixture wrote into both scene texts is replaced by the version.
  std::string version;
  App->GetItemText("InfoVersion", version);
  EXPECT_EQ(version, "Version 1.0ss");
  App->GetItemText("CreditsVersion", version);
  EXPECT_EQ(version, "Credits 1.0ss");

  // Starting again makes the application read the level list once more, now with the second file.
  Writer.WriteLevel(2, "Reef", 5, 4);
  Start({"--windowed", "--fixed-step"});
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(App->StartRandomLevel());
    EXPECT_EQ(App->CurrentLevel, 0);
  }
}

// The levels have 4, 6 and 3 places, so the smallest, 3, sets the player count. Slots 3 and up
// take no part.
TEST_F(RCAppTest, ACampaignIsPlayedByAsManyPlayersAsItsSmallestLevelHasPlaces) {
  Writer.WriteLevel(1, "Four", 3, 4);
  Writer.WriteLevel(2, "Six", 5, 6);
  Writer.WriteLevel(3, "Three", 7, 3);
  // WriteCampaigns is expected to return 0 when the campaign file is written.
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
  // The first pass has no campaign file at all. The second has a campaign that names only levels
  // that do not exist. Both fall back to the two levels, and 4 players is the smaller of their 4
  // and 5 places.
  for (const bool unknownLevels : {false, true}) {
    if (unknownLevels) {
      ASSERT_EQ(WriteCampaigns({{"Lost", {"Nowhere", "Atlantis"}}}), 0);
    }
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
  // Stderr is captured over the start, three further StartLevel(0) calls and six new games, to
  // prove the report appears once in all of them.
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
  // A second search that starts one character past the first hit must find nothing.
  EXPECT_EQ(errors.find(report, errors.find(report) + 1), std::string::npos) << "reported once";

  // No level at all: the program ends.
  std::filesystem::remove("levels/Cove.vsd");
  // With Cove's scene removed, neither level can be played, so the start reports this and
  // terminates.
  testing::internal::CaptureStderr();
  Start({"/s", "--fixed-step"});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no level can be played"), std::string::npos);
  EXPECT_TRUE(Starter->Terminated);
}

TEST_F(RCAppTest, ALevelWithAFileMissingOrDamagedIsReportedOnceAndSkipped) {
  namespace fs = std::filesystem;
  // 600 bytes, each below 251, made from a fixed formula, so every run writes the same unreadable
  // level file.
  std::string noise(600, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
  struct TCase {
    const char* Label;
    std::function<void()> Damage;
    std::vector<std::string> Arguments;
    std::string Report;
  };
  // Each case damages one Cove file. The first three ask for Cove by name, so the damage is met
  // when that level is loaded. The last breaks the level file itself. In every case Reef, index 1,
  // must be played.
  const TCase cases[] = {
      {"no terrain file", [] { fs::remove("levels/Cove.map"); }, {"--level", "Cove"},
       "level Cove cannot be played: its terrain levels/Cove.map is missing"},
      {"a terrain of 7 bytes", [] { WriteText("levels/Cove.map", std::string("MAP:\x02\0\x04", 7)); },
       {"--level", "Cove"}, "level Cove cannot be played: its terrain levels/Cove.map is damaged"},
      {"a scene that lost its last item", [this] { Writer.CutSceneShort("Cove"); }, {"--level", "Cove"},
       "level Cove cannot be played: its scene levels/Cove.vsd is damaged"},
      {"a level file of random bytes", [&noise] { WriteText("levels/Cove.rcl", noise); }, {},
       "levels/Cove.rcl is a bad level"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Rewriting both levels at the top of each case undoes the damage left by the case before.
    Writer.WriteLevel(1, "Cove", 3, 4);
    Writer.WriteLevel(2, "Reef", 5, 4);
    c.Damage();
    testing::internal::CaptureStderr();
    std::vector<std::string> arguments = {"/s", "--fixed-step"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    Start(arguments);
    // On failure the captured stderr is shown and the test stops, so the capture is not read
    // twice.
    ASSERT_FALSE(Starter->Terminated) << testing::internal::GetCapturedStderr();
    EXPECT_EQ(App->CurrentLevel, 1);
    // Six further new games must all stay on Reef with its 4 places.
    for (int game = 0; game < 6; ++game) {
      App->NewGame();
      EXPECT_EQ(App->CurrentLevel, 1);
      EXPECT_EQ(Tanks(), 4);
    }
    EXPECT_EQ(App->GUIState, gui_state::Play);
    const std::string errors = testing::internal::GetCapturedStderr();
    const size_t report = errors.find(c.Report);
    EXPECT_NE(report, std::string::npos) << errors;
    if (report != std::string::npos) {
      EXPECT_EQ(errors.find(c.Report, report + 1), std::string::npos) << "reported once: " << errors;
    }
  }

  // Only when no level file can be read does the program end.
  WriteText("levels/Reef.rcl", noise);
  // Now both level files are noise, so no level can be listed and the start ends the program.
  testing::internal::CaptureStderr();
  Start({"/s", "--fixed-step"});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("are missing or damaged"), std::string::npos);
  EXPECT_TRUE(Starter->Terminated);
}

// The campaign holds one real map and one unknown map. In each of 16 starts, exactly one level
// must be started, whichever map the campaign begins from, and it must be Cove with its 2 places.
TEST_F(RCAppTest, ACampaignWithAMapOfNoLevelPlaysALevelInEveryGame) {
  Writer.WriteLevel(1, "Cove", 3, 2);
  ASSERT_EQ(WriteCampaigns({{"Half", {"Cove", "Nowhere"}}}), 0);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_EQ(App->CurrentCampaign.CampaignName, "Half");
  // Each time as after a game's end: a campaign from a random map on.
  for (int game = 0; game < 16; ++game) {
    // RunCounters is global and grows over the whole test, so only the difference across one call
    // is checked.
    const uint64_t levels = RunCounters.LevelsStarted;
    App->StartCampaign();
    EXPECT_EQ(RunCounters.LevelsStarted, levels + 1) << "game " << game;
    EXPECT_EQ(App->GUIState, gui_state::Play) << "game " << game;
    EXPECT_EQ(Tanks(), 2) << "game " << game;
  }
}

TEST_F(RCAppTest, HumanStoredForAPlayerPlaysAsAMediumComputerPlayer) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  std::filesystem::create_directories("rcssaver");
  // The keys are numbered from 01. "Human" is expected to become Medium, and an empty value
  // switches the player off.
  WriteText("rcssaver/rcssaver.ini", "[Settings]\nPlayer01AI=Human\nPlayer02AI=Hard\nPlayer03AI=\n");
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  EXPECT_EQ(App->Players[0].Kind, tank_controller::Medium);
  EXPECT_EQ(App->Players[1].Kind, tank_controller::Hard);
  EXPECT_FALSE(App->Players[2].TakesPart()) << "the empty choice counts as off";
  ASSERT_NE(App->Players[0].Tank, nullptr);
  EXPECT_EQ(App->Players[0].Tank->Controller, tank_controller::Medium);
}

// Only the value "Yes", in either case, doubles the rate. "On", "No", "1" and no setting at all
// keep one tick per 30 ms, about 33.3 ticks a second, against 66.7 with "Yes".
TEST_F(RCAppTest, ComputerTurnsTickTwiceAsOftenOnlyWithFastAIYes) {
  Writer.WriteLevel(1, "Cove", 3, 2);
  std::filesystem::create_directories("rcssaver");
  struct Case {
    const char* Settings;
    double TicksPerSecond;
  };
  // One tick of 30 ms, or of 15 ms in a fast computer turn.
  const Case cases[] = {
      {"", 1000.0 / 30},          {"FastAI = On\r\n", 1000.0 / 30}, {"FastAI = No\r\n", 1000.0 / 30},
      {"FastAI = 1\r\n", 1000.0 / 30}, {"FastAI = Yes\r\n", 1000.0 / 15}, {"fastai = yes\r\n", 1000.0 / 15},
  };
  for (const Case& c : cases) {
    // The old application must be gone before the file is written, or its own write at the end
    // would replace the case's settings.
    App.reset();  // it writes its settings
    WriteText("rcssaver/rcssaver.ini", c.Settings);
    Start({"/s", "--fixed-step"});
    ASSERT_FALSE(Starter->Terminated) << c.Settings;
    const TGameWorld& game = *App->GameWorld();
    // Ticks counted over the clock of the frames that run a computer player's turn.
    uint32_t ticks = 0, milliseconds = 0;
    // Stops after 20000 frames or once 6000 ms of computer turns have been measured.
    for (int frame = 0; frame < 20000 && milliseconds < 6000 && !Starter->Terminated; ++frame) {
      // The state is sampled before the step, so a frame's ticks and milliseconds are counted for
      // the turn that was running when it began.
      const bool computerTurn = game.CurrentTank && game.CurrentTank->IsComputerPlayer();
      const int32_t tickCount = game.TickCount;
      const uint32_t time = App->FrameTime;
      App->Step();
      if (!computerTurn) continue;
      ticks += uint32_t(game.TickCount - tickCount);
      milliseconds += App->FrameTime - time;
    }
    // For example, 6000 ms of 15 ms ticks is 400 ticks, and 400 * 1000 / 6000 gives 66.7. The
    // result may be off by one tick a second.
    EXPECT_NEAR(ticks * 1000.0 / milliseconds, c.TicksPerSecond, 1) << c.Settings;
  }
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
  // Window 77 is the preview's parent, 252 - 100 = 152 wide and 162 - 50 = 112 high.
  System.ForeignWindows[77] = TRect{100, 50, 252, 162};
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.Mode;
    arguments.push_back("--fixed-step");
    Start(arguments);
    ASSERT_FALSE(Starter->Terminated);
    Press(c.Key);
    EXPECT_EQ(Starter->Terminated, c.Ends) << c.Mode[0] << " key " << int(c.Key);
  }
  // Space did end the full-screen runs above, but with no "Home" set nothing was opened.
  EXPECT_TRUE(System.OpenedLinks.empty()) << "Space opens nothing while \"Home\" is empty";

  // With "Home" set to a web address Space opens it; other targets are never opened.
  std::filesystem::create_directories("rcssaver");
  // Only the https address is opened. The program path and the file address are not, though Space
  // still ends the saver.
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
    // Both messages are queued before any frame runs, so the key is already up when its key-down
    // is handled.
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
  // 75 seconds cover the showings due at 10, 40 and 70 seconds after the start.
  while (App->FrameTime - start < 75000 && !Starter->Terminated) {
    const uint32_t before = App->AdvertTime;
    App->Step();
    // A change of AdvertTime marks the frame in which the advert was shown.
    if (App->AdvertTime != before) shown.push_back(App->FrameTime - start);
  }
  ASSERT_EQ(shown.size(), 3u);
  // Each comes with the first frame past its time, counted from the one before: never
  // early, and each at most one frame (a 30 ms tick) later than the one before it.
  for (uint32_t k = 0; k < 3; ++k) {
    // For example, with k = 2 the third showing must fall in the range above 70000 ms and up to
    // 70090 ms.
    EXPECT_GT(shown[k], 10000 + 30000 * k) << k;
    EXPECT_LE(shown[k], 10000 + 30000 * k + 30 * (k + 1)) << k;
  }
}

TEST_F(RCAppTest, TheCameraLooksDownToStayAboveTheGroundButNeverStraightDown) {
  Writer.WriteLevel(1, "Cove", 3, 4);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  App->Transitioning = false;
  App->Orbit.Pitch = -0.5f;
  // The orbit keeps the natural log of its distance. This is a distance of 24000.
  App->Orbit.LogDistance = std::log(24000.0f);
  App->Orbit.Y = 5000;
  TCamera camera;
  App->ComputeCamera(camera);
  EXPECT_FLOAT_EQ(App->Orbit.Pitch, -0.5f) << "a camera above the ground keeps its pitch";
  EXPECT_GT(camera.Y, float(App->HeightMap->GetHeight(camera.X, camera.Z)));

  App->Orbit.Y = -60000;  // far under the island: no pitch lifts the camera out
  App->ComputeCamera(camera);
  // The pitch must be at least -85 degrees, about -1.4835 radians, and steeper than -1.4.
  EXPECT_GE(App->Orbit.Pitch, -85 * std::numbers::pi_v<float> / 180 - 1e-5f);
  EXPECT_LT(App->Orbit.Pitch, -1.4f);
}

TEST_F(RCAppTest, EachTurnStartsOnceInTheFrameAfterTheWorldEndsTheOneBefore) {
  Writer.WriteLevel(1, "Cove", 3, 2);
  Start({"/s", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  const TGameWorld& game = *App->GameWorld();
  ASSERT_EQ(game.CurrentTank, nullptr);
  std::vector<int32_t> starts;  // the tick counts of the frames that started a turn
  // Stops after four turn starts, or once a second game begins or a tank is lost, so that all the
  // starts belong to one game.
  for (int frame = 0; frame < 6000 && starts.size() < 4 && App->GamesStarted == 1 && Tanks() == 2; ++frame) {
    const auto before = std::pair(game.TurnCycle, game.CurrentIndex);
    App->Step();
    // A turn start shows as a change of the pair of turn cycle and current index.
    if (std::pair(game.TurnCycle, game.CurrentIndex) != before) starts.push_back(game.TickCount);
  }
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_LE(starts[0], 1) << "the new game's first turn starts in the first frame";
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GT(starts[i] - starts[i - 1], 60) << "a turn ends only after the pause of 60 ticks";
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
  // The 60000-frame cap ends the loop if the game never finishes.
  while (App->GamesStarted == 1 && !Starter->Terminated && frames < 60000) {
    App->Step();
    ++frames;
    // The last message is kept each frame because the new game clears the log.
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
