// The window system on Win32: the program's windows of one registered class
// each, the thread's own message queue, the keyboard state the queue keeps, the
// shell for links and message boxes, and the process's memory counters.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/window_system.h"

class TWin32WindowSystem : public TWindowSystem {
 public:
  TWin32WindowSystem();
  // Destroys the windows for good (after every device drawing into them is gone).
  ~TWin32WindowSystem() override;
  TWin32WindowSystem(const TWin32WindowSystem&) = delete;
  TWin32WindowSystem& operator=(const TWin32WindowSystem&) = delete;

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
  void PostMessage(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) override;
  void PostQuitMessage(int exitCode) override;
  TLResult SendMessage(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) override;
  TLResult DefWindowProc(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) override;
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

  // What a native window of the program's classes hands to its procedure.
  struct TWindowEntry {
    TWin32WindowSystem* System = nullptr;
    TWindowProc Proc = nullptr;
    TWindowKind Kind = TWindowKind::Plain;
    TNativeWindowId Parent = 0;
    bool Destroyed = false;
  };

 private:
  TWindowEntry* Find(TWindowHandle window);
  bool RegisterWindowClass(const std::string& className);
  // Gives each child window the size of the window it sits in, as that changes.
  void FollowParents();

  std::map<TWindowHandle, std::unique_ptr<TWindowEntry>> Windows_;
  std::map<std::string, bool> Classes_;
  int64_t CounterFrequency_ = 1;
};
