// rctool vsl list on sound lists, with and without their resource database.
#include <gtest/gtest.h>

#include "basics/temp_folder.h"
#include "tools/run_tool.h"
#include "wave_database.h"

namespace {

class RctoolVsl : public ::testing::Test {
 protected:
  TToolRun Run(std::vector<std::string> arguments) { return RunTool(Folder.Path().string(), arguments); }
  // The full path is returned so that it can be passed straight to rctool as an argument.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(Folder.File(name), bytes);
    return Folder.File(name);
  }

  TTempFolder Folder;
};

// Without --rdb the listing shows only the file: once or loop, the volume with two decimals, and
// frequency 0 as "original". With the database each line adds the wave's format and size. The 6
// stereo 16-bit bytes are 1.5 frames of 4 bytes and are marked unplayable, and a wave that is not
// found is reported as missing.
TEST_F(RctoolVsl, ListsSoundsAndTheirWaves) {
  const std::string list = Write("game.vsl", SoundListBytes({{"Explosion", "Boom", 0, 0, 1.0f, 0, 22050},
                                                            {"Engine", "Hum", 1, 0, 0.5f, 0, 0},
                                                            {"Gone", "NoSuchWave"}}));
  TToolRun plain = Run({"vsl", "list", list});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  EXPECT_EQ(plain.Out,
            "   0  Explosion                        Boom                             once  volume 1.00  22050 Hz\n"
            "   1  Engine                           Hum                              loop  volume 0.50  original\n"
            "   2  Gone                             NoSuchWave                       once  volume 1.00  original\n");

  TWaveDatabase waves;
  waves.AddWave("Boom", MakeAudioFormat(22050, 16, 1), std::vector<uint8_t>(8));
  waves.AddWave("Hum", MakeAudioFormat(11025, 16, 2), std::vector<uint8_t>(6));
  ASSERT_EQ(waves.Resources.SaveToFile(Folder.File("game.rdb")), kStatusOk);
  TToolRun checked = Run({"vsl", "list", list, "--rdb", Folder.File("game.rdb")});
  ASSERT_EQ(checked.ExitCode, 0) << checked.Err;
  EXPECT_NE(checked.Out.find("22050 Hz  22050 Hz 16-bit mono, 8 bytes\n"), std::string::npos) << checked.Out;
  EXPECT_NE(checked.Out.find("original  11025 Hz 16-bit stereo, 6 bytes, unplayable"), std::string::npos);
  EXPECT_NE(checked.Out.find("original  missing from the database\n"), std::string::npos);
}

// A damaged list prints nothing on standard output, one error line naming the file and the reason,
// and exits 1. A missing file argument exits 2, and a file that does not exist exits 1.
TEST_F(RctoolVsl, DamagedListGivesOneLineAndFails) {
  std::vector<uint8_t> badName = SoundListBytes({{"A", "Boom"}, {"B", "Boom"}});
  // The count takes 4 bytes and a record 81. The resource name's length byte sits 32 bytes into a
  // record, so this offset lands in the second record.
  badName[4 + 81 + 32] = 99;  // second record's resource name length
  const std::pair<std::string, std::vector<uint8_t>> cases[] = {
      {"no record count", {7}},
      {"count 1000, 1 whole records", SoundListBytes({{"A", "Boom"}}, 1000)},
      {"count -3, 0 whole records", SoundListBytes({}, -3)},
      {"record 1 has a bad name field", badName},
  };
  for (const auto& [message, bytes] : cases) {
    TToolRun run = Run({"vsl", "list", Write("bad.vsl", bytes)});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "rctool vsl: " + Folder.File("bad.vsl") + ": damaged sound list (" + message + ")\n");
  }
  EXPECT_EQ(Run({"vsl", "list"}).ExitCode, 2);
  EXPECT_EQ(Run({"vsl", "list", Folder.File("none.vsl")}).ExitCode, 1);
}

}  // namespace
