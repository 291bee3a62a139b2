// The scripted window system.
#include "platform/fake/fake_window_system.h"

#include <algorithm>
#include <cstring>

void TFakeWindowSystem::Queue(uint32_t message, TWParam wParam, TLParam lParam,
                              TWindowHandle window) {
  // Handle 0 means the first window, handle 1.
  Queue_.Post({window != 0 ? window : 1, message, wParam, lParam});
}

TFakeWindowSystem::TFakeWindow* TFakeWindowSystem::Find(TWindowHandle window) {
  // Handles are 1-based indices into Windows. Destroyed windows stay in the vector, so a handle is
  // never reused.
  if (window == 0 || window > Windows.size()) return nullptr;
  return &Windows[window - 1];
}

bool TFakeWindowSystem::ForeignWindowRect(TNativeWindowId window, TRect& rect) {
  auto found = ForeignWindows.find(window);
  if (found == ForeignWindows.end()) return false;
  // rect is changed only when the window is found.
  rect = found->second;
  return true;
}

TWindowHandle TFakeWindowSystem::CreateAppWindow(const TWindowParams& params) {
  // Fails with 0 before anything is recorded or sent.
  if (RunningElsewhere || FailWindowCreation) return 0;
  Windows.push_back({params});
  // The size after the push is the new handle, so the first window gets 1.
  TWindowHandle handle = Windows.size();
  // Like the system, creation sends its own messages before the handle is returned.
  SendMessage(handle, WM_NCCREATE, 0, 0);
  SendMessage(handle, WM_CREATE, 0, 0);
  return handle;
}

void TFakeWindowSystem::DestroyWindow(TWindowHandle window) {
  TFakeWindow* found = Find(window);
  if (found == nullptr || !found->Exists) return;
  // Sent while Exists is still true, because SendMessage skips windows that no longer exist;
  // clearing the flag first would drop WM_DESTROY.
  SendMessage(window, WM_DESTROY, 0, 0);
  found->Exists = false;
  if (Active == window) Active = 0;
}

bool TFakeWindowSystem::WindowExists(TWindowHandle window) {
  TFakeWindow* found = Find(window);
  return found != nullptr && found->Exists;
}

bool TFakeWindowSystem::SetForegroundWindow(TWindowHandle window) {
  if (!WindowExists(window)) return false;
  Active = window;
  return true;
}

// Nothing in this file sets Minimized; only a test writing Windows does, and RestoreWindow clears
// it.
bool TFakeWindowSystem::IsMinimized(TWindowHandle window) {
  TFakeWindow* found = Find(window);
  return found != nullptr && found->Minimized;
}

void TFakeWindowSystem::RestoreWindow(TWindowHandle window) {
  if (TFakeWindow* found = Find(window)) found->Minimized = false;
}

bool TFakeWindowSystem::PeekMessage(TWindowMessage& message) { return Queue_.Take(message); }

void TFakeWindowSystem::PostMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                                    TLParam lParam) {
  Queue_.Post({window, message, wParam, lParam});
}

void TFakeWindowSystem::PostQuitMessage(int exitCode) { Queue_.PostQuit(exitCode); }

TLResult TFakeWindowSystem::SendMessage(TWindowHandle window, uint32_t message, TWParam wParam,
                                        TLParam lParam) {
  TFakeWindow* found = Find(window);
  // A missing, destroyed or procedure-less window answers 0 without calling anything.
  if (found == nullptr || !found->Exists || found->Params.Proc == nullptr) return 0;
  return found->Params.Proc(*this, window, message, wParam, lParam);
}

TLResult TFakeWindowSystem::DefWindowProc(TWindowHandle window, uint32_t message,
                                          TWParam wParam, TLParam lParam) {
  // Recorded, then passed on to the base class's default handling.
  DefaultCalls.push_back({window, message, wParam, lParam});
  return TWindowSystem::DefWindowProc(window, message, wParam, lParam);
}

void TFakeWindowSystem::Sleep(uint32_t milliseconds) {
  Sleeps.push_back(milliseconds);
  // Moves Ticks only; SubTickMicroseconds is left unchanged.
  Ticks += milliseconds;
}

void TFakeWindowSystem::SleepUntil(uint64_t microseconds) {
  SleepsUntil.push_back(microseconds);
  const uint64_t now = GetMicroseconds();
  // A target already past is recorded but leaves the clock unchanged.
  if (microseconds <= now) return;
  // Folding in the leftover microseconds keeps the clock exact. With Ticks 1000, sub 0 and target
  // 1,002,500, later is 2500, giving Ticks 1002 and sub 500.
  const uint64_t later = uint64_t(SubTickMicroseconds) + (microseconds - now);
  Ticks += uint32_t(later / 1000);
  SubTickMicroseconds = uint32_t(later % 1000);
}

void TFakeWindowSystem::MessageBox(const std::string& text, const std::string& caption) {
  MessageBoxes.push_back(caption + ": " + text);
}

bool TFakeWindowSystem::FindRunning(const std::string& className, bool activate) {
  // An activation is recorded only when another instance exists and activate is asked for.
  if (RunningElsewhere && activate) ActivationsSent.push_back(className);
  return RunningElsewhere;
}

std::string TFakeWindowSystem::GetEnvironment(const std::string& name) {
  auto found = Environment.find(name);
  // An unset name and a name set to an empty value answer alike.
  return found == Environment.end() ? std::string() : found->second;
}

void TFakeWindowSystem::GetKeyboardState(uint8_t keys[256]) {
  std::memcpy(keys, KeyState, 256);
  // Runs after the copy, so the taken-press marks apply to the caller's array, not to KeyState.
  Queue_.MarkTakenPress(keys);
}

void TFakeWindowSystem::SetCursorPos(TPoint point) {
  if (Clip) {
    // Right and Bottom are exclusive edges. With a clip of {0, 0, 800, 600}, the point (900, -5)
    // becomes (799, 0).
    point.X = std::clamp(point.X, Clip->Left, Clip->Right - 1);
    point.Y = std::clamp(point.Y, Clip->Top, Clip->Bottom - 1);
  }
  Cursor = point;
  // Records the clamped point, not the point that was requested.
  CursorMoves.push_back(point);
}

void TFakeWindowSystem::ClipCursor(const TRect* rect) {
  if (rect)
    Clip = *rect;
  else
    Clip.reset();
}

TRect TFakeWindowSystem::GetWindowRect(TWindowHandle window) {
  TFakeWindow* found = Find(window);
  // An unknown handle gives an empty rect. A destroyed window still answers, because Find ignores
  // Exists.
  return found != nullptr ? found->Params.Rect : TRect{};
}
