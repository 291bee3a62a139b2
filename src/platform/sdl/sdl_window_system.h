// The window system on SDL2 (with Xlib for windows of other programs): SDL
// windows made for OpenGL, SDL events translated into window messages, the
// per-user instance claim, xdg-open for links, and termination signals.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window_message_queue.h"
#include "platform/window_system.h"

struct SDL_Window;
class TSingleInstance;

class TSdlWindowSystem : public TWindowSystem {
 public:
  // Sets SDL's hints and watches the termination signals; video starts with the
  // first window.
  TSdlWindowSystem();
  // Frees the windows (after every device drawing into them is gone) and SDL's video.
  ~TSdlWindowSystem() override;
  TSdlWindowSystem(const TSdlWindowSystem&) = delete;
  TSdlWindowSystem& operator=(const TSdlWindowSystem&) = delete;

  // Readies SDL for windows inside the given window of another program, before the
  // video starts and while no other thread runs (it may change DISPLAY): SDL makes its
  // windows and GL contexts on the first screen it knows, and a daemon lends a window
  // on every screen of a display, so SDL is shown the window's screen alone.
  static void UseScreenOfWindow(TNativeWindowId window);

  // The SDL window behind a handle, for the graphics device; null when there is none.
  SDL_Window* GetSdlWindow(TWindowHandle window) const;
  // Runs action (making a GL context for the window) where no other program can
  // destroy the window meanwhile: SDL and the GL driver read a foreign window's
  // attributes without looking for errors. False, without running it, when the
  // window is gone.
  bool WhileWindowHeld(TWindowHandle window, const std::function<void()>& action);

  TRect DesktopRect() override;
  bool ForeignWindowRect(TNativeWindowId window, TRect& rect) override;
  TWindowHandle CreateAppWindow(const TWindowParams& params) override;
  void DestroyWindow(TWindowHandle window) override;
  bool WindowExists(TWindowHandle window) override;
  TWindowHandle ActiveWindow() override;
  bool SetForegroundWindow(TWindowHandle window) override;
  bool IsMinimized(TWindowHandle window) override;
  void RestoreWindow(TWindowHandle window) override;
  void SetScreenSaverRunning(bool running) override;
  bool PeekMessage(TWindowMessage& message) override;
  void PostMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                   TLParam lParam) override;
  void PostQuitMessage(int exitCode) override;
  TLResult SendMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                       TLParam lParam) override;
  uint32_t GetTickCount() override;
  void Sleep(uint32_t milliseconds) override;
  uint64_t GetMicroseconds() override;
  void SleepUntil(uint64_t microseconds) override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  void OpenLink(const std::string& target) override;
  std::string ClipboardText() override;
  bool FindRunning(const std::string& className, bool activate) override;
  std::string GetEnvironment(const std::string& name) override;
  std::string ProgramFolder() override;
  bool IsFolderWritable(const std::string& folder) override;
  TMemoryUse MemoryUse() override;
  uint64_t ProcessCpuMicroseconds() override;
  void GetKeyboardState(uint8_t keys[256]) override;
  bool IsKeyDownNow(uint8_t key) override;
  TPoint GetCursorPos() override;
  void SetCursorPos(TPoint point) override;
  int32_t ShowCursor(bool show) override;
  void ClipCursor(const TRect* rect) override;
  TRect GetClipCursor() override;
  TRect GetWindowRect(TWindowHandle window) override;

 private:
  struct TWindowEntry {
    SDL_Window* Window = nullptr;
    TWindowKind Kind = TWindowKind::Plain;
    TWindowProc Proc = nullptr;
    uint64_t NativeId = 0;  // the X window, when the driver is X11
    uint64_t Parent = 0;    // the window of another program a child window fills
    bool Destroyed = false;
    bool Vanished = false;  // destroyed by another program
  };

  bool StartVideo();
  SDL_Window* MakeSdlWindow(const TWindowParams& params);
  TWindowEntry* Find(TWindowHandle window);
  TWindowHandle MainWindow() const;
  // Moves SDL's events, signals, activation requests and vanished windows into the queue.
  void Pump();
  void WindowVanished(TWindowHandle window);
  void ReapLinkOpeners();
  // The keys and mouse buttons down at this moment.
  void KeyStateNow(uint8_t keys[256]);

  bool VideoStarted_ = false;
  bool VideoFailed_ = false;
  bool X11_ = false;
  std::map<TWindowHandle, TWindowEntry> Windows_;
  TWindowMessageQueue Queue_;
  std::unique_ptr<TSingleInstance> Instance_;
  std::vector<pid_t> LinkOpeners_;
  std::vector<TWindowMessage> Translated_;  // scratch of Pump
  int32_t CursorCount_ = 0;                 // the cursor's display count (ShowCursor)
  std::optional<TRect> Clip_;               // screen rectangle the cursor is kept in
};
