// The SDL2 window system.
#include "platform/sdl/sdl_window_system.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/sdl/process_memory.h"
#include "platform/sdl/sdl_key_state.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/sdl/single_instance.h"
#include "platform/sdl/termination_signals.h"
#include "platform/sdl/x11_windows.h"

// Passed to posix_spawnp, so the link opener inherits this process's environment.
extern char** environ;

namespace {

// The SDL window ID an event belongs to, or 0 for types the translation does not use.
uint32_t EventWindowId(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_KEYDOWN: case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    default: return 0;
  }
}

// A preview child or a lent window: either lives inside a window of another program.
bool InForeignWindow(TWindowKind kind) {
  return kind == TWindowKind::Child || kind == TWindowKind::Embedded;
}

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return true;
  }
  return false;
}

// Removes the '\r' of each "\r\n". The search resumes at the same index, where the '\n' now sits,
// so "a\r\nb" becomes "a\nb". A lone '\r' is kept.
std::string WithUnixLineEnds(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

}  // namespace

TSdlWindowSystem::TSdlWindowSystem() {
  // Signals end the program through the message queue (below), not through SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the full-screen saver holds the system's own saver off (SetScreenSaverRunning).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Keeps the full-screen window on screen when the focus moves to another window.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A lent window gets an OpenGL context like our own.
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  // The signal handlers only record a request, which Pump takes on its next call.
  WatchTerminationSignals();
}

// Windows are destroyed only when video started and no window lives inside another program's. X
// errors are settled after the destruction and before the video subsystem quits. The X11 side is
// closed, and finished link openers are reaped, in every case.
TSdlWindowSystem::~TSdlWindowSystem() {
  // SDL waits up to a second for the unmapping of each window it hides or destroys,
  // which never comes when another program has just destroyed the window it lent (with
  // ours inside): such a process leaves SDL as it is, and the X server takes its
  // windows away with its connection.
  const bool inForeign = std::any_of(Windows_.begin(), Windows_.end(), [](const auto& item) {
    return InForeignWindow(item.second.Kind);
  });
  if (VideoStarted_ && !inForeign) {
    for (auto& [handle, entry] : Windows_) SDL_DestroyWindow(entry.Window);
    if (X11_) x11::SettleErrors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (X11_) x11::Close();
  ReapLinkOpeners();
}

// Returns without change when the window's screen cannot be found or the display has a single
// screen. Since it changes the environment and a hint that SDL reads when its video starts, it has
// effect only before StartVideo.
void TSdlWindowSystem::UseScreenOfWindow(TNativeWindowId window) {
  int32_t screen = 0, screens = 1;
  std::string display;
  if (!x11::ScreenOfWindow(window, display, screen, screens) || screens == 1) return;
  // Without the RandR extension SDL knows the connection's default screen alone.
  SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  setenv("DISPLAY", display.c_str(), 1);
}

// Starts video at most once. A failure is remembered, so later calls return false at once without
// retrying or repeating the message. X11_ is set here, and every foreign-window path depends on
// it.
bool TSdlWindowSystem::StartVideo() {
  if (VideoStarted_ || VideoFailed_) return VideoStarted_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::cerr << "rcssaver: cannot start the video system: " << SDL_GetError() << '\n';
    VideoFailed_ = true;
    return false;
  }
  VideoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  X11_ = driver != nullptr && std::strcmp(driver, "x11") == 0;
  if (X11_) x11::TrapErrors();
  return true;
}

SDL_Window* TSdlWindowSystem::GetSdlWindow(TWindowHandle window) const {
  auto found = Windows_.find(window);
  return found == Windows_.end() ? nullptr : found->second.Window;
}

// Returns false for an unknown window. Off X11, or for a window of our own, the action runs at
// once. For a window inside another program's, it runs under x11::WhileHeld, and never once the
// window is known to have vanished.
bool TSdlWindowSystem::WhileWindowHeld(TWindowHandle window,
                                       const std::function<void()>& action) {
  const TWindowEntry* entry = Find(window);
  if (entry == nullptr) return false;
  if (!X11_ || !InForeignWindow(entry->Kind)) {
    action();
    return true;
  }
  // A vanished window is taken up by the next Pump, through its destruction event.
  return !entry->Vanished && x11::WhileHeld(entry->Window, action);
}

TSdlWindowSystem::TWindowEntry* TSdlWindowSystem::Find(TWindowHandle window) {
  auto found = Windows_.find(window);
  return found == Windows_.end() ? nullptr : &found->second;
}

// The first entry not destroyed in Windows_'s order, or 0 when there is none. ClipCursor, Pump and
// the termination handling all direct their work at this window.
TWindowHandle TSdlWindowSystem::MainWindow() const {
  for (const auto& [handle, entry] : Windows_)
    if (!entry.Destroyed) return handle;
  return 0;
}

// Display 0's bounds as left, top, right, bottom. For example, a 1920×1080 display at the origin
// gives {0, 0, 1920, 1080}. The rectangle is empty when video cannot start or SDL fails.
TRect TSdlWindowSystem::DesktopRect() {
  SDL_Rect bounds;
  if (!StartVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) return {};
  return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

bool TSdlWindowSystem::ForeignWindowRect(TNativeWindowId window, TRect& rect) {
  return StartVideo() && X11_ && x11::ForeignWindowRect(window, rect);
}

// A popup covers the desktop in full screen, and a plain window is centred at the rectangle's
// size. A child or lent window is sized to the parent, but at least 1×1. Every failure returns
// null with SDL's error set for the caller's message.
SDL_Window* TSdlWindowSystem::MakeSdlWindow(const TWindowParams& params) {
  const TRect& r = params.Rect;
  const char* title = params.Title.c_str();
  switch (params.Kind) {
    case TWindowKind::Popup:
      return SDL_CreateWindow(title, r.Left, r.Top, r.Width(), r.Height(),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS |
                                  SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_FULLSCREEN_DESKTOP);
    case TWindowKind::Plain:
      return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, r.Width(),
                              r.Height(), SDL_WINDOW_OPENGL);
    case TWindowKind::Child:
    case TWindowKind::Embedded: {
      // A window of our own fills the other program's window: its visual is the one
      // OpenGL asked for, whatever the other window's (XScreenSaver lends a 32-bit
      // window when it knows no GL visual), and no input selection of ours can
      // collide with the other program's.
      TRect parent;
      if (!X11_) {
        SDL_SetError("a window inside another program's window needs X11");
        return nullptr;
      }
      if (!x11::ForeignWindowRect(params.Parent, parent)) {
        SDL_SetError("there is no window 0x%llx", static_cast<unsigned long long>(params.Parent));
        return nullptr;
      }
      SDL_Window* window = SDL_CreateWindow(title, 0, 0, std::max(parent.Width(), 1),
                                            std::max(parent.Height(), 1),
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS |
                                                SDL_WINDOW_HIDDEN);
      if (window != nullptr && !x11::Reparent(window, params.Parent)) {
        SDL_DestroyWindow(window);
        SDL_SetError("window 0x%llx cannot take a child window",
                     static_cast<unsigned long long>(params.Parent));
        return nullptr;
      }
      // Shown only after reparenting, so it never appears as a top-level window of its own.
      if (window != nullptr) SDL_ShowWindow(window);
      // The child follows the parent's size (Pump).
      if (window != nullptr) x11::WatchSize(params.Parent);
      return window;
    }
  }
  return nullptr;
}

// The single-instance claim is taken with the first window. If another instance holds it, no
// window is made and Instance_ stays null, so a later call tries again. The handle is the SDL
// window ID, which is the key both Pump and EventWindowId use.
TWindowHandle TSdlWindowSystem::CreateAppWindow(const TWindowParams& params) {
  if (!StartVideo()) return 0;
  if (Instance_ == nullptr) {
    auto claim = std::make_unique<TSingleInstance>(params.ClassName);
    if (!claim->Claimed()) {
      std::cerr << "rcssaver: another instance is running\n";
      return 0;
    }
    Instance_ = std::move(claim);
  }
  SDL_Window* window = MakeSdlWindow(params);
  if (window == nullptr) {
    std::cerr << "rcssaver: cannot open the window: " << SDL_GetError() << '\n';
    return 0;
  }
  const TWindowHandle handle = SDL_GetWindowID(window);
  TWindowEntry& entry = Windows_[handle];
  entry.Window = window;
  entry.Kind = params.Kind;
  entry.Proc = params.Proc;
  entry.NativeId = X11_ ? x11::NativeId(window) : 0;
  if (InForeignWindow(params.Kind)) {
    entry.Parent = params.Parent;
    // Their destruction by the other program arrives as a raw X event, on SDL's
    // connection and on ours.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (entry.NativeId != 0) x11::WatchDestruction(entry.NativeId);
  }
  // A popup takes the focus at once, so keyboard input reaches it.
  if (params.Kind == TWindowKind::Popup) {
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
  }
  return handle;
}

// The entry stays in Windows_, marked Destroyed, and its SDL window lives until the destructor.
// WM_DESTROY is sent before the flag is set because SendMessage skips destroyed windows. A second
// call does nothing.
void TSdlWindowSystem::DestroyWindow(TWindowHandle window) {
  TWindowEntry* entry = Find(window);
  if (entry == nullptr || entry->Destroyed) return;
  // A window inside another program's window goes with the process (above).
  if (!InForeignWindow(entry->Kind)) SDL_HideWindow(entry->Window);
  SendMessage(window, WM_DESTROY, 0, 0);
  entry->Destroyed = true;
}

bool TSdlWindowSystem::WindowExists(TWindowHandle window) {
  TWindowEntry* entry = Find(window);
  return entry != nullptr && !entry->Destroyed;
}

// 0 when video has not started, nothing has the focus, or the focused window is not a live window
// of ours.
TWindowHandle TSdlWindowSystem::ActiveWindow() {
  if (!VideoStarted_) return 0;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  TWindowHandle handle = focus != nullptr ? SDL_GetWindowID(focus) : 0;
  return WindowExists(handle) ? handle : 0;
}

bool TSdlWindowSystem::SetForegroundWindow(TWindowHandle window) {
  if (!WindowExists(window)) return false;
  SDL_RaiseWindow(Find(window)->Window);
  return true;
}

bool TSdlWindowSystem::IsMinimized(TWindowHandle window) {
  // SDL calls an unmapped window inside another window minimised too; it is only hidden.
  return WindowExists(window) && !InForeignWindow(Find(window)->Kind) &&
         (SDL_GetWindowFlags(Find(window)->Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void TSdlWindowSystem::RestoreWindow(TWindowHandle window) {
  if (WindowExists(window)) SDL_RestoreWindow(Find(window)->Window);
}

// While running is true, SDL holds the system's screen saver off; false hands it back.
void TSdlWindowSystem::SetScreenSaverRunning(bool running) {
  if (!VideoStarted_) return;
  if (running)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// Vanished is set before DestroyWindow, so WhileWindowHeld refuses the window from then on,
// including inside the WM_DESTROY handler. Unknown or already destroyed windows are ignored.
void TSdlWindowSystem::WindowVanished(TWindowHandle window) {
  TWindowEntry* entry = Find(window);
  if (entry == nullptr || entry->Destroyed) return;
  entry->Vanished = true;
  DestroyWindow(window);
}

// First, a termination signal becomes a WM_CLOSE to the main window, placed ahead of queued
// messages, or a quit when no window is left. Next, an activation from another instance raises the
// main window and posts WM_ACTIVATE_RUNNING. Only then are SDL's events and the X11 size and
// destruction notices read.
void TSdlWindowSystem::Pump() {
  if (TakeTerminationRequest()) {
    if (TWindowHandle main = MainWindow(); main != 0)
      Queue_.PostFirst({main, WM_CLOSE, 0, 0});
    else
      PostQuitMessage(0);
  }
  if (Instance_ != nullptr && Instance_->TakeActivation()) {
    if (TWindowHandle main = MainWindow(); main != 0) {
      SDL_RaiseWindow(Find(main)->Window);
      Queue_.Post({main, WM_ACTIVATE_RUNNING, 0, 513});
    }
  }
  ReapLinkOpeners();
  if (!VideoStarted_) return;

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Every entry whose native window is the destroyed one is treated as vanished. SYSWM events
    // never go to translation.
    if (event.type == SDL_SYSWMEVENT) {
      if (uint64_t gone = x11::DestroyedWindow(event); gone != 0)
        for (auto& [handle, entry] : Windows_)
          if (entry.NativeId == gone) WindowVanished(handle);
      continue;
    }
    const TWindowHandle handle = EventWindowId(event);
    TWindowEntry* entry = Find(handle);
    if (entry == nullptr || entry->Destroyed) continue;
    // TopLevel and the client origin on the screen are filled in fresh for each event. The wheel
    // translation needs the origin.
    TSdlWindowInfo info;
    info.Handle = handle;
    info.TopLevel = entry->Kind == TWindowKind::Popup || entry->Kind == TWindowKind::Plain;
    SDL_GetWindowPosition(entry->Window, &info.ScreenX, &info.ScreenY);
    Translated_.clear();
    TranslateSdlEvent(event, &info, Translated_);
    for (const TWindowMessage& message : Translated_) Queue_.PostInput(message);
  }
  if (!X11_) return;
  for (auto& [handle, entry] : Windows_) {
    if (entry.Destroyed) continue;
    // A destruction seen on the X11 side's own connection is handled like one that arrives through
    // SDL.
    if (entry.NativeId != 0 && x11::TakeVanished(entry.NativeId)) {
      WindowVanished(handle);
      continue;
    }
    // A lent or parent window whose size changed resizes our child to fill it.
    if (int32_t width = 0, height = 0;
        entry.Parent != 0 && x11::TakeNewSize(entry.Parent, width, height))
      SDL_SetWindowSize(entry.Window, width, height);
  }
}

// Pumps on every call, so polling this function also drives signals, activation and window events.
bool TSdlWindowSystem::PeekMessage(TWindowMessage& message) {
  Pump();
  return Queue_.Take(message);
}

void TSdlWindowSystem::PostMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                                   TLParam lParam) {
  Queue_.Post({window, message, wParam, lParam});
}

void TSdlWindowSystem::PostQuitMessage(int exitCode) { Queue_.PostQuit(exitCode); }

// Calls the window procedure directly and returns its result. Unknown windows, destroyed windows
// and windows without a procedure get 0.
TLResult TSdlWindowSystem::SendMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                                       TLParam lParam) {
  TWindowEntry* entry = Find(window);
  if (entry == nullptr || entry->Destroyed || entry->Proc == nullptr) return 0;
  return entry->Proc(*this, window, message, wParam, lParam);
}

// Milliseconds on the steady clock, cut to 32 bits, so the value wraps about every 49.7 days like
// Win32's tick count.
uint32_t TSdlWindowSystem::GetTickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A zero wait only yields the thread.
void TSdlWindowSystem::Sleep(uint32_t milliseconds) {
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t TSdlWindowSystem::GetMicroseconds() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// The argument is a point on GetMicroseconds's clock, with the same epoch. For example,
// GetMicroseconds() + 16667 wakes about 16.7 ms later.
void TSdlWindowSystem::SleepUntil(uint64_t microseconds) {
  // A timed sleep on the steady clock: the thread waits in the kernel.
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::microseconds(microseconds)));
}

// A dialog is shown only when a display variable is set and SDL succeeds. Otherwise the text goes
// to standard error as "caption: text".
void TSdlWindowSystem::MessageBox(const std::string& text, const std::string& caption) {
  const std::string plain = WithUnixLineEnds(text);
  if (HasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                                               plain.c_str(), nullptr) == 0)
    return;
  std::cerr << caption << ": " << plain << '\n';
}

// xdg-open is found through PATH and is not waited for here. Its pid is kept so ReapLinkOpeners
// can collect it later. The strings are copied because argv needs mutable characters.
void TSdlWindowSystem::OpenLink(const std::string& target) {
  std::string program = "xdg-open";
  std::string argument = target;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
  if (error != 0) {
    std::cerr << "rcssaver: cannot open " << target << ": " << std::strerror(error) << '\n';
    return;
  }
  LinkOpeners_.push_back(child);
}

// Empty before video starts, when the clipboard holds no text, or when SDL returns null. SDL's
// copy is freed after being copied into the result.
std::string TSdlWindowSystem::ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result(text);
  SDL_free(text);
  return result;
}

// waitpid with WNOHANG returns 0 while a child runs, which keeps its entry. A collected pid, or -1
// on error, removes the entry.
void TSdlWindowSystem::ReapLinkOpeners() {
  std::erase_if(LinkOpeners_, [](pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

bool TSdlWindowSystem::FindRunning(const std::string& className, bool activate) {
  return TSingleInstance::Notify(className, activate);
}

std::string TSdlWindowSystem::GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

// The folder of the executable that /proc/self/exe points to, or an empty string when the link
// cannot be read.
std::string TSdlWindowSystem::ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

bool TSdlWindowSystem::IsFolderWritable(const std::string& folder) {
  return access(folder.c_str(), W_OK) == 0;
}

TMemoryUse TSdlWindowSystem::MemoryUse() { return ReadProcessMemoryUse(); }

// The process's CPU time in microseconds. For example, 2 s and 500000000 ns give 2500000. The
// result is 0 when the clock cannot be read.
uint64_t TSdlWindowSystem::ProcessCpuMicroseconds() {
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0;
  return uint64_t(used.tv_sec) * 1000000 + uint64_t(used.tv_nsec) / 1000;
}

// Before video starts, neither keys nor buttons are read, so every entry is 0.
void TSdlWindowSystem::KeyStateNow(uint8_t keys[256]) {
  int count = 0;
  const uint8_t* scancodes = VideoStarted_ ? SDL_GetKeyboardState(&count) : nullptr;
  const uint32_t buttons = VideoStarted_ ? SDL_GetGlobalMouseState(nullptr, nullptr) : 0;
  VirtualKeyState(scancodes, scancodes != nullptr ? count : 0, buttons, keys);
}

void TSdlWindowSystem::GetKeyboardState(uint8_t keys[256]) {
  KeyStateNow(keys);
  Queue_.MarkTakenPress(keys);
}

// Reads the live state rather than anything queued.
bool TSdlWindowSystem::IsKeyDownNow(uint8_t key) {
  uint8_t keys[256];
  KeyStateNow(keys);
  return (keys[key] & 0x80) != 0;
}

TPoint TSdlWindowSystem::GetCursorPos() {
  TPoint point;
  if (VideoStarted_) SDL_GetGlobalMouseState(&point.X, &point.Y);
  return point;
}

void TSdlWindowSystem::SetCursorPos(TPoint point) {
  if (VideoStarted_) SDL_WarpMouseGlobal(point.X, point.Y);
}

// A display counter as in Win32: the cursor shows while the count is at least 0. From 0,
// ShowCursor(false) returns -1 and hides the cursor, and ShowCursor(true) then returns 0 and shows
// it again.
int32_t TSdlWindowSystem::ShowCursor(bool show) {
  CursorCount_ += show ? 1 : -1;
  if (VideoStarted_) SDL_ShowCursor(CursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return CursorCount_;
}

// The rectangle is kept even when no window exists, so GetClipCursor reports it. For example, with
// a window (100,100)-(900,700) and a clip of (0,0)-(500,400), left and top are 100 and the area is
// {0, 0, 400, 300}. A clip that lies wholly outside the window leaves an area of zero size.
void TSdlWindowSystem::ClipCursor(const TRect* rect) {
  Clip_.reset();
  if (rect != nullptr) Clip_ = *rect;
  const TWindowHandle main = MainWindow();
  if (main == 0) return;
  // SDL confines the cursor per window: the part of the rectangle over the main
  // window, or nothing when the rectangle leaves the whole window free.
  const TRect window = GetWindowRect(main);
  const bool confines = Clip_ && (Clip_->Left > window.Left || Clip_->Top > window.Top ||
                                  Clip_->Right < window.Right || Clip_->Bottom < window.Bottom);
  if (!confines) {
    SDL_SetWindowMouseRect(Find(main)->Window, nullptr);
    return;
  }
  const int32_t left = std::max(Clip_->Left, window.Left), top = std::max(Clip_->Top, window.Top);
  const SDL_Rect area{left - window.Left, top - window.Top,
                      std::max(0, std::min(Clip_->Right, window.Right) - left),
                      std::max(0, std::min(Clip_->Bottom, window.Bottom) - top)};
  SDL_SetWindowMouseRect(Find(main)->Window, &area);
}

// With no clip set, the whole desktop is reported.
TRect TSdlWindowSystem::GetClipCursor() { return Clip_ ? *Clip_ : DesktopRect(); }

// Empty for unknown or destroyed windows. A lent or child window is measured through X11 when it
// can be; otherwise, SDL's position and size give left, top, right, bottom.
TRect TSdlWindowSystem::GetWindowRect(TWindowHandle window) {
  TWindowEntry* entry = Find(window);
  if (entry == nullptr || entry->Destroyed) return {};
  TRect rect;
  // A window inside another program's window: SDL knows only its place in the parent.
  if (InForeignWindow(entry->Kind) && X11_ && entry->NativeId != 0 &&
      x11::ForeignWindowRect(entry->NativeId, rect))
    return rect;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(entry->Window, &x, &y);
  SDL_GetWindowSize(entry->Window, &width, &height);
  return {x, y, x + width, y + height};
}
