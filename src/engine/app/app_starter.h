// The starter owns the program's window and its stop flag: it checks for a
// running instance, and filters the window's messages for its own stop rules.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_system.h"

class TAppStarter {
 public:
  // Looks for a running instance and, when there is one, brings it to the front
  // and sets Terminated. Without singleInstance the window class gets a name of
  // its own, so that the program runs beside any other instance.
  TAppStarter(TWindowSystem& system, const std::string& title, TWindowProc windowProc,
              bool singleInstance = true);
  virtual ~TAppStarter() = default;
  TAppStarter(const TAppStarter&) = delete;
  TAppStarter& operator=(const TAppStarter&) = delete;

  // Whether another process runs a window of WindowClassName; with activate it brings
  // that one to the front and sends it WM_ACTIVATE_RUNNING (wParam 0, lParam 513).
  virtual bool FindRunning(bool activate);
  virtual void ParseCommandLine() = 0;
  // Every window message after the application's own handling; the result counts only
  // when a handler cleared CallDefault.
  virtual TLResult FilterMessage(uint32_t message, TWParam wParam, TLParam lParam);
  // Shows a notice to the user; kind 2 for render-mode fall-backs, 4 for a missing device.
  virtual void ReportMessage(const std::string& text, int kind) = 0;

  TWindowSystem& System() const { return System_; }

  bool Terminated = false;
  // Another instance was running at start (and has been brought to the front).
  bool SecondInstance = false;
  TWindowHandle Handle = 0;
  uint32_t WindowStyle = 0x00CF0000;  // overlapped window; the renderer restores it
  std::string AppName;
  // The program file as the command line named it; the base name when AppName is empty.
  std::string ProgramFile;
  // Whether the current directory is the installation folder; set by the program entry.
  bool InInstallationFolder = true;
  // The installation folder as the program entry found it, for messages; empty when
  // the current directory is all that is known of it.
  std::string InstallationFolder;
  // Set before each message goes to the application; a handler clears it to keep the
  // message from the system's default procedure.
  bool CallDefault = false;
  TWindowProc WndProc;
  std::string WindowClassName;

 private:
  TWindowSystem& System_;
};
