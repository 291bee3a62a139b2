// The engine's named key codes: Windows virtual-key codes, which the platform
// layer reports for every keyboard key and mouse button.
#pragma once

#include <cstdint>

struct TKeyCodes {
  uint8_t MouseLeft = 1, MouseRight = 2, MouseMiddle = 4;
  uint8_t Backspace = 8, Enter = 13, Pause = 19, Escape = 27, Space = 32;
  uint8_t PageUp = 33, PageDown = 34, End = 35, Home = 36;
  uint8_t Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
  uint8_t F1 = 112, F2 = 113;
  uint8_t LeftShift = 160, RightShift = 161, LeftControl = 162;
  uint8_t BracketLeft = 219, BracketRight = 221;

  // Letters are their upper-case character codes, 'A' 65 .. 'Z' 90.
  static constexpr uint8_t Letter(char upperCase) { return uint8_t(upperCase); }
  static constexpr bool IsMouseButton(uint8_t key) { return key == 1 || key == 2 || key == 4; }
};

inline constexpr TKeyCodes kKeys{};
