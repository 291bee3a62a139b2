// Typed setting handles over the settings store, and the parsers of the
// engine's and the game's whole-number settings.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "basics/temp_folder.h"
#include "engine/app/config.h"
#include "engine/app/default_settings.h"
#include "engine/app/setting.h"
#include "game/app/game_settings.h"

namespace {

// Test parser: doubles what WholeNumberOr reads, with -1 as the fallback, so "4" gives 8, "21"
// gives 42 and "many" gives -1 * 2 = -2.
int32_t Doubled(std::string_view text) { return 2 * WholeNumberOr(text, -1); }

// Each handle answers from its own default until RegisterSettings ties it to the store. From then
// on it reflects text that reaches the store by loading, by SetValue or by SetIndex, and its own
// Set or Select writes back to the store.
TEST(SettingTest, HandlesReadTheStoreInTheirTypesOnceRegistered) {
  TTextSetting name{"Name", "Ada"};
  TChoiceSetting mode{"Mode", "B", {"A", "B", "C"}};
  TNumberSetting count{"Count", "4", Doubled};
  // Before registration: the defaults, in their types.
  EXPECT_FALSE(name.Registered());
  EXPECT_EQ(name.Value(), "Ada");
  // "B" is at position 1 in {"A", "B", "C"}, so the unregistered choice already reports index 1.
  EXPECT_EQ(mode.Index(), 1);
  // The default text "4" goes through Doubled, giving 8.
  EXPECT_EQ(count.Value(), 8);

  TConfig config;
  // The options take the order of the list passed in, so "Count", listed third, lands at index 2.
  RegisterSettings(config, {&name, &mode, &count});
  ASSERT_EQ(config.Count(), 3);
  EXPECT_EQ(config.Options()[2].Name, "Count") << "the order given";

  // The file's text and a widget's (set by name, as the option pages do) both
  // reach the handles already read.
  TTempFolder folder;
  // Names and choices are matched regardless of case: "name" finds Name, "MODE" finds Mode, and
  // "c" selects "C" at index 2. Count's "21" is doubled to 42.
  WriteText(folder.File("s.ini"), "name = Grace\r\nMODE = c\r\nCount = 21\r\n");
  ASSERT_TRUE(config.Load(folder.File("s.ini")));
  EXPECT_EQ(name.Value(), "Grace");
  EXPECT_EQ(mode.Index(), 2);
  EXPECT_EQ(count.Value(), 42);
  // "many" is not a whole number, so WholeNumberOr falls back to -1 and Doubled gives -2.
  config.SetValue("Count", "many");
  EXPECT_EQ(count.Value(), -2);
  config.SetIndex("Count", 3);  // no choices: the default again
  // The default text "4" is parsed again: 2 * 4 = 8.
  EXPECT_EQ(count.Value(), 8);

  // And the handles' own changes reach the store.
  name.Set("Linus");
  // Select(0) stores the choice's text, so the store reads "A" below.
  mode.Select(0);
  TOption option;
  config.GetOption("Name", option);
  EXPECT_EQ(option.Value, "Linus");
  config.GetOption("Mode", option);
  EXPECT_EQ(option.Value, "A");

  // Registering again restores the default and keeps the place.
  config.Modified = false;
  RegisterSettings(config, {&name, &count});
  EXPECT_EQ(config.Count(), 3);
  EXPECT_EQ(name.Value(), "Ada");
  EXPECT_EQ(count.Value(), 8);
  EXPECT_TRUE(config.Modified);
}

// ChoiceOrDefault maps any index outside the list (2, -1, 7) to the default's position. "32 bit"
// sits at position 1 of kColorDepthNames, as the checks show.
TEST(SettingTest, AChoiceOutsideTheListStandsForTheDefault) {
  TChoiceSetting depth{"Depth", "32 bit", kColorDepthNames, 0};
  EXPECT_EQ(depth.ChoiceOrDefault(1), 1);
  EXPECT_EQ(depth.ChoiceOrDefault(2), 1);
  EXPECT_EQ(depth.ChoiceOrDefault(-1), 1);
  TConfig config;
  depth.Register(config);
  EXPECT_EQ(depth.Index(), 0) << "the first value, not the default";
  // 7 is outside the list, so Select falls back to position 1 and the store holds the default's
  // text, "32 bit".
  depth.Select(7);
  EXPECT_EQ(depth.Index(), 1);
  TOption option;
  config.GetOption("Depth", option);
  EXPECT_EQ(option.Value, "32 bit");

  // A default that is none of the choices: no position until the text names one.
  TChoiceSetting fast{"Fast", "On", kNoYesNames};
  // "On" is not among kNoYesNames, so the default has no position and an out-of-range index gives
  // -1.
  EXPECT_EQ(fast.ChoiceOrDefault(5), -1);
  fast.Register(config);
  EXPECT_EQ(fast.Index(), -1);
  // "yes" matches a choice regardless of case and selects position 1.
  config.SetValue("Fast", "yes");
  EXPECT_EQ(fast.Index(), 1);
}

// Each row gives a parser, the input text and the expected value. Sound volume clamps to 0..100:
// "250" gives 100 and "-20" gives 0. Text that is not a plain number ("loud", "", "50%") gives
// 100. Max FPS keeps 0 and 20, but "1001" or text gives 60 rather than a clamp. Camera speed reads
// a leading number ("12 fast" gives 12), gives 0 for text, and clamps to 0..1000.
TEST(SettingTest, WholeNumberSettingsKeepTheirRangeAndFallBack) {
  struct {
    TSettingParser Parse;
    const char* Text;
    int32_t Value;
  } cases[] = {
      {ReadSoundVolumeSetting, "35", 35},     {ReadSoundVolumeSetting, "loud", 100},
      {ReadSoundVolumeSetting, "250", 100},   {ReadSoundVolumeSetting, "-20", 0},
      {ReadSoundVolumeSetting, "", 100},      {ReadSoundVolumeSetting, "50%", 100},
      {ReadMaxFpsSetting, "20", 20},          {ReadMaxFpsSetting, "0", 0},
      {ReadMaxFpsSetting, "fast", 60},        {ReadMaxFpsSetting, "1001", 60},
      {ReadCameraSpeedSetting, "10", 10},     {ReadCameraSpeedSetting, "12 fast", 12},
      {ReadCameraSpeedSetting, "fast", 0},    {ReadCameraSpeedSetting, "5000", 1000},
      {ReadCameraSpeedSetting, "-3", 0},
  };
  // Streaming the input text names the failing row.
  for (const auto& c : cases) EXPECT_EQ(c.Parse(c.Text), c.Value) << c.Text;
}

// The registration order is engine data, then the game's application settings, then the links. The
// game's player settings take the place of the engine's player name edit, which stays
// unregistered.
TEST(SettingTest, TheGameTablesSeeTheSettingsFileThroughTheirHandles) {
  TConfig config;
  TEngineSettings engine;
  TGameSettings game;
  engine.RegisterData(config);
  RegisterGameApplicationSettings(config, engine, game);
  game.RegisterLinks(config);
  EXPECT_FALSE(engine.PlayerNameEdit.Registered()) << "the game's players replace the engine's";
  EXPECT_EQ(engine.VideoMode.Index(), 4);
  EXPECT_EQ(engine.MaxFps.Value(), 60);

  TTempFolder folder;
  // Player numbers in the file count from 1 and the arrays from 0: Player03Name fills
  // PlayerNames[2], and "Hard" for Player02AI selects index 5 in PlayerKinds[1]. PlayerKinds[0] is
  // absent from the file and keeps its default position 2.
  WriteText(folder.File("s.ini"),
            "Player03Name = Ada\r\nPlayer02AI = Hard\r\nSoundVolume = 35\r\nMaxFPS = 0\r\n"
            "home = https://example.org\r\nCameraControlSpeed = 3\r\nSpecular = Fast\r\n");
  ASSERT_TRUE(config.Load(folder.File("s.ini")));
  EXPECT_EQ(game.PlayerNames[2].Value(), "Ada");
  EXPECT_EQ(game.PlayerKinds[1].Index(), 5);
  EXPECT_EQ(game.PlayerKinds[0].Index(), 2);
  EXPECT_EQ(engine.SoundVolume.Value(), 35);
  EXPECT_EQ(engine.MaxFps.Value(), 0);
  EXPECT_EQ(engine.Specular.Index(), 1);
  EXPECT_EQ(game.CameraControlSpeed.Value(), 3);
  // Link lookup ignores case ("HOME" finds "home") and returns null for keys that are settings,
  // not links.
  ASSERT_NE(game.Link("HOME"), nullptr);
  EXPECT_EQ(game.Link("HOME")->Value(), "https://example.org");
  EXPECT_EQ(game.Link("Player03Name"), nullptr) << "only links are opened";
}

}  // namespace
