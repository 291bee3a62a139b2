// Window messages as input events.
#include "engine/input/input_events.h"

namespace {

// Split the packed lParam into its low and high 16-bit halves, each given as a value from 0 to
// 65535.
int32_t Low16(TLParam value) { return int32_t(uint32_t(value) & 0xFFFF); }
int32_t High16(TLParam value) { return int32_t(uint32_t(value) >> 16 & 0xFFFF); }

}  // namespace

void MessageToEvent(uint32_t message, TWParam wParam, TLParam lParam, TCommand& event) {
  if (message == WM_EXITSIZEMOVE) return;
  // Resetting first leaves every message the switch does not match as code 0 with no arguments.
  event = TCommand{};
  switch (message) {
    case WM_MOVE:
      event = {kEventMoved, {Low16(lParam), High16(lParam), 0}};
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED)
        event.Code = kEventMinimized;
      else
        event = {kEventResized, {Low16(lParam), High16(lParam), 0}};
      break;
    case WM_ACTIVATEAPP:
      // A non-zero wParam means the application is being activated.
      event.Code = wParam != 0 ? kEventActivated : kEventDeactivated;
      break;
    case WM_CANCELMODE:
      event.Code = kEventCancelMode;
      break;
    case WM_CHAR:
      event = {kEventCharacter, {int32_t(wParam), int32_t(lParam), 0}};
      break;
    default:
      break;
  }
}
