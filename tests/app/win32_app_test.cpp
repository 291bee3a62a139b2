// The windowed application level: names, activation, the frame step, bringing the
// window forward, links, and where the settings file lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app_test_support.h"
#include "engine/app/settings_location.h"

namespace {

// ProgramBaseName drops the folder, whichever separator is used, lowercases the name, and strips
// only the last extension: "archive.tar.gz" gives "archive.tar".
TEST(Win32AppTest, NameComesFromTheAppNameElseFromTheProgramFile) {
  TFakeSaver saver({"/s"});
  EXPECT_EQ(saver.App->Name, "rcssaver");
  EXPECT_EQ(ProgramBaseName("C:\\Savers\\Demo.SCR"), "demo");
  EXPECT_EQ(ProgramBaseName("/usr/bin/RcSsaver"), "rcssaver");
  EXPECT_EQ(ProgramBaseName("archive.tar.gz"), "archive.tar");
}

// wParam 2 is nonzero, so the application becomes active. In 0x10000 the low word is 0, so it
// becomes inactive again.
TEST(Win32AppTest, ActivationFollowsTheActivateAppMessage) {
  TFakeSaver saver({"-window"});
  EXPECT_FALSE(saver.App->Active);
  saver.System.Queue(WM_ACTIVATEAPP, 2);
  saver.App->Step();
  EXPECT_TRUE(saver.App->Active);
  saver.System.Queue(WM_ACTIVATEAPP, 0x10000);  // only the low word counts
  saver.App->Step();
  EXPECT_FALSE(saver.App->Active);
}

// A frame records System.Ticks as FrameTime. While the window is inactive, it sleeps IdleSleep (7)
// once. With IdleSleep at -1, or with the window active, the list of sleeps stays at one entry.
TEST(Win32AppTest, AnIdleInactiveFrameSleepsAndLooksAgain) {
  TFakeSaver saver({"-window"});
  saver.System.Ticks = 5000;
  saver.App->IdleSleep = 7;
  saver.App->Step();
  EXPECT_EQ(saver.App->FrameTime, 5000u);
  EXPECT_EQ(saver.System.Sleeps, std::vector<uint32_t>{7});
  EXPECT_FALSE(saver.App->Active);

  saver.System.Active = saver.Starter->Handle;
  saver.App->IdleSleep = -1;
  saver.App->Step();
  EXPECT_EQ(saver.System.Sleeps.size(), 1u) << "a negative idle sleep does not sleep";
  EXPECT_TRUE(saver.App->Active);
  saver.App->Step();
  EXPECT_EQ(saver.System.Sleeps.size(), 1u) << "an active frame does not sleep";
}

TEST(Win32AppTest, QuitFromTheQueueStopsTheProgram) {
  TFakeSaver saver({"-window"});
  saver.System.PostQuitMessage(0);
  saver.App->Step();
  EXPECT_TRUE(saver.Starter->Terminated);
}

// A minimized window behind others is restored and activated, and the call returns true. It
// returns false when the window is already active or has been destroyed.
TEST(Win32AppTest, BringToFrontOnlyWhenTheWindowIsThereAndBehind) {
  TFakeSaver saver({"-window"});
  TWindowHandle window = saver.Starter->Handle;
  saver.System.Windows[0].Minimized = true;
  EXPECT_TRUE(saver.App->BringToFront());
  EXPECT_EQ(saver.System.Active, window);
  EXPECT_FALSE(saver.System.Windows[0].Minimized);
  EXPECT_FALSE(saver.App->BringToFront()) << "already in front";
  saver.System.Active = 0;
  saver.System.DestroyWindow(window);
  EXPECT_FALSE(saver.App->BringToFront()) << "gone";
}

// Link names ignore case. "Support" opens kSupportLink although this test added no such link. A
// link with an empty target, or a name that is not a link, opens the name itself.
TEST(Win32AppTest, OpenLinkOpensTheTargetOrElseTheName) {
  TFakeSaver saver({"-window"});
  saver.App->Links->AddOption("Home", "https://example.org/home");
  saver.App->Links->AddOption("Empty", "");
  saver.App->OpenLink("home");
  saver.App->OpenLink("Support");
  saver.App->OpenLink("Empty");
  saver.App->OpenLink("https://example.org/other");
  EXPECT_EQ(saver.System.OpenedLinks,
            (std::vector<std::string>{"https://example.org/home", kSupportLink, "Empty",
                                      "https://example.org/other"}));
}

// The plain relative name is used only when the installation folder was entered and is writable.
// Otherwise the file goes to $XDG_CONFIG_HOME/rcssaver when that is an absolute path, else to
// $HOME/.config/rcssaver. With neither set, the relative name is used again.
TEST(Win32AppTest, SettingsLiveInTheInstallationFolderOnlyWhenItIsWritable) {
  struct TCase {
    bool Entered, Writable;
    std::string XdgConfigHome, Home, Expected;
  };
  const TCase cases[] = {
      {true, true, "/xdg", "/home/u", "rcssaver.ini"},
      {true, false, "/xdg", "/home/u", "/xdg/rcssaver/rcssaver.ini"},
      {false, true, "/xdg", "/home/u", "/xdg/rcssaver/rcssaver.ini"},
      {true, false, "", "/home/u", "/home/u/.config/rcssaver/rcssaver.ini"},
      {true, false, "relative/xdg", "/home/u", "/home/u/.config/rcssaver/rcssaver.ini"},
      {true, false, "", "", "rcssaver.ini"},
  };
  for (const TCase& c : cases) {
    TFakeWindowSystem system;
    system.FoldersWritable = c.Writable;
    system.Environment = {{"XDG_CONFIG_HOME", c.XdgConfigHome}, {"HOME", c.Home}};
    EXPECT_EQ(SettingsFileName("rcssaver", c.Entered, system), c.Expected);
  }
}

// Stop writes the settings, creating the configuration folder. The \r\n on both sides shows that
// Detail was written as a whole line.
TEST(Win32AppTest, SettingsAreWrittenAtExitIntoANewConfigurationFolder) {
  TFakeSaver saver({"-window"});
  EXPECT_EQ(saver.App->IniFileName, saver.SettingsFile());
  saver.App->Config->SetValue("Detail", "Low");
  saver.Stop();
  std::string text = ReadText(saver.SettingsFile());
  EXPECT_NE(text.find("\r\nDetail = Low\r\n"), std::string::npos) << text;
}

TEST(Win32AppTest, AnUnreadableSettingsFileIsReportedOnceAndLeftAlone) {
  // One million pseudo-random bytes. The fixed seed 31 makes them the same on every run.
  std::string noise(1000000, ' ');
  std::mt19937 random(31);
  for (char& c : noise) c = char(random());
  struct TCase {
    const char* Label;
    bool Folder;
    std::string Content;
  };
  const TCase cases[] = {
      {"a folder in its place", true, ""},
      {"random bytes", false, noise},
      {"text without a setting", false, "Shopping list\r\nmilk, bread\r\n"},
  };
  // The number of options a fresh saver registers, which is what only the defaults give.
  const int32_t registered = TFakeSaver({"-window"}).App->Config->Count();
  for (const TCase& c : cases) {
    // Built with false and started only once its settings path has been prepared below.
    TFakeSaver saver({"-window"}, false);
    if (c.Folder) {
      std::filesystem::create_directories(saver.SettingsFile());
    } else {
      std::filesystem::create_directories(saver.Home.File("rcssaver"));
      WriteText(saver.SettingsFile(), c.Content);
    }
    testing::internal::CaptureStderr();
    saver.Start({"-window"});
    EXPECT_EQ(saver.App->Config->Count(), registered) << c.Label << ": the defaults alone";
    saver.Stop();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot be read"), std::string::npos) << c.Label << ": " << errors;
    // find equal to rfind means the read failure was reported exactly once, across both start and
    // stop.
    EXPECT_EQ(errors.find("cannot be read"), errors.rfind("cannot be read")) << c.Label << ": reported once";
    if (c.Folder)
      EXPECT_TRUE(std::filesystem::is_directory(saver.SettingsFile()));
    else
      EXPECT_TRUE(ReadText(saver.SettingsFile()) == c.Content) << c.Label << ": the file is rewritten";
  }
}

// A plain file takes the name of the configuration folder, so the folder cannot be created and the
// write at Stop fails. The failure is reported and the run goes on, with the defaults loaded (Data
// is the first option).
TEST(Win32AppTest, AFailedWriteIsReportedAndTheProgramGoesOn) {
  TFakeSaver saver({"-window"}, false);
  WriteText(saver.Home.File("rcssaver"), "a file where the folder should be");
  testing::internal::CaptureStderr();
  saver.Start({"-window"});
  EXPECT_EQ(saver.App->Config->Options()[0].Name, "Data") << "defaults are in force";
  saver.Stop();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot be written"), std::string::npos) << errors;
}

}  // namespace
