// The windowed application level.
#include "engine/app/win32_app.h"

#include <filesystem>
#include <iostream>

#include "engine/app/app_starter.h"
#include "engine/app/settings_location.h"

namespace {

// Only ASCII capitals are changed; every other byte is left as it is.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string ProgramBaseName(const std::string& programFile) {
  // When there is no folder separator, npos + 1 is 0 and the whole string is kept.
  std::string name = programFile.substr(programFile.find_last_of("/\\") + 1);
  // Only the last extension is removed: "C:\Games\Vesk.EXE" gives "vesk", and "a.tar.gz" gives
  // "a.tar".
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return LowerCase(name);
}

TWin32App::TWin32App(const std::string& title, TAppStarter* starter, const TRunOptions& options)
    : TApp(title, starter, options) {}

TWin32App::~TWin32App() {
  // Config exists only after LoadConfig, so a Create that ended early writes nothing.
  if (Config != nullptr) SaveConfig();
}

void TWin32App::Create() {
  InitLinks();
  // An early end leaves Initialized false, and TakeMessage then only updates FrameTime.
  if (Starter->Terminated) return;
  Name = !Starter->AppName.empty() ? LowerCase(Starter->AppName)
                                   : ProgramBaseName(Starter->ProgramFile);
  IniFileName = SettingsFileName(Name, Starter->InInstallationFolder, System());
  IdleSleep = 0;
  LoadConfig();
  Initialized = true;
  Active = System().ActiveWindow() == Starter->Handle;
  FrameTime = System().GetTickCount();
}

void TWin32App::Step() { TakeMessage(); }

void TWin32App::TakeMessage() {
  TWindowSystem& system = System();
  FrameTime = system.GetTickCount();
  if (!Initialized) return;
  TWindowMessage message;
  // At most one message is taken per step. When the queue is empty and the program is inactive,
  // the step sleeps and then checks the activation again. Otherwise it returns at once.
  if (system.PeekMessage(message)) {
    if (message.Message == WM_QUIT)
      Starter->Terminated = true;
    else
      system.DispatchMessage(message);
  } else if (!Active) {
    // A negative IdleSleep skips the sleep. Create sets it to 0.
    if (IdleSleep >= 0) system.Sleep(static_cast<uint32_t>(IdleSleep));
    Active = system.ActiveWindow() == Starter->Handle;
  }
}

int32_t TWin32App::FrameRateLimit() const {
  // A non-negative --max-fps takes priority over both other sources, including a fixed-step run.
  if (Options.MaxFps >= 0) return Options.MaxFps;
  // A run on the fixed clock is the same at any speed: it need not wait.
  if (Options.FixedStep) return 0;
  return Settings.MaxFps.Value();
}

TLResult TWin32App::HandleMessage(uint32_t message, TWParam wParam, TLParam lParam) {
  if (message == WM_CLOSE) {
    Starter->Terminated = true;
    System().PostQuitMessage(0);
    return 0;
  }
  if (message == WM_ACTIVATEAPP) {
    TWParam state = wParam & 0xFFFF;
    // Only the low word of wParam is read: 1 or 2 activate, 0 deactivates, and any other value
    // leaves Active unchanged.
    if (state == 1 || state == 2) Active = true;
    if (state == 0) Active = false;
  }
  return TApp::HandleMessage(message, wParam, lParam);
}

void TWin32App::LoadConfig() {
  if (Config == nullptr) Config = std::make_unique<TConfig>();
  // The defaults are registered before the file is read, so values in the file override them and
  // settings missing from the file keep their defaults.
  RegisterDefaults();
  Config->Load(IniFileName);
  if (!Config->IOError.empty()) {
    // After a failed read, the file is kept so that it is not overwritten with the defaults at
    // exit.
    KeepSettingsFile_ = true;
    ReportSettingsError("cannot be read (" + Config->IOError +
                        "); the defaults are used and the file is left as it is");
  }
}

void TWin32App::SaveConfig() {
  if (KeepSettingsFile_) return;
  std::filesystem::path folder = std::filesystem::path(IniFileName).parent_path();
  std::error_code ignored;
  // Any failure to create the folder is ignored here; it then shows up as a failed Save, which is
  // reported.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  if (!Config->Save(IniFileName)) ReportSettingsError("cannot be written (" + Config->IOError + ")");
}

void TWin32App::ReportSettingsError(const std::string& what) {
  std::cerr << Name << ": the settings file " << IniFileName << ' ' << what << '\n';
}

void TWin32App::RegisterDefaults() { Settings.RegisterData(*Config); }

bool TWin32App::BringToFront() {
  TWindowSystem& system = System();
  TWindowHandle window = Starter->Handle;
  if (!system.WindowExists(window) || system.ActiveWindow() == window) return false;
  bool broughtToFront = system.SetForegroundWindow(window);
  if (system.IsMinimized(window)) system.RestoreWindow(window);
  return broughtToFront;
}
