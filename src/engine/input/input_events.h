// The event codes input puts into the application's command queue: window
// events translated from messages (MessageToEvent) and the controller's raw
// key events.
#pragma once

#include <cstdint>

#include "basics/command_queue.h"
#include "platform/window_messages.h"

inline constexpr int32_t kEventActivated = 65535;
inline constexpr int32_t kEventDeactivated = 65536;
inline constexpr int32_t kEventResized = 65537;    // width, height
inline constexpr int32_t kEventMoved = 65538;      // x, y
inline constexpr int32_t kEventMinimized = 65539;
inline constexpr int32_t kEventCancelMode = 65540;
inline constexpr int32_t kEventCharacter = 65541;  // character code, lParam

// Raw key events: key, device bits (1 keyboard, 2 mouse button).
inline constexpr int32_t kEventKeyDown = 69535;
inline constexpr int32_t kEventKeyUp = 69536;
inline constexpr int32_t kEventKeyClick = 69537;
inline constexpr int32_t kEventKeyDoubleClick = 69538;

// Fills event from a window message: code 0 and no arguments for messages that
// are no input event. The record is left as it is for WM_EXITSIZEMOVE.
void MessageToEvent(uint32_t message, TWParam wParam, TLParam lParam, TCommand& event);
