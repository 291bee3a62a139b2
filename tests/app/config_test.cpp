// The settings store and its file, with the game application's settings registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app_test_support.h"
#include "engine/app/config.h"
#include "engine/app/default_settings.h"
#include "game/app/game_settings.h"

namespace {

using namespace std::string_literals;

// The store as the game application has it before the file is read.
TConfig GameSettings() {
  // The engine's options are registered first and then the game's; Options() keeps this
  // registration order, which is what the next test checks.
  TConfig config;
  TEngineSettings engine;
  TGameSettings game;
  engine.RegisterData(config);
  RegisterGameApplicationSettings(config, engine, game);
  return config;
}

TOption Get(const TConfig& config, const std::string& name) {
  // An unknown name leaves the option default-constructed, because GetOption does not touch its
  // argument then (see the end of ValuesAndIndexes).
  TOption option;
  config.GetOption(name, option);
  return option;
}

TEST(ConfigTest, TheGameSettingsAreRegisteredInOrderWithTheirFirstValues) {
  TConfig config = GameSettings();
  std::vector<std::string> names;
  for (const TOption& option : config.Options()) names.push_back(option.Name);
  std::vector<std::string> expected = {"Data", "FirstStart"};
  for (int n = 1; n <= 8; ++n) expected.push_back("Player0" + std::to_string(n) + "Name");
  for (int n = 1; n <= 8; ++n) expected.push_back("Player0" + std::to_string(n) + "AI");
  for (const char* name : {"FastAI", "CameraControlSpeed", "Camera", "VideoMode", "ColorDepth",
                           "ZBufferDepth", "Detail", "Specular", "MaxFPS", "SoundVolume",
                           "MusicVolume"})
    expected.push_back(name);
  EXPECT_EQ(names, expected);

  struct TFirst {
    const char* Name;
    const char* Value;
    const char* Default;
    int32_t Index;
  };
  // A first value need not be the default, as with VideoMode and ColorDepth. Index is the value's
  // position in the choice list, or -1 for free-text options such as Data, MaxFPS and the player
  // names.
  const TFirst first[] = {
      {"Data", "", "", -1},
      {"FirstStart", "Yes", "Yes", 1},
      {"Player03Name", "Player 3", "Player 3", -1},
      {"Player08AI", "Human", "Human", 2},
      {"FastAI", "On", "On", -1},
      {"CameraControlSpeed", "10", "10", -1},
      {"Camera", "Director", "Director", 0},
      {"VideoMode", "1024x768", "Windowed", 4},
      {"ColorDepth", "16 bit", "32 bit", 0},
      {"ZBufferDepth", "16 bit", "16 bit", 0},
      {"Detail", "High", "High", 1},
      {"Specular", "Quality", "Quality", 2},
      {"MaxFPS", "60", "60", -1},
      {"SoundVolume", "100", "100", -1},
      {"MusicVolume", "50", "50", -1},
  };
  for (const TFirst& f : first) {
    TOption option = Get(config, f.Name);
    EXPECT_EQ(option.Value, f.Value) << f.Name;
    EXPECT_EQ(option.Default, f.Default) << f.Name;
    EXPECT_EQ(option.Index, f.Index) << f.Name;
  }
}

struct TFileCase {
  const char* Label;
  std::string Content;
  const char* Name;
  const char* Value;
  int32_t Index;
};

class ConfigFileTest : public testing::TestWithParam<TFileCase> {};

// Modified is cleared before loading so the check shows Load itself sets it. It is set even for a
// file of only comments and blank lines.
TEST_P(ConfigFileTest, ReadsTheLine) {
  const TFileCase& c = GetParam();
  TTempFolder folder;
  WriteText(folder.File("rcssaver.ini"), c.Content);
  TConfig config = GameSettings();
  config.Modified = false;
  ASSERT_TRUE(config.Load(folder.File("rcssaver.ini")));
  EXPECT_TRUE(config.Modified);
  TOption option = Get(config, c.Name);
  EXPECT_EQ(option.Value, c.Value);
  EXPECT_EQ(option.Index, c.Index);
}

// Option names and choices match regardless of case, so "640X480" finds choice 2. A value that
// matches no choice keeps its text but takes the default's index: 0 for VideoMode, whose default
// is "Windowed", and 1 for Detail, whose default is "High". A trailing tab is kept, so "800x600\t"
// matches no choice and gets index 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigFileTest,
    testing::Values(
        TFileCase{"CaseAndSpacesDoNotMatter", "videomode=640X480\r\n", "VideoMode", "640X480", 2},
        TFileCase{"TrailingSpacesAreTrimmed", "VideoMode = 800x600   \r\n", "VideoMode",
                  "800x600", 3},
        TFileCase{"ATabStays", "VideoMode = 800x600\t\r\n", "VideoMode", "800x600\t", 0},
        TFileCase{"AnUnknownChoiceFallsBackToTheDefault", "VideoMode = 1600x1200\r\n",
                  "VideoMode", "1600x1200", 0},
        TFileCase{"ACommentIsIgnored", "#VideoMode = 640x480\r\n", "VideoMode", "1024x768", 4},
        TFileCase{"BlankLinesAreSkipped", "\r\n     \r\nDetail = Low\r\n", "Detail", "Low", 0},
        TFileCase{"FastAIYes", "FastAI = Yes\r\n", "FastAI", "Yes", 1},
        TFileCase{"AValueMayHoldEquals", "Extra = a = b\r\n", "Extra", "a = b", -1},
        TFileCase{"NoFinalLineEnd", "Detail = Low", "Detail", "Low", 0},
        TFileCase{"BareLineFeeds", "Detail = Low\nSpecular = Fast\n", "Specular", "Fast", 1},
        TFileCase{"BareCarriageReturns", "Detail = Low\rSpecular = None", "Specular", "None", 0},
        TFileCase{"TheLaterOfTwoWins", "Detail = Low\r\ndetail = High\r\n", "Detail", "High", 1},
        TFileCase{"ALineWithoutEqualsIsSkipped", "Detail Low\r\nSpecular = Fast\r\n", "Detail", "High", 1},
        TFileCase{"BytesAboveAsciiAreText", "\xff\xfe=\xfe\r\nDetail=\x80", "Detail", "\x80", 1},
        TFileCase{"OnlyCommentsAndBlankLines", "# none yet\r\n\r\n", "Detail", "High", 1},
        TFileCase{"AVeryLongLine", "Data = " + std::string(500000, 'x') + "\r\nDetail = Low",
                  "Detail", "Low", 0}),
    [](const testing::TestParamInfo<TFileCase>& info) { return info.param.Label; });

// A line with nothing before the equals sign adds no option.
TEST(ConfigTest, AnEmptyKeyChangesNothing) {
  TTempFolder folder;
  WriteText(folder.File("a.ini"), "= Low\r\n");
  TConfig config = GameSettings();
  int32_t count = config.Count();
  ASSERT_TRUE(config.Load(folder.File("a.ini")));
  EXPECT_EQ(config.Count(), count);
}

// Save writes registered options first, in registration order, then unregistered keys in the order
// the file had them. Each line is "Name = Value" with CRLF, so "Hints=0" comes back as "Hints =
// 0". Unregistered keys have no choices, hence index -1.
TEST(ConfigTest, UnregisteredKeysSurviveALoadAndSaveAfterTheRegisteredOnes) {
  TTempFolder folder;
  WriteText(folder.File("a.ini"), "Zeta = 1\r\nHints=0\r\nSoundVolume = 70\r\n");
  TConfig config;
  config.AddOption("SoundVolume", "100");
  config.AddChoiceOption("Detail", "High", kDetailNames);
  ASSERT_TRUE(config.Load(folder.File("a.ini")));
  ASSERT_TRUE(config.Save(folder.File("a.ini")));
  EXPECT_EQ(ReadText(folder.File("a.ini")),
            "SoundVolume = 70\r\nDetail = High\r\nZeta = 1\r\nHints = 0\r\n");
  EXPECT_EQ(Get(config, "hints").Index, -1);
  // Only the settings file may remain in the folder after saving.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
      << "no temporary file is left behind";
}

// Loading is all or nothing, so nul.ini's valid "Detail = Low" before the NUL is not taken. A
// missing file fails without an IOError. Each other case fails with one: a directory, one byte
// over kMaxFileSize, random bytes, a NUL, an escape byte, or lines of which none is a setting or a
// comment. In every case the values, the option count and Modified stay as they were.
TEST(ConfigTest, FilesThatCannotBeReadChangeNothing) {
  TTempFolder folder;
  std::filesystem::create_directory(folder.File("folder.ini"));
  WriteText(folder.File("huge.ini"), std::string(TConfig::kMaxFileSize + 1, 'x'));
  // Not settings text: bytes no text holds, or lines of which none is a setting.
  std::string noise(100000, ' ');
  // The fixed seed makes the noise file the same on every run.
  std::mt19937 random(7);
  for (char& c : noise) c = char(random());
  WriteText(folder.File("noise.ini"), noise);
  // The s suffix makes a std::string that keeps the NUL and what follows it; the plain literal
  // would end at the NUL.
  WriteText(folder.File("nul.ini"), "Detail = Low\r\n\0\r\n"s);
  WriteText(folder.File("escape.ini"), "VideoMode = 640x480\x1b[0m\r\n");
  WriteText(folder.File("prose.ini"), "[Settings]\r\nThese are no settings.\r\n# VideoMode = 640x480\r\n");
  struct TCase {
    std::string File;
    bool Error;
  };
  for (const TCase& c : {TCase{folder.File("missing.ini"), false},
                         TCase{folder.File("folder.ini"), true},
                         TCase{folder.File("huge.ini"), true},
                         TCase{folder.File("noise.ini"), true},
                         TCase{folder.File("nul.ini"), true},
                         TCase{folder.File("escape.ini"), true},
                         TCase{folder.File("prose.ini"), true}}) {
    TConfig config = GameSettings();
    config.Modified = false;
    EXPECT_FALSE(config.Load(c.File)) << c.File;
    EXPECT_EQ(!config.IOError.empty(), c.Error) << c.File;
    EXPECT_FALSE(config.Modified) << c.File;
    EXPECT_EQ(Get(config, "VideoMode").Value, "1024x768") << c.File;
    EXPECT_EQ(Get(config, "Detail").Value, "High") << c.File;
    EXPECT_EQ(config.Count(), GameSettings().Count()) << c.File << ": no keys taken from it";
  }
}

TEST(ConfigTest, SaveReportsAFolderThatIsNotThere) {
  TTempFolder folder;
  TConfig config = GameSettings();
  EXPECT_FALSE(config.Save(folder.File("missing/rcssaver.ini")));
  EXPECT_FALSE(config.IOError.empty());
}

TEST(ConfigTest, ValuesAndIndexes) {
  TConfig config = GameSettings();
  // Index 5 is outside Detail's choices, so the value falls back to its default.
  config.SetIndex("Detail", 5);
  EXPECT_EQ(Get(config, "Detail").Value, "High") << "out of range falls back to the default";
  config.SetIndex("Detail", 0);
  EXPECT_EQ(Get(config, "Detail").Value, "Low");
  // SoundVolume has no choices, so setting an index leaves its value "100".
  config.SetIndex("SoundVolume", 0);
  EXPECT_EQ(Get(config, "SoundVolume").Value, "100") << "no choices: back to the default";
  // The name matches regardless of case and the value is stored as written, while its index is
  // still found regardless of case: "FAST" is choice 1.
  config.SetValue("specular", "FAST");
  EXPECT_EQ(Get(config, "Specular").Value, "FAST");
  EXPECT_EQ(Get(config, "Specular").Index, 1);

  // Unknown names change nothing, so Modified stays false.
  config.Modified = false;
  config.SetValue("Unknown", "x");
  config.SetIndex("Unknown", 0);
  EXPECT_FALSE(config.Modified);
  // An empty name is refused with -1. An existing name in any case returns that option's position
  // and keeps its default.
  EXPECT_EQ(config.AddOption("", "x"), -1);
  EXPECT_EQ(config.AddOption("DETAIL", "Low"), config.Find("Detail")) << "an existing option";
  EXPECT_EQ(Get(config, "Detail").Default, "High") << "keeps its default";

  // GetOption on an unknown name and GetOptionAt at Count() or -1 both leave the given option as
  // it was.
  TOption untouched;
  untouched.Value = "kept";
  config.GetOption("Unknown", untouched);
  config.GetOptionAt(config.Count(), untouched);
  config.GetOptionAt(-1, untouched);
  EXPECT_EQ(untouched.Value, "kept");
}

}  // namespace
