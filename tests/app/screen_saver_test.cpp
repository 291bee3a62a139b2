// The screen-saver rules, driven through the application and the fake window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app_test_support.h"

namespace {

// Tells whether any message passed on to the default window procedure had the given message code.
bool DefaultSaw(const TFakeWindowSystem& system, uint32_t message) {
  return std::any_of(system.DefaultCalls.begin(), system.DefaultCalls.end(),
                     [&](const TWindowMessage& call) { return call.Message == message; });
}

TEST(ScreenSaverTest, TheTenthMouseMessageEndsFullScreenModeOneMessageAFrame) {
  TFakeSaver saver({"/s"});
  const uint32_t mouse[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  // Ten messages cycle through a move and the three button presses.
  for (int i = 0; i < 10; ++i) saver.System.Queue(mouse[i % 4]);

  // Nine steps take nine messages, and the tenth is still queued.
  EXPECT_EQ(saver.StepUntilStopped(9), 9);
  EXPECT_FALSE(saver.Starter->Terminated) << "nine mouse messages are tolerated";
  EXPECT_EQ(saver.System.PendingMessages(), 1u) << "one message is taken per frame";

  saver.App->Step();
  EXPECT_TRUE(saver.Starter->Terminated);
}

TEST(ScreenSaverTest, AButtonPressCountsLikeAMove) {
  TFakeSaver saver({"/s"});
  for (int i = 0; i < 9; ++i) saver.System.Queue(WM_MOUSEMOVE);
  saver.System.Queue(WM_LBUTTONDOWN);
  // The button press is the tenth message, so the saver stops on the tenth step.
  EXPECT_EQ(saver.StepUntilStopped(20), 10);
}

// A message queued Repeat times in a mode given by Arguments, and whether the saver must stop.
struct TStopCase {
  const char* Label;
  std::vector<std::string> Arguments;
  uint32_t Message;
  TWParam WParam;
  int Repeat;
  bool Stops;
};

class ScreenSaverStopTest : public testing::TestWithParam<TStopCase> {};

TEST_P(ScreenSaverStopTest, StopsByTheRulesOfItsMode) {
  const TStopCase& c = GetParam();
  TFakeSaver saver(c.Arguments);
  for (int i = 0; i < c.Repeat; ++i) saver.System.Queue(c.Message, c.WParam);
  // One frame is stepped per queued message, because each frame takes one message.
  saver.StepUntilStopped(c.Repeat);
  EXPECT_EQ(saver.Starter->Terminated, c.Stops);
}

const std::vector<std::string> kFullScreen = {"/s"};
// In both the preview and the lent mode, 77 is passed as the parent window.
const std::vector<std::string> kPreview = {"/p", "77"};
const std::vector<std::string> kLent = {"-window-id", "77"};
const std::vector<std::string> kPlain = {"--windowed"};

// In this table, full screen stops on deactivation or hiding but not on keys. Preview stops only
// when hidden, the lent window never stops, and the plain window stops only when hidden.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenSaverStopTest,
    testing::Values(
        TStopCase{"FullScreenDeactivatedApp", kFullScreen, WM_ACTIVATEAPP, 0, 1, true},
        TStopCase{"FullScreenDeactivated", kFullScreen, WM_ACTIVATE, WA_INACTIVE, 1, true},
        TStopCase{"FullScreenNonClientDeactivated", kFullScreen, WM_NCACTIVATE, 0, 1, true},
        TStopCase{"FullScreenActivatedMinimised", kFullScreen, WM_ACTIVATE, 0x10000 | WA_ACTIVE, 1, false},
        TStopCase{"FullScreenActivatedApp", kFullScreen, WM_ACTIVATEAPP, 1, 1, false},
        TStopCase{"FullScreenHidden", kFullScreen, WM_SHOWWINDOW, 0, 1, true},
        TStopCase{"FullScreenShown", kFullScreen, WM_SHOWWINDOW, 1, 1, false},
        TStopCase{"FullScreenKeys", kFullScreen, WM_KEYDOWN, 'Q', 20, false},
        TStopCase{"PreviewDeactivatedApp", kPreview, WM_ACTIVATEAPP, 0, 1, false},
        TStopCase{"PreviewDeactivated", kPreview, WM_ACTIVATE, WA_INACTIVE, 1, false},
        TStopCase{"PreviewMouse", kPreview, WM_MOUSEMOVE, 0, 20, false},
        TStopCase{"PreviewHidden", kPreview, WM_SHOWWINDOW, 0, 1, true},
        TStopCase{"LentDeactivatedApp", kLent, WM_ACTIVATEAPP, 0, 1, false},
        TStopCase{"LentButtons", kLent, WM_LBUTTONDOWN, 0, 20, false},
        TStopCase{"LentHidden", kLent, WM_SHOWWINDOW, 0, 1, false},
        TStopCase{"LentDeactivated", kLent, WM_ACTIVATE, WA_INACTIVE, 1, false},
        TStopCase{"PlainDeactivatedApp", kPlain, WM_ACTIVATEAPP, 0, 1, false},
        TStopCase{"PlainMouse", kPlain, WM_MOUSEMOVE, 0, 20, false},
        TStopCase{"PlainHidden", kPlain, WM_SHOWWINDOW, 0, 1, true}),
    [](const testing::TestParamInfo<TStopCase>& info) { return info.param.Label; });

// WM_CLOSE is passed to the default procedure, which destroys the window and leaves WM_QUIT in the
// queue.
TEST(ScreenSaverTest, CloseReachesTheDefaultProcedureWhichDestroysTheWindow) {
  TFakeSaver saver({"/s"});
  saver.System.Queue(WM_CLOSE);
  saver.App->Step();
  EXPECT_TRUE(saver.Starter->Terminated);
  EXPECT_TRUE(DefaultSaw(saver.System, WM_CLOSE));
  EXPECT_FALSE(saver.System.WindowExists(saver.Starter->Handle));
  TWindowMessage quit;
  ASSERT_TRUE(saver.System.PeekMessage(quit));
  EXPECT_EQ(quit.Message, WM_QUIT);
}

// SC_CLOSE and SC_SCREENSAVE are held back, so the last default call is the key menu and no
// WM_CLOSE follows.
TEST(ScreenSaverTest, TheSystemMenuNeitherClosesTheSaverNorStartsAnother) {
  TFakeSaver saver({"/s"});
  for (TWParam command : {SC_CLOSE, SC_SCREENSAVE, SC_KEYMENU})
    saver.System.Queue(WM_SYSCOMMAND, command);
  saver.StepUntilStopped(3);
  EXPECT_FALSE(saver.Starter->Terminated);
  ASSERT_EQ(saver.System.DefaultCalls.back().Message, WM_SYSCOMMAND);
  EXPECT_EQ(saver.System.DefaultCalls.back().WParam, SC_KEYMENU) << "only the key menu passes";
  EXPECT_FALSE(DefaultSaw(saver.System, WM_CLOSE));
}

// In an ordinary window, SC_CLOSE goes on to the default procedure, which sends WM_CLOSE and ends
// the saver.
TEST(ScreenSaverTest, AnOrdinaryWindowClosesThroughTheWindowManager) {
  TFakeSaver saver({"-window"});
  saver.System.Queue(WM_SYSCOMMAND, SC_CLOSE);
  saver.App->Step();
  EXPECT_TRUE(saver.Starter->Terminated);
  EXPECT_TRUE(DefaultSaw(saver.System, WM_CLOSE));
}

// The first two default calls come from window creation.
TEST(ScreenSaverTest, MessagesDuringWindowCreationReachOnlyTheDefaultProcedure) {
  TFakeSaver saver({"/s"});
  ASSERT_GE(saver.System.DefaultCalls.size(), 2u);
  EXPECT_EQ(saver.System.DefaultCalls[0].Message, WM_NCCREATE);
  EXPECT_EQ(saver.System.DefaultCalls[1].Message, WM_CREATE);
}

TEST(ScreenSaverTest, EachModeMakesItsWindow) {
  struct TCase {
    std::vector<std::string> Arguments;
    TWindowKind Kind;
    TRect Rect;
    uint32_t Style;
    bool Preview;
  };
  // No arguments and "/p" without a parent both give the full-screen popup. "0x4D" is hexadecimal
  // 77, the same parent as the preview's decimal "77".
  const TCase cases[] = {
      {{}, TWindowKind::Popup, {0, 0, 1024, 768}, 0x90000000, false},
      {{"/p"}, TWindowKind::Popup, {0, 0, 1024, 768}, 0x90000000, false},
      {{"/p", "77"}, TWindowKind::Child, {0, 0, 152, 112}, 0x58000000, true},
      {{"-window-id", "0x4D"}, TWindowKind::Embedded, {0, 0, 152, 112}, 0x58000000, true},
      {{"-window"}, TWindowKind::Plain, {0, 0, 800, 600}, 0x00CF0000, false},
      {{"--windowed", "320x200"}, TWindowKind::Plain, {0, 0, 320, 200}, 0x00CF0000, false},
  };
  for (const TCase& c : cases) {
    TFakeSaver saver(c.Arguments);
    ASSERT_EQ(saver.System.Windows.size(), 1u);
    const TWindowParams& params = saver.System.Windows[0].Params;
    EXPECT_EQ(params.Kind, c.Kind);
    // Only the full-screen saver's class is the shared one (below).
    if (c.Kind == TWindowKind::Popup) {
      EXPECT_EQ(params.ClassName, "TAWindowClass(Raze a Cove Screensaver)");
    }
    EXPECT_EQ(params.Rect.Width(), c.Rect.Width());
    EXPECT_EQ(params.Rect.Height(), c.Rect.Height());
    EXPECT_EQ(saver.Starter->WindowStyle, c.Style);
    EXPECT_EQ(saver.Starter->Preview, c.Preview);
    // Only the full-screen popup marks the saver as running, and Stop clears the mark.
    EXPECT_EQ(saver.System.ScreenSaverRunning, c.Kind == TWindowKind::Popup);
    EXPECT_EQ(params.Parent, c.Preview ? 77u : 0u);
    saver.Stop();
    EXPECT_FALSE(saver.System.ScreenSaverRunning);
  }
}

TEST(ScreenSaverTest, ConfigurationModeShowsTheNoticeAndSetsNothingUp) {
  // All three spellings of the configuration mode show one notice and end with no window, no
  // config and no settings written to Home.
  for (const char* mode : {"/c", "/c:1234", "-C"}) {
    TFakeSaver saver({mode});
    ASSERT_EQ(saver.System.MessageBoxes.size(), 1u);
    EXPECT_EQ(saver.System.MessageBoxes[0],
              "Info: There is no settings yet.\r\n\r\n"
              "You can use Q/W/E/S/Z/C keys to control view angle");
    EXPECT_TRUE(saver.Starter->Terminated);
    EXPECT_TRUE(saver.System.Windows.empty());
    EXPECT_EQ(saver.App->Config, nullptr);
    EXPECT_FALSE(saver.App->Initialized);
    saver.Stop();
    EXPECT_TRUE(std::filesystem::is_empty(saver.Home.Path())) << "no settings are written";
  }
}

TEST(ScreenSaverTest, ASecondInstanceBringsTheFirstForwardAndEndsAtOnce) {
  // Started by hand so that RunningElsewhere is set before the start.
  TFakeSaver saver({"/s"}, false);
  saver.System.RunningElsewhere = true;
  saver.Start({"/s"});
  EXPECT_TRUE(saver.Starter->Terminated);
  EXPECT_TRUE(saver.Starter->SecondInstance);
  // The first instance is reached through the shared class name of the full-screen saver.
  EXPECT_EQ(saver.System.ActivationsSent,
            std::vector<std::string>{"TAWindowClass(Raze a Cove Screensaver)"});
  EXPECT_TRUE(saver.System.Windows.empty());
  EXPECT_EQ(saver.App->Config, nullptr);
  saver.Stop();
  EXPECT_TRUE(std::filesystem::is_empty(saver.Home.Path()));
}

// XScreenSaver runs one saver per monitor, each in a window it lends.
TEST(ScreenSaverTest, OnlyTheFullScreenSaverIsAloneOtherModesRunBesideAnyInstance) {
  // Two savers in the same mode get different class names. Each is the shared name followed by a
  // space and a suffix.
  for (const std::vector<std::string>& mode : {kPlain, kPreview, kLent}) {
    TFakeSaver first(mode);
    TFakeSaver second(mode);
    EXPECT_TRUE(second.System.ActivationsSent.empty()) << mode[0] << ": nothing is brought forward";
    EXPECT_FALSE(second.Starter->SecondInstance) << mode[0];
    EXPECT_FALSE(second.Starter->Terminated) << mode[0];
    EXPECT_NE(first.Starter->WindowClassName, second.Starter->WindowClassName) << mode[0];
    EXPECT_TRUE(second.Starter->WindowClassName.starts_with("TAWindowClass(Raze a Cove Screensaver) "));
  }
  TFakeSaver fullScreen(kFullScreen);
  EXPECT_EQ(fullScreen.Starter->WindowClassName, "TAWindowClass(Raze a Cove Screensaver)");
}

}  // namespace
