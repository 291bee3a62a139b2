// tools/fuzz.sh in a copy of the source layout, with harnesses that are small
// scripts (one finds a crash, one cannot run, one finds nothing) and a cmake that
// builds nothing: how the run tells crashes from harnesses that never ran.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "basics/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void WriteScript(const fs::path& file, const std::string& body) {
  fs::create_directories(file.parent_path());
  const std::string text = "#!/bin/sh\n" + body + "\n";
  WriteFileBytes(file.string(), std::vector<uint8_t>(text.begin(), text.end()));
  chmod(file.c_str(), 0755);
}

std::string ReadText(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
  return std::string(bytes.begin(), bytes.end());
}

TEST(FuzzScriptTest, AHarnessThatCannotRunIsAnErrorOfTheRunNotACrash) {
  TTempFolder root;
  const fs::path top = root.Path();
  fs::create_directories(top / "tools");
  fs::copy_file(fs::path(SOURCE_FOLDER) / "tools/fuzz.sh", top / "tools/fuzz.sh");
  WriteScript(top / "bin/cmake", "exit 0");
  const fs::path harnesses = top / "build-fuzz/fuzz";
  WriteScript(harnesses / "fuzz_quiet", "exit 0");
  // libFuzzer writes the crashing input under its -artifact_prefix.
  WriteScript(harnesses / "fuzz_crashing",
              "for a; do case $a in -artifact_prefix=*) touch \"${a#*=}crash-1\";; esac; done; exit 1");
  WriteScript(harnesses / "fuzz_broken", "echo 'cannot open shared object' >&2; exit 127");
  // A crash input kept from an earlier run is no crash of this one.
  fs::create_directories(top / "fuzz/crashes/broken");
  WriteFileBytes((top / "fuzz/crashes/broken/crash-old").string(), {1});
  fs::last_write_time(top / "fuzz/crashes/broken/crash-old", fs::file_time_type::clock::now() - std::chrono::hours(1));

  const fs::path logs = top / "logs/not-yet";
  const std::string command = "cd '" + top.string() + "' && PATH='" + (top / "bin").string() +
                              "':\"$PATH\" FUZZ_SECONDS=1 FUZZ_JOBS=2 FUZZ_LOGS='" + logs.string() +
                              "' tools/fuzz.sh >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string errors = ReadText(top / "err.txt");
  EXPECT_NE(errors.find("crashes found by crashing;"), std::string::npos) << errors;
  EXPECT_NE(errors.find("fuzz: error: these harnesses failed without a crash input"), std::string::npos) << errors;
  EXPECT_NE(errors.find("): broken\n"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("quiet"), std::string::npos) << errors;
  for (const char* name : {"quiet", "crashing", "broken"})
    EXPECT_TRUE(fs::exists(logs / ("fuzz_" + std::string(name) + ".log"))) << "the logs folder is made: " << name;
  EXPECT_NE(ReadText(logs / "fuzz_broken.log").find("cannot open shared object"), std::string::npos);

  // Harnesses that all run clean: status 0 and no message.
  fs::remove(harnesses / "fuzz_crashing");
  fs::remove(harnesses / "fuzz_broken");
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(top / "err.txt");
  EXPECT_EQ(ReadText(top / "err.txt"), "");
}

}  // namespace
