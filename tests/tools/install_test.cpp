// tools/install.sh into a staging folder (DESTDIR): what it puts where, that the
// installed program finds its data set from its own folder, and that uninstall
// takes exactly that away again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "basics/temp_folder.h"

namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

TEST(InstallTest, InstallsWhereXScreenSaverLooksRunsFromThereAndUninstallsExactlyThat) {
  TTempFolder stage;
  const std::string script = std::string(SOURCE_FOLDER) + "/tools/install.sh";
  const std::string variables = "PREFIX=/usr DESTDIR='" + stage.Path().string() + "' ";
  const std::string log = " >'" + stage.File("log.txt") + "' 2>&1";
  ASSERT_EQ(Shell(variables + "'" + script + "' install '" + BUILD_FOLDER + "'" + log), 0) << [&] {
    const std::vector<uint8_t> text = ReadFileBytes(stage.File("log.txt"));
    return std::string(text.begin(), text.end());
  }();
  fs::remove(stage.File("log.txt"));

  const fs::path usr = stage.Path() / "usr";
  for (const char* file : {"bin/rcssaver", "bin/rctool", "share/rcssaver/rcssaver.rdb",
                           "share/rcssaver/rcssaver.vsd", "share/xscreensaver/config/rcssaver.xml"})
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
  EXPECT_TRUE(fs::is_directory(usr / "share/rcssaver/levels"));
  EXPECT_EQ(fs::read_symlink(usr / "libexec/xscreensaver/rcssaver"), "/usr/bin/rcssaver")
      << "the hack folder links to the program where it will be, not into the staging folder";

  // The program finds the data set of its prefix without being told.
  const std::string shot = stage.File("shot.png");
  EXPECT_EQ(Shell("cd / && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + (usr / "bin/rcssaver").string() +
                "' --windowed 64x48 --frames 3 --screenshot '" + shot + "' >/dev/null 2>&1"),
            0);
  EXPECT_TRUE(fs::exists(shot));
  fs::remove(shot);

  ASSERT_EQ(Shell(variables + "'" + script + "' uninstall '" + BUILD_FOLDER + "'" + " >/dev/null 2>&1"), 0);
  EXPECT_EQ(FilesBelow(stage.Path()), std::set<std::string>{"usr/share/rcssaver/rcssaver.ini"})
      << "only the settings file the run wrote stays";
}

}  // namespace
