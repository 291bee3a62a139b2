// tools/deb.sh's package of this build folder, installed on this machine with
// apt-get as a user would: lintian finds no error in it, the files are where
// XScreenSaver and the desktop look for them, the installed saver runs under the
// real XScreenSaver daemon and the game with --play, and a purge leaves nothing of
// it behind. Needs root (apt-get) and Debian's packaging tools; skipped without.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "basics/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char kApt[] = "DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 ";

std::string ReadTextFile(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadFileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

class PackageTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"dpkg-buildpackage", "dh", "lintian", "appstreamcli", "apt-get", "xscreensaver"})
      if (Shell(std::string("command -v ") + program) != 0)
        GTEST_SKIP() << program << " is missing: tools/install-deps.sh installs Debian's packaging tools";
    if (getuid() != 0) GTEST_SKIP() << "installing a package needs root";
    // A run that stopped half-way leaves its package installed: start without it.
    ASSERT_TRUE(Purge()) << Output();
  }
  void TearDown() override {
    if (getuid() == 0 && Installed()) Purge();
  }

  // Runs a shell command, its output into the log file; returns its exit code.
  int Shell(const std::string& command) {
    const int status = std::system(("(" + command + ") >'" + Log + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return ReadTextFile(Log); }

  bool Installed() { return Shell("dpkg-query -W -f='${Status}' rcssaver | grep -q 'ok installed'") == 0; }
  bool Purge() { return !Installed() || Shell(std::string(kApt) + "remove --purge rcssaver") == 0; }

  TTempFolder Folder;
  const std::string Log = Folder.File("command.log");
};

TEST_F(PackageTest, BuildsInstallsRunsAndPurgesWithoutATrace) {
  ASSERT_EQ(Shell("'" SOURCE_FOLDER "/tools/deb.sh' '" BUILD_FOLDER "'"), 0) << Output();
  // The script's last line names the package.
  std::string package = Output();
  while (package.ends_with('\n')) package.pop_back();
  package.erase(0, package.rfind('\n') + 1);
  ASSERT_TRUE(package.ends_with(".deb") && fs::is_regular_file(package)) << Output();

  EXPECT_EQ(Shell("lintian --fail-on error '" + package + "'"), 0) << Output();
  ASSERT_EQ(Shell("dpkg-deb -f '" + package + "' Version Depends"), 0) << Output();
  const std::string fields = Output();
  EXPECT_TRUE(fields.starts_with("Version: " RC_VERSION "\n")) << fields;
  EXPECT_NE(fields.find("libsdl2"), std::string::npos) << "the libraries it links are declared: " << fields;

  ASSERT_EQ(Shell(std::string(kApt) + "install '" + package + "'"), 0) << Output();
  ASSERT_EQ(Shell("dpkg -L rcssaver"), 0) << Output();
  const std::string files = Output();

  // Where XScreenSaver, the shell and the desktop find them.
  EXPECT_EQ(fs::canonical("/usr/libexec/xscreensaver/rcssaver"), "/usr/games/rcssaver");
  for (const char* file :
       {"/usr/share/xscreensaver/config/rcssaver.xml", "/usr/share/rcssaver/rcssaver.rdb",
        "/usr/share/applications/rcssaver.desktop", "/usr/share/applications/screensavers/rcssaver.desktop",
        "/usr/share/icons/hicolor/48x48/apps/rcssaver.png", "/usr/share/doc/rcssaver/copyright"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  EXPECT_EQ(Shell("appstreamcli validate --no-net /usr/share/metainfo/io.github.razeacove.rcssaver.metainfo.xml"), 0)
      << Output();
  ASSERT_EQ(Shell("zcat /usr/share/man/man6/rcssaver.6.gz"), 0) << Output();
  EXPECT_NE(Output().find("\"rcssaver " RC_VERSION "\""), std::string::npos) << "the manual page's version";

  // The game from the command on the PATH, as the desktop entry starts it, with the
  // installed data set; run as root it keeps its settings in the data folder.
  const std::string shot = Folder.File("play.png");
  EXPECT_EQ(Shell("cd / && PATH=/usr/games:$PATH HOME='" + Folder.Path().string() +
                  "' SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 300 rcssaver --play --frames 20"
                  " --screenshot '" + shot + "'"),
            0)
      << Output();
  EXPECT_TRUE(fs::exists(shot));

  // The hack under the daemon, which finds it in its hack folder.
  EXPECT_EQ(Shell("'" INSTALLED_XSCREENSAVER_TEST "'"), 0) << Output();

  ASSERT_TRUE(Purge()) << Output();
  EXPECT_FALSE(Installed());
  std::istringstream lines(files);
  for (std::string file; std::getline(lines, file);) {
    if (fs::path(file).filename().string().find("rcssaver") != std::string::npos) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file << " is left after the purge";
    }
  }
  EXPECT_FALSE(fs::exists("/usr/share/rcssaver")) << "the data folder goes, with the settings a run wrote there";
}

}  // namespace
