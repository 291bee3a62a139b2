// The saver under the real XScreenSaver daemon on an Xvfb server of the test's own,
// as a user sets it up: ~/.xscreensaver names the program, xscreensaver-command
// blanks the screen and unblanks it. Built with RCSSAVER_HACK_COMMAND it checks the
// installed package's hack instead (the package test runs it). The daemon refuses to run as root; a root test
// runs it as the user nobody.
#include <gtest/gtest.h>
#include <pwd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app_test_support.h"
#include "child_process.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;

// AddressSanitizer slows the saver several times over, most on a loaded machine:
// there its end after the deactivation is waited for, not timed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The parent of a process, 0 when it has ended.
pid_t ParentOf(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  if (name == std::string::npos || name + 4 >= stat.size()) return 0;
  return pid_t(std::atol(stat.c_str() + name + 4));
}

bool DescendsFrom(pid_t pid, pid_t ancestor) {
  for (int depth = 0; depth < 64 && pid > 1; ++depth) {
    pid = ParentOf(pid);
    if (pid == ancestor) return true;
  }
  return false;
}

std::filesystem::path ProgramOf(pid_t pid) {
  std::error_code unreadable;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", unreadable);
}

// The savers the daemon started: its descendants running the program file, less the
// children a saver forks on its own before they run another program (libdbus forks to
// launch a session bus when there is none).
std::vector<pid_t> SaversOf(pid_t daemon, const std::string& program) {
  std::vector<pid_t> found;
  std::error_code error;
  const std::filesystem::path wanted = std::filesystem::canonical(program, error);
  if (error) return found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::stol(name));
    if (ProgramOf(pid) == wanted && ProgramOf(ParentOf(pid)) != wanted && DescendsFrom(pid, daemon))
      found.push_back(pid);
  }
  return found;
}

// Whether the process has not ended: a zombie has, only its parent's wait is missing
// (the saver outlives the daemon's graphics process, and init reaps when it will).
bool ProcessRuns(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] != 'Z' && stat[name + 2] != 'X';
}

// Runs a command to its end and returns its exit code (-1 when it did not end in time).
int RunCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& outputFile, double seconds = 10) {
  TChildProcess command(arguments, environment, outputFile);
  const std::optional<int> status = command.Wait(seconds);
  return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

class XScreenSaverTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xscreensaver", "xscreensaver-command"})
      if (!OnPath(program))
        GTEST_SKIP() << program << " is missing: tools/install-deps.sh installs the xvfb and "
                     << "xscreensaver packages (as root, with a package source)";
    // The daemon refuses root: a root test runs it as nobody, which must reach the build.
    if (getuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      ASSERT_NE(nobody, nullptr) << "no user nobody to run the daemon as";
      User = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
              "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
      std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
      // A build inside a private folder (a clone under /root) is copied where nobody reaches it.
      if (!NobodyReaches(Program, Data)) {
        const std::filesystem::path copy = Folder.Path() / "saver";
        std::filesystem::create_directory(copy);
        std::filesystem::copy(Program, copy / "rcssaver");
        std::filesystem::copy(Data, copy / "data", std::filesystem::copy_options::recursive);
        ASSERT_EQ(RunCommand({"chmod", "-R", "a+rX", copy.string()}, {}, Folder.File("chmod.out")), 0);
        Program = (copy / "rcssaver").string();
        Data = (copy / "data").string();
      }
      ASSERT_TRUE(NobodyReaches(Program, Data)) << "the user nobody cannot run " << Program << " or read " << Data;
      Home = Folder.File("home");
      std::filesystem::create_directory(Home);
      ASSERT_EQ(chown(Home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    } else {
      Home = Folder.File("home");
      std::filesystem::create_directory(Home);
    }
    // Two screens: the daemon lends a window on each and runs a saver in each.
    Server = std::make_unique<TXvfbServer>(Folder.File("xvfb.log"), "640x480x24", kScreens);
    ASSERT_TRUE(Server->Ready()) << ReadText(Folder.File("xvfb.log"));
  }

  static constexpr int kScreens = 2;

  // The command run as the daemon's user.
  std::vector<std::string> Sudo(std::vector<std::string> command) const {
    command.insert(command.begin(), User.begin(), User.end());
    return command;
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + Server->Name(), kNoSessionBus, "HOME=" + Home, "USER=nobody", "LOGNAME=nobody",
            "ALSOFT_DRIVERS=null", "XDG_CONFIG_HOME=" + Home + "/.config"};
  }

  bool NobodyReaches(const std::string& program, const std::string& data) {
    return RunCommand(Sudo({"test", "-x", program, "-a", "-r", data + "/rcssaver.rdb"}), {},
                      Folder.File("access.out")) == 0;
  }

  int Command(const std::string& what) {
    return RunCommand({"xscreensaver-command", what}, Environment(), Folder.File("command.out"));
  }

  // The saver's command in ~/.xscreensaver: an installed hack is found in the daemon's
  // hack folder and finds its data itself; a built one is named in full.
  std::string HackCommand() const {
#ifdef RCSSAVER_HACK_COMMAND
    return RCSSAVER_HACK_COMMAND;
#else
    return Program + " --root --data " + Data;
#endif
  }

  // The settings file of a saver run by the daemon's user.
  std::string SettingsFile() const {
    if (User.empty() && access(Data.c_str(), W_OK) == 0) return Data + "/rcssaver.ini";
    return Home + "/.config/rcssaver/rcssaver.ini";
  }

  TTempFolder Folder;
  std::string Program = RCSSAVER_PATH;
  std::string Data = RCSSAVER_DATA;
  std::vector<std::string> User;  // the prefix that runs a command as the daemon's user
  std::string Home;
  std::unique_ptr<TXvfbServer> Server;
};

TEST_F(XScreenSaverTest, TheDaemonRunsTheSaverWhenActivatedAndEndsItWhenDeactivated) {
  // What a user writes into ~/.xscreensaver: one saver, no fading, no lock.
  {
    std::ofstream settings(Home + "/.xscreensaver");
    settings << "timeout: 1:00:00\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
             << "dpmsEnabled: False\nmode: one\nselected: 0\n"
             << "programs: GL: \"Raze a Cove\" " << HackCommand() << "\n";
  }
  if (!User.empty()) {
    ASSERT_EQ(RunCommand({"chown", "-R", "nobody", Home}, {}, Folder.File("chown.out")), 0);
  }
  TChildProcess daemon(Sudo({"xscreensaver", "-no-splash", "-verbose"}), Environment(), Folder.File("daemon.out"));
  auto daemonLog = [&] { return ReadText(Folder.File("daemon.out")); };
  bool ready = false;
  for (int attempt = 0; attempt < 100 && !ready && daemon.Running(); ++attempt) {
    ready = Command("-time") == 0;
    if (!ready) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(ready) << DescribeStatus(daemon.Wait(0)) << ": " << daemonLog();

  ASSERT_EQ(Command("-activate"), 0) << ReadText(Folder.File("command.out"));
  std::vector<pid_t> savers;
  for (int attempt = 0; attempt < 100 && savers.size() < size_t(kScreens); ++attempt) {
    std::this_thread::sleep_for(100ms);
    savers = SaversOf(daemon.Pid(), Program);
  }
  ASSERT_EQ(savers.size(), size_t(kScreens)) << "one saver a screen: " << daemonLog();
  const auto anyRuns = [&savers] { return std::any_of(savers.begin(), savers.end(), ProcessRuns); };
  const auto allRun = [&savers] { return std::all_of(savers.begin(), savers.end(), ProcessRuns); };

  // The savers' frames reach every screen (within seconds, longer on a loaded machine)
  // and they keep running.
  std::vector<size_t> colours(kScreens, 0);
  const auto drawn = [&colours] { return std::all_of(colours.begin(), colours.end(), [](size_t n) { return n > 50; }); };
  const auto activated = std::chrono::steady_clock::now();
  while (!drawn() && allRun() && std::chrono::steady_clock::now() - activated < 30s) {
    std::this_thread::sleep_for(100ms);
    for (int screen = 0; screen < kScreens; ++screen) {
      int width = 0, height = 0;
      const std::vector<uint32_t> pixels = Server->Pixels(RootWindow(Server->Connection(), screen), width, height);
      colours[screen] = std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }
  }
  for (int screen = 0; screen < kScreens; ++screen)
    EXPECT_GT(colours[screen], 50u) << "a rendered frame fills screen " << screen << ": " << daemonLog();
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(allRun()) << "a saver ended early: " << daemonLog();

  ASSERT_EQ(Command("-deactivate"), 0) << ReadText(Folder.File("command.out"));
  const auto deactivated = std::chrono::steady_clock::now();
  while (anyRuns() && std::chrono::steady_clock::now() - deactivated < (kSanitized ? 60s : 5s))
    std::this_thread::sleep_for(5ms);
  const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - deactivated).count();
  if (kSanitized)
    EXPECT_FALSE(anyRuns()) << "the savers end after the deactivation: " << daemonLog();
  else
    EXPECT_LT(took, 2.0) << "the savers end within 2 s of the deactivation: " << daemonLog();

  const std::string settings = ReadText(SettingsFile());
  EXPECT_NE(settings.find("FirstStart = "), std::string::npos) << SettingsFile() << ":\n" << settings;
  EXPECT_TRUE(settings.ends_with("\r\n")) << "written whole: " << settings;

  Command("-exit");
  daemon.Wait(3);
}

}  // namespace
