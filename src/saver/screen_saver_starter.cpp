// The screen-saver starter: modes, the saver window and the stop rules.
#include "saver/screen_saver_starter.h"

#include <iostream>

namespace {

constexpr uint32_t kChildStyle = 0x58000000;  // child, visible, disabled
constexpr uint32_t kPopupStyle = 0x90000000;  // pop-up, visible

bool IsMouseMessage(uint32_t message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
         message == WM_MBUTTONDOWN;
}

}  // namespace

TScreenSaverStarter::TScreenSaverStarter(TWindowSystem& system, const std::string& title,
                                         TWindowProc windowProc, const TCommandLine& commandLine)
    // Only the full-screen saver is alone. An ordinary window, a preview and windows
    // lent by XScreenSaver (one saver per monitor) run beside any other instance.
    : TAppStarter(system, title, windowProc,
                  commandLine.Mode == TSaverMode::FullScreen || commandLine.Mode == TSaverMode::Configure),
      CommandLine(commandLine),
      Title_(title) {
  ProgramFile = commandLine.ProgramFile;
  ParseCommandLine();
  // Neither the configuration mode nor a second instance needs a window.
  if (!Terminated) CreateSaverWindow();
}

TScreenSaverStarter::~TScreenSaverStarter() {
  if (Mode == TSaverMode::FullScreen && Handle != 0) System().SetScreenSaverRunning(false);
}

void TScreenSaverStarter::ParseCommandLine() {
  ModeLetter = CommandLine.ModeLetter;
  Mode = CommandLine.Mode;
  ParentWindow = CommandLine.ParentWindow;
  if (ParentWindow != 0) System().ForeignWindowRect(ParentWindow, WindowRect);
  if (Mode == TSaverMode::Configure) ShowSettings();
}

void TScreenSaverStarter::CreateSaverWindow() {
  Preview = Mode == TSaverMode::Preview || Mode == TSaverMode::Embedded;
  MouseAllowance = kMouseAllowance;

  TWindowParams params;
  params.ClassName = WindowClassName;
  params.Proc = WndProc;
  switch (Mode) {
    case TSaverMode::Preview:
    case TSaverMode::Embedded:
      WindowStyle = kChildStyle;
      params.Kind = Mode == TSaverMode::Preview ? TWindowKind::Child : TWindowKind::Embedded;
      params.Title = WindowClassName;
      params.Parent = ParentWindow;
      break;
    case TSaverMode::Window:
      params.Kind = TWindowKind::Plain;
      params.Title = Title_;
      WindowRect = {0, 0,
                    CommandLine.WindowWidth > 0 ? CommandLine.WindowWidth : kDefaultWindowWidth,
                    CommandLine.WindowHeight > 0 ? CommandLine.WindowHeight : kDefaultWindowHeight};
      break;
    case TSaverMode::FullScreen:
    case TSaverMode::Configure:
      WindowStyle = kPopupStyle;
      params.Kind = TWindowKind::Popup;
      WindowRect = System().DesktopRect();
      break;
  }
  params.Rect = Mode == TSaverMode::FullScreen
                    ? WindowRect
                    : TRect{0, 0, WindowRect.Width(), WindowRect.Height()};
  Handle = System().CreateAppWindow(params);
  if (Handle != 0 && Mode == TSaverMode::FullScreen) System().SetScreenSaverRunning(true);
}

TLResult TScreenSaverStarter::FilterMessage(uint32_t message, TWParam wParam, TLParam) {
  switch (message) {
    case WM_DESTROY:
      System().PostQuitMessage(0);
      Terminated = true;
      return 1;
    case WM_CLOSE:
      Terminated = true;
      return 1;
    case WM_NCCREATE:
      return 1;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      if (Mode == TSaverMode::FullScreen && (wParam & 0xFFFF) == 0) Terminated = true;
      return 0;
    case WM_SHOWWINDOW:
      // XScreenSaver unmaps and maps the window it lends as it pleases; only its
      // destruction or a signal ends a saver there.
      if (wParam == 0 && Mode != TSaverMode::Embedded) Terminated = true;
      return 0;
    case WM_SYSCOMMAND: {
      // The system must neither close the saver through its menu nor start another
      // saver; an ordinary window closes as any other.
      TWParam command = wParam & 0xFFF0;
      CallDefault = !(command == SC_SCREENSAVE ||
                      (command == SC_CLOSE && Mode != TSaverMode::Window));
      return 0;
    }
    default:
      if (IsMouseMessage(message) && Mode == TSaverMode::FullScreen && --MouseAllowance <= 0)
        Terminated = true;
      return 0;
  }
}

void TScreenSaverStarter::ReportMessage(const std::string& text, int) {
  std::cerr << (AppName.empty() ? Title_ : AppName) << ": " << text << '\n';
}

void TScreenSaverStarter::ShowSettings() {
  System().MessageBox(
      "There is no settings yet.\r\n\r\nYou can use Q/W/E/S/Z/C keys to control view angle",
      "Info");
  Terminated = true;
}
