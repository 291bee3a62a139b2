// Writers killed with SIGKILL at random moments: the settings file, the
// campaign file (both written by tests/tools/kill_writer through the
// program's writers) and a resource database that rctool rewrites are
// afterwards each the old file or the new one, whole and readable. Each round
// starts a writer that replaces the file's version with the other one and
// kills it after a random time of up to one and a half times a whole write.
// RC_KILL_ROUNDS sets the rounds per file (default 20).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process.h"
#include "basics/temp_folder.h"

namespace {

int Rounds() {
  const char* rounds = std::getenv("RC_KILL_ROUNDS");
  return rounds ? std::max(1, std::atoi(rounds)) : 20;
}

struct TWriter {
  std::string Label;
  std::string File;
  // The command that replaces the file with version 0 or 1.
  std::function<std::vector<std::string>(int)> Command;
  // The version the file holds whole and readable, or -1.
  std::function<int()> Holds;
};

class KillWriteTest : public testing::Test {
 protected:
  // Runs the command to its end; its duration in seconds.
  double Write(const TWriter& writer, int version) {
    const auto start = std::chrono::steady_clock::now();
    TChildProcess child(writer.Command(version), {}, Folder.File("writer.log"));
    const std::optional<int> status = child.Wait(120);
    EXPECT_EQ(DescribeStatus(status), "exit 0") << writer.Label << ": " << ReadText(Folder.File("writer.log"));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  void KillRounds(const TWriter& writer) {
    const double first = Write(writer, 0);
    const double whole = std::max(first, Write(writer, 1));
    ASSERT_EQ(writer.Holds(), 1) << writer.Label << ": a whole write does not read back";
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> moment(0, 1.5 * whole);
    int rounds = Rounds(), killed = 0, renewed = 0, damaged = 0, leftovers = 0;
    for (int round = 0; round < rounds; ++round) {
      const int old = writer.Holds();
      ASSERT_GE(old, 0) << writer.Label;
      const int next = 1 - old;
      {
        TChildProcess child(writer.Command(next), {}, Folder.File("writer.log"));
        ASSERT_TRUE(child.Started());
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        child.Signal(SIGKILL);
        const std::optional<int> status = child.Wait(30);
        ASSERT_TRUE(status) << writer.Label << ": the writer did not end";
        if (WIFSIGNALED(*status)) ++killed;
      }
      const int now = writer.Holds();
      if (now == next) ++renewed;
      if (now != old && now != next) {
        ++damaged;
        ADD_FAILURE() << writer.Label << ": round " << round << " (seed " << seed << ") left a damaged file";
        return;
      }
      // A killed writer leaves its temporary sibling; clear it for the next round.
      for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
        if (entry.path().string().starts_with(writer.File + ".tmp")) {
          std::filesystem::remove(entry.path());
          ++leftovers;
        }
    }
    std::cout << "kill test " << writer.Label << ": " << rounds << " rounds, " << killed << " killed while writing, "
              << renewed << " ended with the new file, " << damaged << " damaged, " << leftovers
              << " temporary files left behind; a whole write took " << int(whole * 1000) << " ms\n";
    EXPECT_GT(killed, 0) << writer.Label << ": no kill landed while the writer ran";
  }

  static std::string ReadText(const std::string& file) {
    const std::vector<uint8_t> bytes = ReadFileBytes(file);
    return std::string(bytes.begin(), bytes.end());
  }

  TTempFolder Folder;
};

TEST_F(KillWriteTest, SettingsAndCampaignFilesAreTheOldOrTheNewOne) {
  for (const std::string kind : {"settings", "campaigns"}) {
    TWriter writer{kind, Folder.File(kind == "settings" ? "rcssaver.ini" : "campaigns.dat")};
    writer.Command = [&](int v) {
      return std::vector<std::string>{KILL_WRITER_PATH, "write", kind, writer.File, std::to_string(v)};
    };
    // The program's reader decides: the whole of one version, or -1.
    writer.Holds = [&] {
      TChildProcess reader({KILL_WRITER_PATH, "read", kind, writer.File}, {}, Folder.File("reader.log"));
      if (DescribeStatus(reader.Wait(60)) != "exit 0") return -1;
      const std::string version = ReadText(Folder.File("reader.log"));
      return version == "0\n" ? 0 : version == "1\n" ? 1 : -1;
    };
    KillRounds(writer);
  }
}

TEST_F(KillWriteTest, DatabaseRewrittenByRctoolIsTheOldOrTheNewOne) {
  TWriter writer{"rctool database", Folder.File("data.rdb")};
  // A large entry that every rewrite copies, and a small one that changes.
  const std::vector<uint8_t> ballast(4 << 20, 0x5A);
  WriteFileBytes(Folder.File("ballast.bin"), ballast);
  const std::string notes[2] = {"the old note", "the new note, a little longer"};
  for (int v : {0, 1}) WriteFileBytes(Folder.File("note" + std::to_string(v)), {notes[v].begin(), notes[v].end()});
  TChildProcess first({RCTOOL_PATH, "rdb", "add", writer.File, "Ballast", "TTextResource", Folder.File("ballast.bin")},
                      {}, Folder.File("writer.log"));
  ASSERT_EQ(DescribeStatus(first.Wait(120)), "exit 0") << ReadText(Folder.File("writer.log"));
  writer.Command = [&](int v) {
    return std::vector<std::string>{RCTOOL_PATH, "rdb",         "add", writer.File, "Note", "TTextResource",
                                    Folder.File("note" + std::to_string(v)), "--replace"};
  };
  // What rctool extracts: the note of one version, the ballast unchanged.
  writer.Holds = [&] {
    const auto extract = [&](const char* name) {
      const std::string out = Folder.File(std::string("extracted_") + name);
      std::filesystem::remove(out);
      TChildProcess child({RCTOOL_PATH, "rdb", "extract", writer.File, name, out}, {}, Folder.File("reader.log"));
      return DescribeStatus(child.Wait(60)) == "exit 0" ? ReadText(out) : std::string("(unreadable)");
    };
    const std::string note = extract("Note");
    if (extract("Ballast") != std::string(ballast.begin(), ballast.end())) return -1;
    return note == notes[0] ? 0 : note == notes[1] ? 1 : -1;
  };
  KillRounds(writer);
}

}  // namespace
