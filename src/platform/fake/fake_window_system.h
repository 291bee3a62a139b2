// A scripted window system for tests: messages are queued by the test, the clock
// moves only when the test or Sleep moves it, and every outward effect (windows,
// default-procedure calls, message boxes, links, activations) is recorded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_message_queue.h"
#include "platform/window_system.h"

class TFakeWindowSystem : public TWindowSystem {
 public:
  struct TFakeWindow {
    TWindowParams Params;
    bool Exists = true;
    bool Minimized = false;
  };

  // ---- Script ----
  // Appends a message for the window (the first window when 0).
  void Queue(uint32_t message, TWParam wParam = 0, TLParam lParam = 0, TWindowHandle window = 0);

  TRect Desktop{0, 0, 1024, 768};
  std::map<TNativeWindowId, TRect> ForeignWindows;
  std::map<std::string, std::string> Environment;
  std::string ProgramFolderPath = "/opt/rcssaver";
  bool FoldersWritable = true;
  bool RunningElsewhere = false;  // another process holds every window class
  bool FailWindowCreation = false;
  uint32_t Ticks = 1000;          // Sleep advances it
  uint32_t SubTickMicroseconds = 0;  // below Ticks: 0 .. 999; SleepUntil advances both
  TMemoryUse Memory{100 << 20, 120 << 20};
  uint64_t CpuMicroseconds = 0;
  uint8_t KeyState[256] = {};     // the keys down now, 0x80 each (GetKeyboardState adds a taken press)
  TPoint Cursor{512, 384};        // screen coordinates; SetCursorPos moves it
  std::string Clipboard;          // ClipboardText's answer

  // ---- Record ----
  std::vector<TFakeWindow> Windows;  // handle n is Windows[n - 1]
  std::vector<TWindowMessage> DefaultCalls;  // every message the default procedure saw
  std::vector<std::string> MessageBoxes;     // caption + ": " + text
  std::vector<std::string> OpenedLinks;
  std::vector<std::string> ActivationsSent;  // class names FindRunning activated
  std::vector<uint32_t> Sleeps;
  std::vector<uint64_t> SleepsUntil;  // every SleepUntil's target
  TWindowHandle Active = 0;
  bool ScreenSaverRunning = false;
  std::vector<TPoint> CursorMoves;  // every SetCursorPos
  int32_t CursorCount = 0;          // the display count ShowCursor keeps
  std::optional<TRect> Clip;        // what ClipCursor was last given; none when free

  // ---- TWindowSystem ----
  TRect DesktopRect() override { return Desktop; }
  bool ForeignWindowRect(TNativeWindowId window, TRect& rect) override;
  TWindowHandle CreateAppWindow(const TWindowParams& params) override;
  void DestroyWindow(TWindowHandle window) override;
  bool WindowExists(TWindowHandle window) override;
  TWindowHandle ActiveWindow() override { return Active; }
  bool SetForegroundWindow(TWindowHandle window) override;
  bool IsMinimized(TWindowHandle window) override;
  void RestoreWindow(TWindowHandle window) override;
  void SetScreenSaverRunning(bool running) override { ScreenSaverRunning = running; }
  bool PeekMessage(TWindowMessage& message) override;
  void PostMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                   TLParam lParam) override;
  void PostQuitMessage(int exitCode) override;
  TLResult SendMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                       TLParam lParam) override;
  TLResult DefWindowProc(TWindowHandle window, uint32_t message, TWParam wParam,
                         TLParam lParam) override;
  uint32_t GetTickCount() override { return Ticks; }
  void Sleep(uint32_t milliseconds) override;
  // Ticks in microseconds, plus SubTickMicroseconds.
  uint64_t GetMicroseconds() override { return uint64_t(Ticks) * 1000 + SubTickMicroseconds; }
  void SleepUntil(uint64_t microseconds) override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  void OpenLink(const std::string& target) override { OpenedLinks.push_back(target); }
  std::string ClipboardText() override { return Clipboard; }
  bool FindRunning(const std::string& className, bool activate) override;
  std::string GetEnvironment(const std::string& name) override;
  std::string ProgramFolder() override { return ProgramFolderPath; }
  bool IsFolderWritable(const std::string&) override { return FoldersWritable; }
  TMemoryUse MemoryUse() override { return Memory; }
  uint64_t ProcessCpuMicroseconds() override { return CpuMicroseconds; }
  void GetKeyboardState(uint8_t keys[256]) override;
  bool IsKeyDownNow(uint8_t key) override { return (KeyState[key] & 0x80) != 0; }
  TPoint GetCursorPos() override { return Cursor; }
  void SetCursorPos(TPoint point) override;
  int32_t ShowCursor(bool show) override { return CursorCount += show ? 1 : -1; }
  void ClipCursor(const TRect* rect) override;
  TRect GetClipCursor() override { return Clip ? *Clip : Desktop; }
  // A window's Rect as it was created with.
  TRect GetWindowRect(TWindowHandle window) override;

  // Presses or releases a key (or mouse button) in KeyState.
  void SetKey(uint8_t key, bool down) { KeyState[key] = down ? 0x80 : 0; }

  size_t PendingMessages() const { return Queue_.Size(); }

 private:
  TFakeWindow* Find(TWindowHandle window);

  TWindowMessageQueue Queue_;
};
