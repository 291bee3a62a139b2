// The windowed application level: the settings file read at start and written at
// exit, the activation state, and the frame step that takes one window message.
#pragma once

#include "engine/app/app.h"
#include "engine/app/default_settings.h"

class TWin32App : public TApp {
 public:
  TWin32App(const std::string& title, TAppStarter* starter, const TRunOptions& options);
  // Writes the settings when they were set up (never in configuration mode or in a
  // second instance).
  ~TWin32App() override;

  // Links; unless the starter has already ended the program: the base name, the
  // settings file, the settings, the activation state.
  void Create() override;
  // The frame of this level: TakeMessage.
  void Step() override;
  // Takes at most one message and dispatches it (WM_QUIT ends the program); while
  // inactive and idle, sleeps IdleSleep and checks the activation again.
  void TakeMessage();
  // --max-fps, else none for a --fixed-step run, else the "MaxFPS" setting (its
  // default when the value is no frame rate).
  int32_t FrameRateLimit() const override;
  // WM_CLOSE ends the program without asking the starter; WM_ACTIVATEAPP tracks Active.
  TLResult HandleMessage(uint32_t message, TWParam wParam, TLParam lParam) override;
  // Registers the defaults, then reads IniFileName over them.
  virtual void LoadConfig();
  virtual void SaveConfig();
  // The settings every application has ("Data"); later levels add theirs.
  virtual void RegisterDefaults();
  // Brings the window to the front unless it is gone or already there; the result is
  // whether that succeeded.
  virtual bool BringToFront();

  std::string IniFileName;
  std::unique_ptr<TConfig> Config;
  // The engine's settings, each read through its handle once a level has registered it.
  TEngineSettings Settings;
  uint32_t FrameTime = 0;  // tick count at the start of the frame step
  bool Active = false;
  int32_t IdleSleep = 0;  // sleep of an idle inactive frame; below 0 for none
  bool Initialized = false;

 private:
  void ReportSettingsError(const std::string& what);

  // The file exists but could not be read: it is left as it is at exit.
  bool KeepSettingsFile_ = false;
};

// The program file's name without its folder and extension, in lower case.
std::string ProgramBaseName(const std::string& programFile);
