// The operating system's window side as the application shell needs it: the
// program's window in its modes, a message queue that hands out messages in
// the Win32 numbering (window_messages.h), the clock, the message box, links,
// single-instance detection, the few environment queries of start-up and the
// process's memory use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_messages.h"

// One of the program's own windows; 0 is none.
using TWindowHandle = uint64_t;
// A window of another program, by its native id (an X11 window id).
using TNativeWindowId = uint64_t;

class TWindowSystem;

// A window procedure; the window system that delivers the message passes itself.
using TWindowProc = TLResult (*)(TWindowSystem& system, TWindowHandle window, uint32_t message,
                                 TWParam wParam, TLParam lParam);

struct TPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

struct TMemoryUse {
  uint64_t ResidentBytes = 0;
  uint64_t PeakResidentBytes = 0;
};

struct TWindowMessage {
  TWindowHandle Window = 0;  // 0 for a message to the program rather than a window
  uint32_t Message = 0;
  TWParam WParam = 0;
  TLParam LParam = 0;
};

enum class TWindowKind {
  Popup,     // top-most, borderless, covering Rect (the desktop)
  Child,     // inside the native window Parent, at (0, 0) with Rect's size
  Embedded,  // draws into the native window Parent itself
  Plain,     // an ordinary desktop window with a frame, of Rect's size
};

struct TWindowParams {
  TWindowKind Kind = TWindowKind::Plain;
  std::string ClassName;  // one running instance per class name (see FindRunning)
  std::string Title;
  TRect Rect;
  TNativeWindowId Parent = 0;  // Child and Embedded only
  TWindowProc Proc = nullptr;  // receives every message dispatched to the window
};

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;

  // ---- Windows ----
  // The primary display's rectangle.
  virtual TRect DesktopRect() = 0;
  // The rectangle of another program's window in screen coordinates; false when it is unknown.
  virtual bool ForeignWindowRect(TNativeWindowId window, TRect& rect) = 0;
  // Creates a visible window that can carry an OpenGL context. The first window of
  // a class claims the class for this user; when another process holds the claim, or
  // the window cannot be made, the result is 0.
  virtual TWindowHandle CreateAppWindow(const TWindowParams& params) = 0;
  // Hides the window and sends it WM_DESTROY. Its resources stay until the window
  // system ends, so a device drawing into it is never left with a dangling window.
  virtual void DestroyWindow(TWindowHandle window) = 0;
  virtual bool WindowExists(TWindowHandle window) = 0;
  // The window with keyboard focus (the Win32 active and foreground window), or 0.
  virtual TWindowHandle ActiveWindow() = 0;
  virtual bool SetForegroundWindow(TWindowHandle window) = 0;
  virtual bool IsMinimized(TWindowHandle window) = 0;
  virtual void RestoreWindow(TWindowHandle window) = 0;
  // Whether the system's own screen saver and power saving are held off (full-screen mode).
  virtual void SetScreenSaverRunning(bool running) = 0;

  // ---- Messages ----
  // Takes the next message, if any: posted and input messages in order, WM_QUIT only
  // once the queue is otherwise empty. Key-downs that type a character are followed
  // by WM_CHAR. SIGTERM, SIGINT and SIGHUP arrive as WM_CLOSE for the program's window.
  virtual bool PeekMessage(TWindowMessage& message) = 0;
  virtual void PostMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                           TLParam lParam) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  // Calls the window's procedure at once; 0 when the window has none.
  virtual TLResult SendMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                               TLParam lParam) = 0;
  TLResult DispatchMessage(const TWindowMessage& message) {
    return SendMessage(message.Window, message.Message, message.WParam, message.LParam);
  }
  // What the system does with a message its window procedure leaves to it: WM_CLOSE
  // destroys the window; WM_SYSCOMMAND SC_CLOSE (a close asked for by the window
  // manager) sends WM_CLOSE; Alt+F4 sends WM_SYSCOMMAND SC_CLOSE. Others return 0.
  virtual TLResult DefWindowProc(TWindowHandle window, uint32_t message, TWParam wParam,
                                 TLParam lParam);

  // ---- Clock ----
  // Milliseconds of a monotonic clock, wrapping at 2^32.
  virtual uint32_t GetTickCount() = 0;
  // 0 gives up the rest of the time slice.
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Microseconds of the same monotonic clock, without wrapping.
  virtual uint64_t GetMicroseconds() = 0;
  // Sleeps until GetMicroseconds reaches the time (returns at once when it has),
  // waiting in the system rather than spinning.
  virtual void SleepUntil(uint64_t microseconds) = 0;

  // ---- Shell ----
  // A modal box with an OK button, or the caption and text on standard error when
  // there is no display.
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
  // Hands a link (web address or mailto:) to the desktop's opener; no result.
  virtual void OpenLink(const std::string& target) = 0;
  // The clipboard's text as it stands; empty when there is none or no clipboard.
  virtual std::string ClipboardText() = 0;
  // Whether another process of this user holds the window class; with activate, that
  // process brings its window to the front and receives WM_ACTIVATE_RUNNING.
  virtual bool FindRunning(const std::string& className, bool activate) = 0;

  // ---- Environment ----
  // The variable's value; empty when it is not set.
  virtual std::string GetEnvironment(const std::string& name) = 0;
  // The folder holding the program file, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // Whether this user may create files in the folder.
  virtual bool IsFolderWritable(const std::string& folder) = 0;
  // The process's resident memory now and at its peak; zeros when unknown.
  virtual TMemoryUse MemoryUse() = 0;
  // The CPU time all the process's threads have used so far, µs; 0 when unknown.
  virtual uint64_t ProcessCpuMicroseconds() = 0;

  // ---- Keyboard and mouse ----
  // Bit 7 of keys[code] is set while the key of that Windows virtual-key code is
  // down; the mouse buttons are the codes 1 (left), 2 (right) and 4 (middle).
  // Shift, Control and Alt set both the common code (16, 17, 18) and the side's
  // own (160 .. 165). A key or button whose press is the message taken last counts
  // as down until the next message is taken, however short the press was.
  virtual void GetKeyboardState(uint8_t keys[256]) = 0;
  // Whether the key is down at this moment, whatever messages are still queued.
  virtual bool IsKeyDownNow(uint8_t key) = 0;
  // The cursor in screen coordinates.
  virtual TPoint GetCursorPos() = 0;
  virtual void SetCursorPos(TPoint point) = 0;
  // Raises (show) or lowers the cursor's display count by one and returns the new
  // count, which starts at 0; the cursor shows over the program's windows while
  // the count is 0 or more.
  virtual int32_t ShowCursor(bool show) = 0;
  // Keeps the cursor inside the rectangle (screen coordinates); null frees it.
  virtual void ClipCursor(const TRect* rect) = 0;
  // The rectangle the cursor is kept in; the desktop while it is free.
  virtual TRect GetClipCursor() = 0;
  // The window's client area in screen coordinates; empty for no window.
  virtual TRect GetWindowRect(TWindowHandle window) = 0;
  // A point between screen coordinates and the window's client coordinates.
  TPoint ScreenToClient(TWindowHandle window, TPoint point);
  TPoint ClientToScreen(TWindowHandle window, TPoint point);
};
