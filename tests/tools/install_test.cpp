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

// Runs the command through the shell and gives its exit code, or -1 when it did not exit normally,
// so a command ended by a signal never counts as success.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Relative paths of everything below the folder that is not a directory, such as
// "usr/share/rcssaver/rcssaver.ini"; empty folders do not appear, so the check after uninstall
// looks at files and links only.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

TEST(InstallTest, InstallsWhereXScreenSaverLooksRunsFromThereAndUninstallsExactlyThat) {
  TTempFolder stage;
  const std::string script = std::string(SOURCE_FOLDER) + "/tools/install.sh";
  // PREFIX names where the files will live and DESTDIR where they are put now, so the installed
  // files must name /usr while they sit under the staging folder's usr.
  const std::string variables = "PREFIX=/usr DESTDIR='" + stage.Path().string() + "' ";
  const std::string log = " >'" + stage.File("log.txt") + "' 2>&1";
  // The log is read only when the install fails, since the streamed text is evaluated only then.
  ASSERT_EQ(Shell(variables + "'" + script + "' install '" + BUILD_FOLDER + "'" + log), 0) << [&] {
    const std::vector<uint8_t> text = ReadFileBytes(stage.File("log.txt"));
    return std::string(text.begin(), text.end());
  }();
  // The log would otherwise stay among the files the check after uninstall compares.
  fs::remove(stage.File("log.txt"));

  const fs::path usr = stage.Path() / "usr";
  for (const char* file : {"bin/rcssaver", "bin/rctool", "share/rcssaver/rcssaver.rdb",
                           "share/rcssaver/rcssaver.vsd", "share/xscreensaver/config/rcssaver.xml"})
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
  EXPECT_TRUE(fs::is_directory(usr / "share/rcssaver/levels"));
  EXPECT_FALSE(fs::exists(usr / "share/rcssaver/icons")) << "the icons go to the icon theme only";
  for (const char* size : {"16x16", "48x48", "256x256"})
    EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor" / size / "apps/rcssaver.png")) << size;
  // The desktop's files, their fields filled with the version and this prefix's folders.
  const struct {
    const char* file;
    std::vector<std::string> holds;
  } desktopFiles[] = {
      {"share/man/man6/rcssaver.6", {".TH RCSSAVER 6", "/usr/share/rcssaver", "/usr/libexec/xscreensaver/rcssaver"}},
      {"share/applications/rcssaver.desktop", {"Exec=rcssaver --play", "Categories=Game;"}},
      {"share/applications/screensavers/rcssaver.desktop", {"Exec=/usr/libexec/xscreensaver/rcssaver --root"}},
      {"share/metainfo/io.github.razeacove.rcssaver.metainfo.xml", {"<release version=\"" RC_VERSION "\""}},
  };
  for (const auto& [file, holds] : desktopFiles) {
    const std::vector<uint8_t> bytes = ReadFileBytes((usr / file).string());
    const std::string text(bytes.begin(), bytes.end());
    for (const std::string& part : holds) EXPECT_NE(text.find(part), std::string::npos) << file << ": " << part;
    EXPECT_EQ(text.find('@'), std::string::npos) << file << ": a field left unfilled";
  }
  // read_symlink reads the link's own target without following it, so the absolute
  // /usr/bin/rcssaver is expected even though it does not resolve inside the staging folder.
  EXPECT_EQ(fs::read_symlink(usr / "libexec/xscreensaver/rcssaver"), "/usr/bin/rcssaver")
      << "the hack folder links to the program where it will be, not into the staging folder";

  // The program finds the data set of its prefix without being told.
  const std::string shot = stage.File("shot.png");
  // Starting from / keeps the working folder from leading the program to its data; the offscreen
  // video and null audio drivers let it run three frames without a display or sound device.
  EXPECT_EQ(Shell("cd / && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + (usr / "bin/rcssaver").string() +
                "' --windowed 64x48 --frames 3 --screenshot '" + shot + "' >/dev/null 2>&1"),
            0);
  EXPECT_TRUE(fs::exists(shot));
  fs::remove(shot);

  ASSERT_EQ(Shell(variables + "'" + script + "' uninstall '" + BUILD_FOLDER + "'" + " >/dev/null 2>&1"), 0);
  // Uninstall must take away every installed file, so the one file left is the settings file that
  // the run at the step above wrote into the data folder.
  EXPECT_EQ(FilesBelow(stage.Path()), std::set<std::string>{"usr/share/rcssaver/rcssaver.ini"})
      << "only the settings file the run wrote stays";
}

}  // namespace
