// The screen-saver starter: the command-line mode, the saver's window (full-screen
// pop-up, preview child, a lent XScreenSaver window or a plain window) and the
// rules by which mouse, activation and closing messages end the saver.
#pragma once

#include "engine/app/app_starter.h"
#include "saver/command_line.h"

class TScreenSaverStarter : public TAppStarter {
 public:
  static constexpr int32_t kMouseAllowance = 10;
  static constexpr int32_t kDefaultWindowWidth = 800;
  static constexpr int32_t kDefaultWindowHeight = 600;

  // Reads the command line and creates the window, unless the configuration mode or
  // a running instance has already ended the program.
  TScreenSaverStarter(TWindowSystem& system, const std::string& title, TWindowProc windowProc,
                      const TCommandLine& commandLine);
  ~TScreenSaverStarter() override;

  void ParseCommandLine() override;
  TLResult FilterMessage(uint32_t message, TWParam wParam, TLParam lParam) override;
  // Notices go to standard error: the saver shows no message box of its own.
  void ReportMessage(const std::string& text, int kind) override;
  // Creates the window of the mode; Handle stays 0 when that fails.
  virtual void CreateSaverWindow();
  // The configuration mode's notice; ends the program.
  virtual void ShowSettings();

  const TCommandLine CommandLine;
  TSaverMode Mode = TSaverMode::FullScreen;
  TNativeWindowId ParentWindow = 0;
  bool Preview = false;  // preview and lent windows: input does not end the saver
  int32_t MouseAllowance = kMouseAllowance;
  TRect WindowRect;
  char ModeLetter = 0;

 private:
  std::string Title_;
};
