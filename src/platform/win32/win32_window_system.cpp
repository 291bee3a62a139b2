// The Win32 window system.
#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/win32/win32_api.h"
// After windows.h, whose definitions these headers use.
#include <mmsystem.h>
#include <psapi.h>
#include <shellapi.h>

namespace {

// Child windows are created disabled, so they take no mouse or keyboard input of their own.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_DISABLED;
constexpr DWORD kPopupStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD kPlainStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// Handles and native windows convert through uintptr_t, so a TWindowHandle holds the HWND's value
// and the two round-trip unchanged.
HWND Native(TWindowHandle window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }
TWindowHandle Handle(HWND window) { return static_cast<TWindowHandle>(reinterpret_cast<uintptr_t>(window)); }

TRect FromNative(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The client area of a window in screen coordinates.
bool ClientRectOnScreen(HWND window, TRect& rect) {
  RECT client;
  // Fails for a handle that is no longer a window, and then rect keeps its old contents.
  if (!IsWindow(window) || !GetClientRect(window, &client)) return false;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // GetClientRect always gives left and top 0, so right and bottom are the client width and
  // height; for example, a 640x480 client whose origin maps to (100, 50) gives (100, 50, 740,
  // 530).
  rect = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return true;
}

// The procedure of every window the system makes: the creation record carries
// the entry, which the window keeps for the messages that follow.
LRESULT CALLBACK NativeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is where the entry passed by CreateAppWindow first reaches the procedure; storing
  // it in GWLP_USERDATA lets every later message find it, while messages before it find no user
  // data and go to DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* entry = reinterpret_cast<TWin32WindowSystem::TWindowEntry*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (entry == nullptr || entry->Proc == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // The procedure receives the system stored in the entry, so it can call back into the window
  // system that owns the window.
  return entry->Proc(*entry->System, Handle(window), message, wParam, lParam);
}

}  // namespace

TWin32WindowSystem::TWin32WindowSystem() {
  LARGE_INTEGER frequency;
  // If the query fails, CounterFrequency_ keeps its value 1, so GetMicroseconds never divides by
  // zero.
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) CounterFrequency_ = frequency.QuadPart;
  // Sleeps and waits to the millisecond rather than to the default 15.6 ms tick.
  timeBeginPeriod(1);
}

TWin32WindowSystem::~TWin32WindowSystem() {
  for (auto& [handle, entry] : Windows_) {
    entry->Proc = nullptr;  // the application that answered is gone
    // ::DestroyWindow delivers WM_DESTROY through NativeWindowProc, which finds Proc cleared and
    // hands it to DefWindowProcA rather than the application.
    if (IsWindow(Native(handle))) ::DestroyWindow(Native(handle));
  }
  // Pairs with the timeBeginPeriod(1) of the constructor.
  timeEndPeriod(1);
}

TWin32WindowSystem::TWindowEntry* TWin32WindowSystem::Find(TWindowHandle window) {
  auto found = Windows_.find(window);
  return found == Windows_.end() ? nullptr : found->second.get();
}

TRect TWin32WindowSystem::DesktopRect() {
  RECT rect;
  ::GetWindowRect(GetDesktopWindow(), &rect);
  return FromNative(rect);
}

bool TWin32WindowSystem::ForeignWindowRect(TNativeWindowId window, TRect& rect) {
  return window != 0 && ClientRectOnScreen(Native(window), rect);
}

bool TWin32WindowSystem::RegisterWindowClass(const std::string& className) {
  // Each class name is registered once; the cached result, a failure included, answers later calls
  // without retrying.
  if (auto known = Classes_.find(className); known != Classes_.end()) return known->second;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = NativeWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LoadIconA(windowClass.hInstance, "MAINICON");
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.lpszClassName = className.c_str();
  const bool registered = RegisterClassA(&windowClass) != 0;
  Classes_[className] = registered;
  return registered;
}

TWindowHandle TWin32WindowSystem::CreateAppWindow(const TWindowParams& params) {
  const bool topLevel = params.Kind == TWindowKind::Popup || params.Kind == TWindowKind::Plain;
  // A top-level window of the class in another process holds the claim.
  if (topLevel && FindRunning(params.ClassName, false)) return 0;
  if (!RegisterWindowClass(params.ClassName)) return 0;
  // The entry goes to CreateWindowExA as the creation parameter, so it must exist before the
  // window does; it joins Windows_ only on success and is freed on return otherwise.
  auto entry = std::make_unique<TWindowEntry>();
  entry->System = this;
  entry->Proc = params.Proc;
  entry->Kind = params.Kind;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND window = nullptr;
  switch (params.Kind) {
    case TWindowKind::Child:
    case TWindowKind::Embedded: {
      entry->Parent = params.Parent;
      // Child and Embedded windows start at (0, 0) inside the parent with Rect's size;
      // FollowParents later gives them the parent's client size.
      window = CreateWindowExA(0, params.ClassName.c_str(), params.Title.c_str(), kChildStyle, 0, 0,
                               params.Rect.Width(), params.Rect.Height(), Native(params.Parent), nullptr, instance,
                               entry.get());
      break;
    }
    case TWindowKind::Popup:
      window = CreateWindowExA(0, params.ClassName.c_str(), params.Title.c_str(), kPopupStyle, params.Rect.Left,
                               params.Rect.Top, params.Rect.Width(), params.Rect.Height(), nullptr, nullptr,
                               instance, entry.get());
      // HWND_TOPMOST keeps the popup above ordinary windows; the flags leave its size, position
      // and drawing alone.
      if (window != nullptr)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
      break;
    case TWindowKind::Plain: {
      // AdjustWindowRect grows the rectangle by the frame and caption of kPlainStyle, so the
      // client area, not the outer window, gets Rect's size; the position is left to the system.
      RECT frame{0, 0, params.Rect.Width(), params.Rect.Height()};
      AdjustWindowRect(&frame, kPlainStyle, FALSE);
      window = CreateWindowExA(0, params.ClassName.c_str(), params.Title.c_str(), kPlainStyle, CW_USEDEFAULT,
                               CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                               instance, entry.get());
      break;
    }
  }
  if (window == nullptr) return 0;
  const TWindowHandle handle = Handle(window);
  // The map now owns the entry, and the native window's user data points into it, so the entry
  // must live as long as the native window.
  Windows_[handle] = std::move(entry);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return handle;
}

void TWin32WindowSystem::DestroyWindow(TWindowHandle window) {
  TWindowEntry* entry = Find(window);
  // The Destroyed flag makes a repeated call do nothing, so the procedure sees this WM_DESTROY
  // once.
  if (entry == nullptr || entry->Destroyed) return;
  entry->Destroyed = true;
  // The native window lives on, hidden, until the system ends: a device may still
  // draw into it.
  ShowWindow(Native(window), SW_HIDE);
  // WM_DESTROY comes from calling the procedure directly, because the native window itself is not
  // destroyed here.
  if (entry->Proc != nullptr) entry->Proc(*this, window, WM_DESTROY, 0, 0);
}

bool TWin32WindowSystem::WindowExists(TWindowHandle window) {
  const TWindowEntry* entry = Find(window);
  // A window hidden by DestroyWindow fails this test even though its native window is still alive.
  return entry != nullptr && !entry->Destroyed && IsWindow(Native(window));
}

TWindowHandle TWin32WindowSystem::ActiveWindow() { return Handle(GetActiveWindow()); }

bool TWin32WindowSystem::SetForegroundWindow(TWindowHandle window) {
  return WindowExists(window) && ::SetForegroundWindow(Native(window));
}

bool TWin32WindowSystem::IsMinimized(TWindowHandle window) {
  return WindowExists(window) && IsIconic(Native(window));
}

void TWin32WindowSystem::RestoreWindow(TWindowHandle window) {
  if (WindowExists(window)) ShowWindow(Native(window), SW_RESTORE);
}

void TWin32WindowSystem::SetScreenSaverRunning(bool running) {
  BOOL previous = FALSE;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
}

void TWin32WindowSystem::FollowParents() {
  for (auto& [handle, entry] : Windows_) {
    // Only windows with a Parent (Child and Embedded) follow one; destroyed ones are left as they
    // are.
    if (entry->Destroyed || entry->Parent == 0) continue;
    RECT parent, own;
    if (!GetClientRect(Native(entry->Parent), &parent) || !GetClientRect(Native(handle), &own)) continue;
    // Client rectangles start at (0, 0), so this compares sizes; a parent of 1024x768 around an
    // 800x600 window gives MoveWindow(0, 0, 1024, 768).
    if (parent.right != own.right || parent.bottom != own.bottom)
      MoveWindow(Native(handle), 0, 0, parent.right, parent.bottom, TRUE);
  }
}

bool TWin32WindowSystem::PeekMessage(TWindowMessage& message) {
  // Resizing runs before every poll, so children keep up with their parents without a message of
  // their own.
  FollowParents();
  MSG native;
  // Takes messages for every window of the thread and thread messages alike; a thread message has
  // no window and comes out with Window 0.
  if (!PeekMessageA(&native, nullptr, 0, 0, PM_REMOVE)) return false;
  // TranslateMessage posts WM_CHAR after a key-down that types a character; the message is not
  // dispatched here, the caller does that through DispatchMessage.
  TranslateMessage(&native);
  message.Window = Handle(native.hwnd);
  message.Message = native.message;
  message.WParam = native.wParam;
  message.LParam = native.lParam;
  return true;
}

void TWin32WindowSystem::PostMessage(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) {
  PostMessageA(Native(window), message, wParam, lParam);
}

void TWin32WindowSystem::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

TLResult TWin32WindowSystem::SendMessage(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) {
  // Only the program's own, still native windows receive sent messages; any other handle gives 0
  // without a call.
  if (Find(window) == nullptr || !IsWindow(Native(window))) return 0;
  return SendMessageA(Native(window), message, wParam, lParam);
}

TLResult TWin32WindowSystem::DefWindowProc(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) {
  // Closing hides the window and keeps it for its device (DestroyWindow above).
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  // Every other message goes to the system's default procedure, unlike the base class, which
  // answers 0.
  return DefWindowProcA(Native(window), message, wParam, lParam);
}

uint32_t TWin32WindowSystem::GetTickCount() { return ::GetTickCount(); }

void TWin32WindowSystem::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

uint64_t TWin32WindowSystem::GetMicroseconds() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
  const uint64_t frequency = static_cast<uint64_t>(CounterFrequency_);
  // Splitting into whole seconds and remainder keeps ticks times 1000000 within 64 bits; ticks
  // 25,000,003 at 10,000,000 a second give 2 * 1000000 + 5,000,003 * 1000000 / 10,000,000 =
  // 2,500,000.
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

void TWin32WindowSystem::SleepUntil(uint64_t microseconds) {
  // Each sleep rounds up to whole milliseconds, so 1500 µs left sleeps 2 ms; if the system wakes
  // early the loop sleeps again.
  for (uint64_t now = GetMicroseconds(); now < microseconds; now = GetMicroseconds())
    ::Sleep(static_cast<DWORD>((microseconds - now + 999) / 1000));
}

void TWin32WindowSystem::MessageBox(const std::string& text, const std::string& caption) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void TWin32WindowSystem::OpenLink(const std::string& target) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    // rfind from position 0 only tests whether the target starts with the scheme; targets of any
    // other scheme are ignored.
    if (target.rfind(scheme, 0) == 0) {
      ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return;
    }
  }
}

std::string TWin32WindowSystem::ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT); data != nullptr) {
    if (const char* chars = static_cast<const char*>(GlobalLock(data)); chars != nullptr) {
      // strnlen bounded by the block's size keeps the copy inside the clipboard block even without
      // a terminator.
      text.assign(chars, strnlen(chars, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool TWin32WindowSystem::FindRunning(const std::string& className, bool activate) {
  HWND found = FindWindowA(className.c_str(), nullptr);
  DWORD process = 0;
  if (found != nullptr) GetWindowThreadProcessId(found, &process);
  // A window of this very process never counts, so the program's own window does not block its
  // next window; process stays 0 when nothing was found.
  if (found == nullptr || process == GetCurrentProcessId()) return false;
  if (activate) {
    ::SetForegroundWindow(found);
    // The running instance receives WM_ACTIVATE_RUNNING with the arguments window_messages.h gives
    // for it.
    PostMessageA(found, WM_ACTIVATE_RUNNING, 0, 513);
  }
  return true;
}

std::string TWin32WindowSystem::GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::string TWin32WindowSystem::ProgramFolder() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length below the buffer size means the name fit; an equal length means it was cut, so the
    // buffer doubles until it reaches 32768 characters, after which the result is empty.
    if (length < path.size()) return std::filesystem::path(std::string(path.data(), length)).parent_path().string();
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

bool TWin32WindowSystem::IsFolderWritable(const std::string& folder) {
  char name[MAX_PATH];
  // With 0 as the unique number GetTempFileNameA creates the file itself, so success shows the
  // folder takes new files; the file is deleted at once.
  if (GetTempFileNameA(folder.c_str(), "rcs", 0, name) == 0) return false;
  DeleteFileA(name);
  return true;
}

TMemoryUse TWin32WindowSystem::MemoryUse() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return {};
  return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}

uint64_t TWin32WindowSystem::ProcessCpuMicroseconds() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {  // 100-nanosecond units
    return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  };
  // Kernel and user time are summed in 100-nanosecond units and divided by 10 for µs: 25,000,000
  // units (2.5 s) give 2,500,000.
  return (ticks(kernel) + ticks(user)) / 10;
}

void TWin32WindowSystem::GetKeyboardState(uint8_t keys[256]) {
  // On failure every key reads as up instead of leaving the array as it was.
  if (!::GetKeyboardState(keys)) std::fill(keys, keys + 256, 0);
}

// The high bit of GetAsyncKeyState is the key's state at this moment, not the state the queue has
// reached.
bool TWin32WindowSystem::IsKeyDownNow(uint8_t key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

TPoint TWin32WindowSystem::GetCursorPos() {
  POINT point{0, 0};
  ::GetCursorPos(&point);
  return {point.x, point.y};
}

void TWin32WindowSystem::SetCursorPos(TPoint point) { ::SetCursorPos(point.X, point.Y); }

int32_t TWin32WindowSystem::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

void TWin32WindowSystem::ClipCursor(const TRect* rect) {
  if (rect == nullptr) {
    ::ClipCursor(nullptr);
    return;
  }
  const RECT native{rect->Left, rect->Top, rect->Right, rect->Bottom};
  ::ClipCursor(&native);
}

TRect TWin32WindowSystem::GetClipCursor() {
  RECT rect;
  // While the cursor is free the system reports no clip, so the desktop rectangle stands in.
  if (!::GetClipCursor(&rect)) return DesktopRect();
  return FromNative(rect);
}

TRect TWin32WindowSystem::GetWindowRect(TWindowHandle window) {
  TRect rect;
  // Only the program's own windows answer; any other handle or a failure gives an empty rectangle.
  if (Find(window) == nullptr || !ClientRectOnScreen(Native(window), rect)) return {};
  return rect;
}
