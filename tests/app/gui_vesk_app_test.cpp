// The GUI application on the fake platform: the GUI states walked with Escape
// and the right button, option widgets and settings kept in step, the video
// options restarting the renderer only after a change, and the game's menu
// in an ordinary window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data_set_fixture.h"
#include "engine/items/engine_item_classes.h"
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/editor.h"
#include "engine/gui/gui.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/input/key_codes.h"
#include "game/app/rc_app.h"
#include "game_start_scene.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";

// A GUI with the screens of the states, hidden, and the option widgets of a
// few settings: "VideoOptions" fills the window and holds its OK button.
void WriteGUIScene(const std::string& file) {
  // The world gets a renderer on a fake graphics system before any item is created, and the fake
  // window system serves only as that renderer's clock.
  TFakeWindowSystem clock;
  TDX8Renderer renderer(nullptr, nullptr, std::make_unique<TFakeGraphicsSystem>(), clock);
  TWorld world(nullptr, EngineItemClasses());
  world.Renderer = &renderer;
  auto gui = world.CreateItem("TGUI", "GUI");
  // Each GUI state gets a hidden 640x480 panel of its own name. Shown in the fixture reads these
  // panels' Visible flags to tell which screen the app has opened.
  for (const char* name : {"MainMenu", "Options", "HighScores", "Info", "GameOptions", "PlayerOptions",
                           "VideoOptions", "AudioOptions", "Help"}) {
    auto screen = world.CreateItem("TPanel", name);
    auto* panel = static_cast<TPanel*>(screen.get());
    panel->SetSize(640, 480);
    screen->Hide();
    // Only the VideoOptions panel gets content. It holds a switch label whose variants are
    // separated by "\&", and an OK button.
    if (std::string(name) == "VideoOptions") {
      auto mode = world.CreateItem("TSwitchLabel", "VideoMode");
      // The variant order matters. Index 0 is Windowed, which the video test expects when the page
      // opens. Index 3 is the 800x600 mode the test picks, and it must come out as VideoModeIndex
      // 3 in full screen.
      static_cast<TSwitchLabel*>(mode.get())->SetText("Windowed\\&320x240\\&640x480\\&800x600\\&1024x768\\&1280x1024");
      screen->AddChild(std::move(mode));
      auto ok = world.CreateItem("TButton", "VideoOptionsOK");
      auto* button = static_cast<TButton*>(ok.get());
      // The button covers 100..180 by 100..130 inside its panel. The video test clicks at client
      // point (140, 115), which is 100 + 80 / 2 and 100 + 30 / 2, the button's centre.
      button->SetLeftTop(100, 100);
      button->SetSize(80, 30);
      // The video test relies on a click on this button taking the app from VideoOptions to
      // Options.
      button->OnClick = true;
      screen->AddChild(std::move(ok));
    }
    gui->AddChild(std::move(screen));
  }
  // These setting widgets sit directly under the GUI, outside every screen, and carry the
  // settings' own names. FirstStart's variants are No and Yes, so variant 1 reads back as "Yes" in
  // the settings test.
  auto firstStart = world.CreateItem("TSwitchLabel", "FirstStart");
  static_cast<TSwitchLabel*>(firstStart.get())->SetText("No\\&Yes");
  gui->AddChild(std::move(firstStart));
  gui->AddChild(world.CreateItem("TSlider", "SoundVolume"));
  gui->AddChild(world.CreateItem("TEditor", "PlayerNameEdit"));
  world.AddItem(std::move(gui));
  // The constructor writes this file after moving into the data folder, so the app started there
  // loads this GUI. ClearWorld then empties the world.
  ASSERT_EQ(SaveSceneFile(world, file), 0);
  world.ClearWorld();
}

class GUIAppTest : public testing::Test {
 protected:
  // Before_ records the working folder so the destructor can return to it. The data set is written
  // first, and then the process moves into the temporary folder so that relative names such as the
  // scene file resolve there.
  GUIAppTest() : Before_(std::filesystem::current_path()) {
    TDataSetWriter writer(Data.Path());
    writer.WriteEngineFiles();
    writer.WriteLevel(1, "Cove", 3, 4);
    std::filesystem::current_path(Data.Path());
    WriteGUIScene("rcssaver.vsd");
  }
  // The app is released before the starter, whose pointer it was given. The working folder is
  // restored last.
  ~GUIAppTest() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  // The graphics factory records the fake system it makes in Graphics. DeviceStarts can then read
  // the calls the renderer made on it. The pointer is only valid while App and its renderer live.
  TEnginePlatform Platform() {
    TEnginePlatform platform;
    platform.Graphics = [this](TWindowHandle) -> std::unique_ptr<TGraphicsSystem> {
      auto graphics = std::make_unique<TFakeGraphicsSystem>();
      Graphics = graphics.get();
      return graphics;
    };
    return platform;
  }

  void MakeStarter(std::vector<std::string> arguments) {
    // A program path goes first, as on a real command line, so the given options follow it.
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
  }

  // Every GUI test runs windowed with a fixed step. The asserts stop the test if Create terminated
  // the starter or found no GUI root. One Step then runs before any test reads the state.
  void Start() {
    MakeStarter({"--windowed", "--fixed-step"});
    App = std::make_unique<TGUIVeskApp>(
        kTitle, Starter.get(), Starter->CommandLine,
        [](TDStream* stream, TWorld::TClock clock) {
          return std::make_unique<TWorld>(stream, EngineItemClasses(),
                                          std::span<const TResourceClass* const>{}, std::move(clock));
        },
        Platform());
    App->Create();
    ASSERT_FALSE(Starter->Terminated);
    ASSERT_NE(App->GUIRoot, nullptr);
    App->Step();
  }

  // Tests read the GUI state right after this returns, so the press is expected to be handled by
  // then. It is also used for mouse buttons.
  void Click(uint8_t key) { PressKey(System, *App, key); }

  bool Shown(const char* name) const {
    // Only the item's own Visible flag counts, not its parents'. An unknown name reads as not
    // shown.
    const TItem* item = App->FindGUIItem(name);
    return item && (item->Flags & item_flag::Visible);
  }

  // The renderer's device starts: one at start, one more (a reset) for every restart.
  int DeviceStarts() const {
    // rfind with position 0 is a prefix test. For example, the count is 1 after Create's
    // CreateDevice and becomes 2 after one video mode change adds a Reset.
    const auto& calls = Graphics->Script.Calls;
    return int(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("CreateDevice", 0) == 0 || call.rfind("Reset", 0) == 0;
    }));
  }

  TTempFolder Data;
  TFakeWindowSystem System;
  TFakeGraphicsSystem* Graphics = nullptr;  // owned by the renderer
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TGUIVeskApp> App;

 private:
  std::filesystem::path Before_;
};

TEST_F(GUIAppTest, EscapeOpensTheMenuFromPlayAndGoesBackFromEachScreen) {
  Start();
  EXPECT_EQ(App->GUIState, gui_state::Play);

  // From play, Escape opens MainMenu and pauses the world, and a second Escape returns to play and
  // unpauses it.
  Click(kKeys.Escape);
  EXPECT_EQ(App->GUIState, gui_state::MainMenu);
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_TRUE(App->World->Paused);
  Click(kKeys.Escape);
  EXPECT_EQ(App->GUIState, gui_state::Play);
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_FALSE(App->World->Paused);

  // VideoOptions -> Options -> main menu -> play.
  App->GoToState(gui_state::VideoOptions);
  EXPECT_TRUE(Shown("VideoOptions"));
  // Each Escape goes one screen up. Play shows no screen, so its step has no name to check.
  const struct {
    uint32_t State;
    const char* Screen;
  } steps[] = {{gui_state::Options, "Options"}, {gui_state::MainMenu, "MainMenu"}, {gui_state::Play, nullptr}};
  for (const auto& step : steps) {
    Click(kKeys.Escape);
    EXPECT_EQ(App->GUIState, step.State);
    if (step.Screen) {
      EXPECT_TRUE(Shown(step.Screen)) << step.Screen;
    }
  }
  // After the walk, none of the screens visited stays shown.
  for (const char* screen : {"MainMenu", "Options", "VideoOptions"}) EXPECT_FALSE(Shown(screen)) << screen;

  // An editor with the keyboard keeps Escape for itself: it restores its text.
  App->GoToState(gui_state::Options);
  auto* editor = dynamic_cast<TEditor*>(App->FindGUIItem("PlayerNameEdit"));
  ASSERT_NE(editor, nullptr);
  // With the editor focused, the first Escape only takes the focus away and keeps the state. The
  // second Escape goes back to MainMenu.
  editor->SetFocus(true);
  Click(kKeys.Escape);
  EXPECT_EQ(App->GUIState, gui_state::Options);
  EXPECT_FALSE(editor->Focused);
  Click(kKeys.Escape);
  EXPECT_EQ(App->GUIState, gui_state::MainMenu);
}

TEST_F(GUIAppTest, ARightClickGoesBackUnlessTheMouseMovedBeforeTheRelease) {
  Start();
  App->GoToState(gui_state::Options);
  // The right button is held while the cursor moves 30 pixels, then released. That counts as a
  // drag, so the state stays Options.
  System.SetKey(kKeys.MouseRight, true);
  App->Step();
  System.Cursor.X += 30;
  App->Step();
  System.SetKey(kKeys.MouseRight, false);
  App->Step();
  EXPECT_EQ(App->GUIState, gui_state::Options) << "a drag is no click";

  // A press and release without movement goes back one screen. In Play there is nothing to go back
  // to.
  Click(kKeys.MouseRight);
  EXPECT_EQ(App->GUIState, gui_state::MainMenu);
  App->GoToState(gui_state::Play);
  Click(kKeys.MouseRight);
  EXPECT_EQ(App->GUIState, gui_state::Play) << "play has nothing to go back from";
}

TEST_F(GUIAppTest, SettingsChangedByCodeShowInTheirWidgetsWithinOneTick) {
  Start();
  auto* firstStart = dynamic_cast<TSwitchLabel*>(App->FindGUIItem("FirstStart"));
  auto* volume = dynamic_cast<TSlider*>(App->FindGUIItem("SoundVolume"));
  auto* editor = dynamic_cast<TEditor*>(App->FindGUIItem("PlayerNameEdit"));
  ASSERT_TRUE(firstStart && volume && editor);
  // One Step after a setting changes is enough for its widget to show it.
  App->Config->SetIndex("FirstStart", 1);
  App->Step();
  ASSERT_EQ(firstStart->VariantIndex, 1);

  App->Config->SetIndex("FirstStart", 0);
  App->Config->SetValue("SoundVolume", "35");
  App->Config->SetValue("PlayerNameEdit", "Ada");
  App->Step();
  EXPECT_EQ(firstStart->VariantIndex, 0);
  EXPECT_EQ(volume->Value, 35);
  EXPECT_EQ(editor->GetText(), "Ada");
  // Pushing settings into widgets must not mark the settings as modified.
  EXPECT_FALSE(App->Config->Modified);

  // A value that is not a number puts the slider at 100.
  App->Config->SetValue("SoundVolume", "loud");
  App->Step();
  EXPECT_EQ(volume->Value, 100) << "no number shows at the top";

  // And back: the widgets' values become the settings.
  firstStart->SetVariant(1);
  volume->SetValue(20);
  editor->TextLabel()->SetText("Grace");
  App->WidgetsToSettings();
  TOption option;
  App->Config->GetOption("FirstStart", option);
  EXPECT_EQ(option.Value, "Yes");
  App->Config->GetOption("SoundVolume", option);
  EXPECT_EQ(option.Value, "20");
  App->Config->GetOption("PlayerNameEdit", option);
  EXPECT_EQ(option.Value, "Grace");
}

TEST_F(GUIAppTest, VideoOptionsOKRestartsTheRendererOnlyAfterAChange) {
  Start();
  App->GoToState(gui_state::VideoOptions);
  auto* mode = dynamic_cast<TSwitchLabel*>(App->FindGUIItem("VideoMode"));
  ASSERT_NE(mode, nullptr);
  // The page shows the current settings when it opens, and the app starts windowed.
  EXPECT_EQ(mode->VariantIndex, 0) << "the settings show when the page opens: windowed";
  // This is the baseline count, since Create has already started the device once.
  const int starts = DeviceStarts();

  // The OK button clicked with the mouse.
  System.Cursor = System.ClientToScreen(Starter->Handle, {140, 115});
  Click(kKeys.MouseLeft);
  EXPECT_EQ(App->GUIState, gui_state::Options);
  EXPECT_EQ(DeviceStarts(), starts) << "nothing changed";

  App->GoToState(gui_state::VideoOptions);
  // This Step lets the reopened page show the settings before the variant is changed directly. The
  // cursor is still over OK, so the next click presses it again.
  App->Step();
  mode->SetVariant(3);  // 800x600, as a click on the label would
  Click(kKeys.MouseLeft);
  EXPECT_EQ(App->GUIState, gui_state::Options);
  // Exactly one more device start follows the change, and the new mode is full screen.
  EXPECT_EQ(DeviceStarts(), starts + 1);
  EXPECT_EQ(App->VideoModeIndex, 3);
  EXPECT_TRUE(App->World->Renderer->FullScreen);
}

// The game: an ordinary window opens the menu on Escape; a saver stays in play.
TEST_F(GUIAppTest, TheGameOpensItsMenuOnlyInAnOrdinaryWindow) {
  // The game's scene replaces the fixture's GUI scene under the same file name. It adds a MainMenu
  // panel and a WindLabel to the game's GUI.
  WriteGameStartScene("rcssaver.vsd", {}, {{"TPanel", "MainMenu"}, {"TLabel", "WindLabel"}});
  const auto start = [this](std::vector<std::string> arguments) {
    // The old app is reset before MakeStarter replaces the starter, so no app is left holding a
    // pointer to a freed starter.
    App.reset();
    MakeStarter(std::move(arguments));
    auto show = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine, Platform());
    show->Create();
    App = std::move(show);
  };
  start({"--windowed", "--level", "Cove", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  // In an ordinary window, a key such as 'X' leaves the program running, and Escape opens the
  // menu.
  Click(uint8_t('X'));
  Click(kKeys.Escape);
  EXPECT_FALSE(Starter->Terminated) << "keys do not end a window";
  EXPECT_EQ(App->GUIState, gui_state::MainMenu);
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_TRUE(App->World->Paused);

  // Run with "/s", the program refuses GoToState(MainMenu) and stays in Play. Escape held for one
  // Step terminates the starter.
  start({"/s", "--level", "Cove", "--fixed-step"});
  ASSERT_FALSE(Starter->Terminated);
  App->GoToState(gui_state::MainMenu);
  EXPECT_EQ(App->GUIState, gui_state::Play);
  System.SetKey(kKeys.Escape, true);
  App->Step();
  EXPECT_TRUE(Starter->Terminated) << "Escape ends a saver";
  EXPECT_EQ(App->GUIState, gui_state::Play);
}

// The data set's screens, walked with the mouse as a person would in a window:
// each button opens its screen, and an option page changes the settings file.
TEST_F(GUIAppTest, EveryScreenOfTheDataSetOpensAndClosesWithTheMouse) {
  const std::filesystem::path data = RC_BUILT_DATA;
  // The test runs only against a built data set and is skipped otherwise.
  if (!std::filesystem::exists(data / "rcssaver.vsd")) GTEST_SKIP() << "no built data set";
  TTempFolder config;
  // The fake system's folders are not writable, and config home points to a temporary folder. The
  // last check finds the settings file under config home.
  System.Environment["XDG_CONFIG_HOME"] = config.Path().string();
  System.FoldersWritable = false;
  std::filesystem::current_path(data);
  MakeStarter({"--windowed", "--fixed-step", "--level", "1"});
  auto show = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine, Platform());
  show->Create();
  App = std::move(show);
  ASSERT_FALSE(Starter->Terminated);
  App->Step();

  // A click in the middle of the shown item of that name (screens share "Return").
  const auto click = [this](const char* name) {
    TItems found;
    App->GUIRoot->FindChildren(name, found);
    TGUIItem* item = nullptr;
    for (TItem* candidate : found) {
      bool shown = true;
      for (TItem* at = candidate; AsGUIItem(at); at = at->Parent) shown = shown && (at->Flags & item_flag::Visible);
      if (shown && AsGUIItem(candidate)) item = AsGUIItem(candidate);
    }
    ASSERT_NE(item, nullptr) << "no " << name << " is shown";
    // The item's centre in client coordinates is half its size plus the ActualLeft and ActualTop
    // of the item and of each GUI ancestor. For example, an 80x30 button at (100, 100) in a panel
    // at (0, 0) gives (140, 115).
    float x = item->ActualWidth() / 2, y = item->ActualHeight() / 2;
    for (TItem* at = item; AsGUIItem(at); at = at->Parent) {
      x += AsGUIItem(at)->ActualLeft();
      y += AsGUIItem(at)->ActualTop();
    }
    System.Cursor = System.ClientToScreen(Starter->Handle, {int32_t(x), int32_t(y)});
    App->Step();  // the mouse arrives
    Click(kKeys.MouseLeft);
  };
  Click(kKeys.Escape);
  ASSERT_EQ(App->GUIState, gui_state::MainMenu);
  // Each step lists the button to click and the state expected after it. Detail keeps VideoOptions
  // open and only switches a setting. The two "Return" buttons lead to different states, depending
  // on which screen shows them.
  const struct {
    const char* Button;
    uint32_t State;
  } walk[] = {{"MenuOptions", gui_state::Options},         {"MenuVideoOptions", gui_state::VideoOptions},
              {"Detail", gui_state::VideoOptions},         {"VideoOptionsOK", gui_state::Options},
              {"MenuAudioOptions", gui_state::AudioOptions}, {"Return", gui_state::Options},
              {"MenuPlayerOptions", gui_state::PlayerOptions}, {"PlayerOptionsOK", gui_state::Options},
              {"MenuGameOptions", gui_state::GameOptions},   {"Return", gui_state::MainMenu},
              {"MenuHighScores", gui_state::HighScores},
              {"HighScoresOK", gui_state::MainMenu},       {"MenuInfo", gui_state::Info},
              {"InfoOK", gui_state::MainMenu}};
  for (const auto& step : walk) {
    click(step.Button);
    EXPECT_EQ(App->GUIState, step.State) << step.Button;
  }
  // Help pages are checked by visibility, since turning a page changes no state.
  click("MenuHelp");
  EXPECT_TRUE(Shown("Help"));
  click("HelpPage3But");
  EXPECT_TRUE(Shown("HelpPage3"));
  EXPECT_FALSE(Shown("HelpPage1"));
  click("HelpOKBut");
  EXPECT_FALSE(Shown("Help"));
  click("MenuResume");
  EXPECT_EQ(App->GUIState, gui_state::Play);
  EXPECT_FALSE(App->World->Paused);

  App.reset();  // writes the settings
  EXPECT_NE(ReadText(config.File("rcssaver/rcssaver.ini")).find("Detail = Low\r\n"), std::string::npos)
      << "the detail switch was clicked once: High became Low";
}

}  // namespace
