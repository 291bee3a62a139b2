/*
 * Runs the tool's "map info" and "map png" commands on a small island map and checks their printed
 * text, the PNG files they write and their exit codes. Island() builds the map through FillMap,
 * saves it with SaveToFile into the fixture's temporary folder and returns its path. Run executes
 * the tool with that folder and captures its exit code, standard output and standard error.
 */
#include <gtest/gtest.h>

#include "basics/temp_folder.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "terrain/map_fixture.h"
#include "tools/run_tool.h"

namespace {

class RctoolMap : public ::testing::Test {
 protected:
  TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(Folder.Path().string(), arguments); }
  // An 8 x 4 island: a ring of water around land rising towards the east.
  std::string Island() {
    THCNMap map(8, 4, 256);
    // Height is 0 in columns 0 and 7 and in row 0, and x * 20 elsewhere. So 8 + 2 * 3 = 14 cells
    // are water, and the highest land is x = 6 at 120. Test 67 expects both of these values.
    FillMap(map, [](int32_t x, int32_t z) { return x == 0 || x == 7 || z == 0 ? 0u : uint32_t(x * 20); }, 63, 32, 0);
    const std::string name = Folder.File("island.map");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(map.SaveToFile(name));
    return name;
  }
  TTempFolder Folder;
};

TEST_F(RctoolMap, DescribesAGoodFile) {
  const TToolRun run = Run({"map", "info", Island()});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // 120 height steps at 64 units each gives 7680 units.
  EXPECT_EQ(run.Out, "width 8\ndepth 4\nheights 0..120 (0..7680 units)\nwater cells 14 of 32\n");
}

TEST_F(RctoolMap, DrawsBaseAndLitTopViews) {
  const std::string map = Island();
  TPixelImage base, lit;
  ASSERT_EQ(Run({"map", "png", map, Folder.File("base.png")}).ExitCode, 0);
  ASSERT_EQ(Run({"map", "png", map, Folder.File("lit.png"), "--lit"}).ExitCode, 0);
  ASSERT_EQ(ReadPngFile(Folder.File("base.png"), base), 0);
  ASSERT_EQ(ReadPngFile(Folder.File("lit.png"), lit), 0);
  EXPECT_EQ(base.Width, 8);
  EXPECT_EQ(base.Height, 4);
  // Cell (0, 0) is water, yet it still shows the fill colour. Each 6-bit component is multiplied
  // by 4 (63 becomes 252 and 32 becomes 128) under an opaque alpha.
  EXPECT_EQ(base.Pixels[0], 0xFFFC8000u);  // red 252, green 128, blue 0
  // Index 8 + 3 is cell (3, 1), a land cell, where the lit view must differ from the base view.
  EXPECT_NE(lit.Pixels[8 + 3], base.Pixels[8 + 3]);
}

TEST_F(RctoolMap, RefusesDamagedFilesInOneLine) {
  WriteFileBytes(Folder.File("text.map"), {'h', 'e', 'l', 'l', 'o'});
  std::vector<uint8_t> damaged = ReadFileBytes(Island());
  // Bytes 16 and 17 hold the width in little-endian order, so this changes the width and keeps the
  // rest of the file.
  damaged[16] = 3;  // width 3
  WriteFileBytes(Folder.File("damaged.map"), damaged);
  for (const char* name : {"text.map", "damaged.map", "absent.map"}) {
    SCOPED_TRACE(name);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"map", "info", Folder.File(name)},
          std::vector<std::string>{"map", "png", Folder.File(name), Folder.File("out.png")}}) {
      const TToolRun run = Run(command);
      EXPECT_EQ(run.ExitCode, 1);
      // Each failure must produce exactly one line of error text, whichever command and file cause
      // it.
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
  }
  // Leaving out the output file gives exit code 2, which is different from the 1 returned for
  // unreadable maps.
  EXPECT_EQ(Run({"map", "png", Island()}).ExitCode, 2);
}

}  // namespace
