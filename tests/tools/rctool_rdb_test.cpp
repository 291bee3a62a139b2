/*
 * Runs rctool's rdb group through RunTool, with inputs written into a temporary folder, and reads
 * its exit code and output. The first test builds a database entry by entry with add, then checks
 * list, extract, refusal and --replace of a live name, and merge in both directions. The second
 * test feeds damaged, oversized, non-database and missing files and bad arguments. It expects exit
 * 1 for bad files and exit 2 for bad usage, and in each case exactly one line on the error stream,
 * nothing on standard output and no file changed or created. The last test checks the help texts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "basics/temp_folder.h"
#include "resources/raw_database.h"
#include "tools/run_tool.h"

namespace {

class RctoolRdb : public ::testing::Test {
 protected:
  TToolRun Run(std::vector<std::string> arguments) {
    return RunTool(Folder.Path().string(), arguments);
  }
  std::string File(const std::string& name) { return Folder.File(name); }
  // Writes the bytes to a file in the test's folder and returns its path, ready to be passed to an
  // add command.
  std::string Input(const std::string& name, const std::string& bytes) {
    WriteFileBytes(File(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return File(name);
  }

  TTempFolder Folder;
};

// Counts newline characters, so a last line without one is not counted.
int LineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(RctoolRdb, BuildsListsExtractsAndMergesADatabase) {
  std::string db = File("data.rdb");
  // The same 64 bytes serve as the data of the texture, array and font entries.
  std::string pixels = Input("pixels.bin", std::string(64, '\x7F'));
  ASSERT_EQ(Run({"rdb", "add", db, "Greeting", "TTextResource", Input("a.txt", "hello")}).ExitCode, 0);
  ASSERT_EQ(Run({"rdb", "add", db, "Grass", "TTextureResource", pixels, "--format", "21", "--width",
                 "4", "--height", "4"}).ExitCode, 0);
  ASSERT_EQ(Run({"rdb", "add", db, "IND_Tank", "TArrayResource", pixels, "--count", "32"}).ExitCode, 0);
  ASSERT_EQ(Run({"rdb", "add", db, "Font", "TFontResource", pixels, "--texture", "grass"}).ExitCode, 0);

  TToolRun list = Run({"rdb", "list", db});
  ASSERT_EQ(list.ExitCode, 0) << list.Err;
  EXPECT_EQ(LineCount(list.Out), 4);
  // Entries are listed by index, the first one as 0.
  EXPECT_NE(list.Out.find("   0  Greeting"), std::string::npos) << list.Out;
  EXPECT_NE(list.Out.find("TTextureResource         64  16"), std::string::npos) << list.Out;
  EXPECT_NE(list.Out.find("format 21, 4x4"), std::string::npos);
  EXPECT_NE(list.Out.find("format 0, count 32"), std::string::npos);
  // The font was given "grass" and is listed with "Grass", and extract below finds "greeting", so
  // names are matched regardless of case.
  EXPECT_NE(list.Out.find("count 4, texture Grass"), std::string::npos);

  ASSERT_EQ(Run({"rdb", "extract", db, "greeting", File("out.txt")}).ExitCode, 0);
  EXPECT_EQ(ReadText(File("out.txt")), "hello");

  // A live name is refused and the file stays as it was, unless --replace.
  std::vector<uint8_t> before = ReadFileBytes(db);
  TToolRun again = Run({"rdb", "add", db, "Greeting", "TTextResource", Input("b.txt", "bye")});
  // A refused add exits with 1, and the byte comparison shows that the database was not rewritten.
  EXPECT_EQ(again.ExitCode, 1);
  EXPECT_EQ(ReadFileBytes(db), before);
  EXPECT_EQ(Run({"rdb", "add", db, "Greeting", "TTextResource", File("b.txt"), "--replace"}).ExitCode, 0);
  Run({"rdb", "extract", db, "Greeting", File("out.txt")});
  EXPECT_EQ(ReadText(File("out.txt")), "bye");

  // An update made later replaces the entry; an older database's entries do not.
  std::string update = File("update.rdb");
  Run({"rdb", "add", update, "Greeting", "TTextResource", Input("c.txt", "updated")});
  TToolRun merge = Run({"rdb", "merge", db, update});
  EXPECT_EQ(merge.ExitCode, 0) << merge.Err;
  EXPECT_EQ(merge.Out, "merged 1 entries\n");
  Run({"rdb", "extract", db, "Greeting", File("out.txt")});
  EXPECT_EQ(ReadText(File("out.txt")), "updated");
  // db holds four entries, but only three are merged into update, because update's newer Greeting
  // is kept.
  EXPECT_EQ(Run({"rdb", "merge", update, db}).Out, "merged 3 entries\n");
}

TEST_F(RctoolRdb, BadFilesAndArgumentsGiveOneLineAndANonZeroExit) {
  std::vector<uint8_t> truncated = TRawDatabase().Add(RawText("Note", "hello")).Bytes();
  // Dropping the last byte leaves a database one byte short of whole.
  truncated.pop_back();
  WriteFileBytes(File("truncated.rdb"), truncated);
  WriteFileBytes(File("huge.rdb"), TRawDatabase().Add(RawText("Note", "x")).Bytes(0x80000000LL));
  Input("text.rdb", "just some text");

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  const Case cases[] = {
      {{"rdb", "list", File("missing.rdb")}, 1},
      {{"rdb", "list", File("truncated.rdb")}, 1},
      {{"rdb", "list", File("huge.rdb")}, 1},
      {{"rdb", "list", File("text.rdb")}, 1},
      {{"rdb", "list", Folder.Path().string()}, 1},
      {{"rdb", "extract", File("truncated.rdb"), "Note", File("out")}, 1},
      {{"rdb", "merge", File("missing.rdb"), File("huge.rdb")}, 1},
      {{"rdb", "add", File("truncated.rdb"), "N", "TTextResource", File("text.rdb")}, 1},
      {{"rdb", "add", File("new.rdb"), "N", "TTextResource", File("missing.txt")}, 1},
      {{"rdb", "add", File("new.rdb"), "N", "TNoSuchResource", File("text.rdb")}, 2},
      {{"rdb", "add", File("new.rdb"), "N", "TTextResource", File("text.rdb"), "--width", "4"}, 2},
      {{"rdb", "list"}, 2},
      {{"rdb", "frobnicate"}, 2},
      {{"nosuchgroup"}, 2},
  };
  for (const Case& c : cases) {
    TToolRun run = Run(c.arguments);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.arguments[1] << " " << run.Err;
    // Every failure reports exactly one line on the error stream and writes nothing to standard
    // output.
    EXPECT_EQ(LineCount(run.Err), 1) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // The failed add into the truncated database left it byte for byte as written, and none of the
  // failed adds created new.rdb.
  EXPECT_EQ(ReadFileBytes(File("truncated.rdb")), truncated);
  EXPECT_FALSE(std::filesystem::exists(File("new.rdb")));
}

TEST_F(RctoolRdb, HelpListsTheGroups) {
  TToolRun help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  // The top-level help lists each group indented by two spaces, and the group's own help shows the
  // merge usage.
  EXPECT_NE(help.Out.find("  rdb "), std::string::npos) << help.Out;
  EXPECT_NE(Run({"rdb", "--help"}).Out.find("rctool rdb merge FILE UPDATE"), std::string::npos);
}
