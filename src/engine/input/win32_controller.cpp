// The input controller's reading of the window system.
#include "engine/input/win32_controller.h"

#include <algorithm>

#include "engine/input/key_codes.h"

TWin32Controller::TWin32Controller(TWindowSystem& system, TWindowHandle window)
    : TController(system, window) {
  // LastScreenPos must hold the real cursor position before Start, whose steps read the state;
  // otherwise the first MouseDelta would not start from where the cursor is.
  LastScreenPos = System.GetCursorPos();
  Start();
}

TWin32Controller::~TWin32Controller() { CaptureMouse(-1, -1); }

void TWin32Controller::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TController::SetClipRect(left, top, right, bottom);
  // A disabled controller stores the rectangle but leaves the system cursor unclipped.
  if (Enabled) System.ClipCursor(&ClipRect);
}

void TWin32Controller::ReadState() {
  System.GetKeyboardState(Keys);
  const TPoint position = System.GetCursorPos();
  // Example: held at (400, 300) with the cursor moved to (410, 295), the delta is (10, -5).
  MouseDelta = {position.X - LastScreenPos.X, position.Y - LastScreenPos.Y};
  const uint8_t buttons[3] = {kKeys.MouseLeft, kKeys.MouseRight, kKeys.MouseMiddle};
  for (int i = 0; i < 3; ++i) MouseButtons[i] = System.IsKeyDownNow(buttons[i]) ? 0x80 : 0;
  if (IsCaptured())
    System.SetCursorPos(LastScreenPos);  // the next delta is again relative to the capture point
  else
    LastScreenPos = position;
  const TPoint client = System.ScreenToClient(Window, position);
  // Right and Bottom are exclusive: client x 900 with ClipRect.Right 800 gives 799.
  MousePos = {std::max(ClipRect.Left, std::min(client.X, ClipRect.Right - 1)),
              std::max(ClipRect.Top, std::min(client.Y, ClipRect.Bottom - 1))};
}

void TWin32Controller::SetMousePos(int32_t x, int32_t y) {
  const bool captured = IsCaptured();
  TController::SetMousePos(x, y);
  if (x == -1) {
    if (!captured) return;
    System.ShowCursor(true);
    // The return is no movement of the user's.
    LastScreenPos = System.ClientToScreen(Window, SavedMousePos);
    return;
  }
  // The cursor is hidden only on entering capture, so moving an already captured cursor again does
  // not lower the display count further.
  if (!captured) System.ShowCursor(false);
  LastScreenPos = {x, y};
  System.SetCursorPos(LastScreenPos);
}
