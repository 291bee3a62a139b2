// The builder's file handling: the level description writer byte for byte,
// the output folder that stores only what changed and sweeps away what a
// build no longer makes, and the templates joining the start scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "basics/data_stream.h"
#include "basics/memory_stream.h"
#include "build_error.h"
#include "gui_source.h"
#include "level_files.h"
#include "output_folder.h"
#include "start_scene.h"

namespace fs = std::filesystem;

// Each field of the level record is written on its own line in the order given, numbers as decimal
// text, with a newline after the last.
TEST(LevelFiles, DescriptionIsSevenLines) {
  TMemoryDStream stream;
  ASSERT_EQ(WriteLevelDescription(stream, {3, "Cove", "The Cove", "Sand and sea.", 6, "03_cove", "03_cove"}), 0);
  const std::string text(stream.Bytes().begin(), stream.Bytes().end());
  EXPECT_EQ(text, "3\nCove\nThe Cove\nSand and sea.\n6\n03_cove\n03_cove\n");
}

// Each test gets its own empty folder, named by the process id and cleared before and after.
class OutputFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("databuild_out_" + std::to_string(::getpid()));
    fs::remove_all(Root);
  }
  void TearDown() override { fs::remove_all(Root); }
  // The text is captured by copy, so the callback still works after the temporary string it was
  // made from is gone; it returns the stream's write status.
  static std::function<int(TDStream&)> Writer(const std::string& Text) {
    return [Text](TDStream& s) { return s.Write(Text.data(), int32_t(Text.size())); };
  }
  fs::path Root;
};

TEST_F(OutputFolderTest, StoresOnlyChangedFilesAndSweepsStaleOnes) {
  {
    TOutputFolder out(Root);
    out.Store("levels/a.rcl", Writer("one"));
    out.Store("levels/b.rcl", Writer("two"));
    EXPECT_EQ(out.Written(), 2);
  }
  const auto stamp = fs::last_write_time(Root / "levels/a.rcl");
  // The pause lets a rewrite of a.rcl show up as a later modification time; an equal stamp proves
  // the file was left alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  TOutputFolder out(Root);
  // Same content as before, so it counts as unchanged and is not rewritten.
  out.Store("levels/a.rcl", Writer("one"));
  out.Store("levels/c.rcl", Writer("three"));
  // Written outside the folder object and without the .rcl ending, so the sweep must leave it.
  std::ofstream(Root / "levels/notes.txt") << "kept";
  // Removes the .rcl files under levels that this folder object did not store, here only b.rcl.
  out.RemoveUnstored("levels", ".rcl");
  EXPECT_EQ(out.Unchanged(), 1);
  EXPECT_EQ(out.Written(), 1);
  EXPECT_EQ(out.Removed(), 1);
  EXPECT_EQ(fs::last_write_time(Root / "levels/a.rcl"), stamp);
  EXPECT_FALSE(fs::exists(Root / "levels/b.rcl"));
  EXPECT_TRUE(fs::exists(Root / "levels/notes.txt"));
  // Storing one path twice through the same folder object throws.
  EXPECT_THROW(out.Store("levels/a.rcl", Writer("again")), EBuildError);
  // A writer returning a failure status also throws rather than leaving a bad file counted as
  // written.
  EXPECT_THROW(out.Store("x.bin", [](TDStream&) { return kStatusWriteFailed; }), EBuildError);
}

// A template holding an items list replaces the scene's item of the same name where it stands, as
// Explosions does. A template that is a single item is added at the end. The scene's other keys
// are kept.
TEST_F(OutputFolderTest, TemplatesJoinTheStartSceneAndReplaceItsGroupsByName) {
  fs::create_directories(Root / "templates");
  std::ofstream(Root / "scene.json") << R"({"tickLength": 30, "items": [{"class": "TItem", "name": "Explosions"},
                                                                      {"class": "TItem", "name": "Shells"}]})";
  std::ofstream(Root / "templates/b_tank.json") << R"({"class": "TTank", "name": "Tank"})";
  std::ofstream(Root / "templates/a_effects.json")
      << R"({"items": [{"class": "TItem", "name": "Explosions", "children": [{"class": "TItem", "name": "BigExp"}]}]})";
  const TJsonValue scene = StartSceneJson(Root / "scene.json", Root / "templates");
  ASSERT_NE(scene.Find("tickLength"), nullptr);
  const std::vector<TJsonValue>& items = scene.Find("items")->Elements();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Find("name")->String(), "Explosions");
  EXPECT_NE(items[0].Find("children"), nullptr);
  EXPECT_EQ(items[1].Find("name")->String(), "Shells");
  EXPECT_EQ(items[2].Find("class")->String(), "TTank");
  // A templates folder that does not exist leaves the scene's own two items.
  EXPECT_EQ(StartSceneJson(Root / "scene.json", Root / "none").Find("items")->Elements().size(), 2u);
}

// Items from a gui_*.json part file come before the GUI's own children. Styles may build on each
// other: Bar takes Box's 10 x 4 and sets Height 8, and Power then sets Width 50, giving 50 x 8.
TEST_F(OutputFolderTest, GUIPartFilesAddTheirItemsWithTheirOwnAndTheGUIsStyles) {
  fs::create_directories(Root);
  std::ofstream(Root / "gui.json") << R"({"styles": {"Box": {"class": "TPanel", "properties": {"Width": 10, "Height": 4}}},
    "gui": {"class": "TGUI", "name": "GUI", "children": [{"style": "Box", "name": "Menu"}]}})";
  std::ofstream(Root / "gui_hud.json") << R"({"styles": {"Bar": {"style": "Box", "properties": {"Height": 8}}},
    "items": [{"style": "Box", "name": "Icon"}, {"style": "Bar", "name": "Power", "properties": {"Width": 50}}]})";
  const TJsonValue gui = GUIItemJson(Root / "gui.json");
  const std::vector<TJsonValue>& children = gui.Find("children")->Elements();
  ASSERT_EQ(children.size(), 3u);
  const struct {
    const char* Name;
    double Width, Height;
  } expected[] = {{"Icon", 10, 4}, {"Power", 50, 8}, {"Menu", 10, 4}};
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i].Find("name")->String(), expected[i].Name);
    EXPECT_EQ(children[i].Find("class")->String(), "TPanel");
    EXPECT_EQ(children[i].Find("properties")->Find("Width")->Number(), expected[i].Width) << expected[i].Name;
    EXPECT_EQ(children[i].Find("properties")->Find("Height")->Number(), expected[i].Height) << expected[i].Name;
  }

  // An error names the part file and the JSON path of the bad item.
  std::ofstream(Root / "gui_more.json") << R"({"items": [{"style": "Nowhere"}]})";
  try {
    GUIItemJson(Root / "gui.json");
    ADD_FAILURE() << "an unknown style builds";
  } catch (const EBuildError& error) {
    EXPECT_NE(std::string(error.what()).find("gui_more.json.items[0]"), std::string::npos) << error.what();
  }
}

// A text written as a list of entries (a switch label's variants, a list's rows)
// reaches the scene as one text, joined by the separator the widgets split at;
// the other properties and members stay as written.
TEST_F(OutputFolderTest, GUITextListsAreJoinedIntoOneText) {
  fs::create_directories(Root);
  std::ofstream(Root / "gui.json") << R"({"styles": {"Kinds": {"class": "TSwitchLabel", "properties": {"Text": ["A", "B"]}}},
    "gui": {"class": "TGUI", "name": "GUI", "children": [
      {"style": "Kinds", "name": "FromStyle", "properties": {"Top": 3}},
      {"style": "Kinds", "name": "Own", "properties": {"Text": ["Off", " ", "Human"], "Top": 4}},
      {"class": "TLabel", "name": "Plain", "properties": {"Text": "One"}}]}})";
  const TJsonValue gui = GUIItemJson(Root / "gui.json");
  const std::vector<TJsonValue>& children = gui.Find("children")->Elements();
  ASSERT_EQ(children.size(), 3u);
  const struct {
    const char* Text;
    double Top;
  } expected[] = {{"A\\&B", 3}, {"Off\\& \\&Human", 4}, {"One", 0}};
  for (size_t i = 0; i < children.size(); ++i) {
    const TJsonValue* properties = children[i].Find("properties");
    ASSERT_TRUE(properties->Find("Text")->IsString()) << i;
    EXPECT_EQ(properties->Find("Text")->String(), expected[i].Text);
    if (expected[i].Top != 0) {
      EXPECT_EQ(properties->Find("Top")->Number(), expected[i].Top);
    }
  }
  EXPECT_EQ(children[1].Find("class")->String(), "TSwitchLabel");

  // A non-string entry in a text list fails, and the error points at the exact element.
  std::ofstream(Root / "gui_more.json") << R"({"items": [{"class": "TLabel", "properties": {"Text": ["A", 2]}}]})";
  try {
    GUIItemJson(Root / "gui.json");
    ADD_FAILURE() << "a text entry that is a number builds";
  } catch (const EBuildError& error) {
    EXPECT_NE(std::string(error.what()).find("gui_more.json.items[0].properties.Text[1]"), std::string::npos)
        << error.what();
  }
}
