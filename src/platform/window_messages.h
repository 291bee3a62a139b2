// Window message numbers and their argument packing, with the values the
// application logic was written against (the Win32 ones), plus the Windows
// virtual-key codes that key messages carry.
#pragma once

#include <cstdint>

using TWParam = uintptr_t;   // first message argument
using TLParam = intptr_t;    // second message argument
using TLResult = intptr_t;   // what a window procedure returns

inline constexpr uint32_t WM_CREATE = 1;
inline constexpr uint32_t WM_DESTROY = 2;
inline constexpr uint32_t WM_MOVE = 3;          // lParam: x | y << 16
inline constexpr uint32_t WM_SIZE = 5;          // wParam: SIZE_*; lParam: width | height << 16
inline constexpr uint32_t WM_ACTIVATE = 6;      // wParam low word: WA_*
inline constexpr uint32_t WM_CLOSE = 16;
inline constexpr uint32_t WM_QUIT = 18;         // wParam: exit code
inline constexpr uint32_t WM_SHOWWINDOW = 24;   // wParam: 1 shown, 0 hidden
inline constexpr uint32_t WM_ACTIVATEAPP = 28;  // wParam: 1 activated, 0 deactivated
inline constexpr uint32_t WM_CANCELMODE = 31;
inline constexpr uint32_t WM_NCCREATE = 129;
inline constexpr uint32_t WM_NCACTIVATE = 134;  // wParam: 1 active, 0 inactive
inline constexpr uint32_t WM_KEYDOWN = 256;     // wParam: virtual key; lParam: KeyLParam
inline constexpr uint32_t WM_KEYUP = 257;
inline constexpr uint32_t WM_CHAR = 258;        // wParam: character code (0 .. 255)
inline constexpr uint32_t WM_SYSKEYDOWN = 260;  // key messages while Alt is held
inline constexpr uint32_t WM_SYSKEYUP = 261;
inline constexpr uint32_t WM_SYSCOMMAND = 274;  // wParam & 0xFFF0: SC_*
inline constexpr uint32_t WM_MOUSEMOVE = 512;   // wParam: MK_* flags; lParam: x | y << 16 (client)
inline constexpr uint32_t WM_LBUTTONDOWN = 513;
inline constexpr uint32_t WM_LBUTTONUP = 514;
inline constexpr uint32_t WM_RBUTTONDOWN = 516;
inline constexpr uint32_t WM_RBUTTONUP = 517;
inline constexpr uint32_t WM_MBUTTONDOWN = 519;
inline constexpr uint32_t WM_MBUTTONUP = 520;
inline constexpr uint32_t WM_MOUSEWHEEL = 522;  // wParam: MK_* | delta << 16 (120 a notch); lParam: screen x | y << 16
inline constexpr uint32_t WM_EXITSIZEMOVE = 562;
inline constexpr uint32_t WM_USER = 1024;
// Sent by a second instance to the running one: wParam 0, lParam 513.
inline constexpr uint32_t WM_ACTIVATE_RUNNING = WM_USER + 1;

inline constexpr TWParam WA_INACTIVE = 0;
inline constexpr TWParam WA_ACTIVE = 1;

inline constexpr TWParam SIZE_RESTORED = 0;
inline constexpr TWParam SIZE_MINIMIZED = 1;
inline constexpr TWParam SIZE_MAXIMIZED = 2;

inline constexpr TWParam SC_CLOSE = 0xF060;
inline constexpr TWParam SC_KEYMENU = 0xF100;
inline constexpr TWParam SC_SCREENSAVE = 0xF140;

inline constexpr TWParam MK_LBUTTON = 0x01;
inline constexpr TWParam MK_RBUTTON = 0x02;
inline constexpr TWParam MK_SHIFT = 0x04;
inline constexpr TWParam MK_CONTROL = 0x08;
inline constexpr TWParam MK_MBUTTON = 0x10;

inline constexpr int WHEEL_DELTA = 120;

// Virtual-key codes beyond the letters ('A' .. 'Z' are 65 .. 90) and digits ('0' .. '9').
namespace VK {
inline constexpr uint8_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                         Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33,
                         Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
                         Down = 40, Snapshot = 44, Insert = 45, Delete = 46, LWin = 91,
                         RWin = 92, Apps = 93, Numpad0 = 96, Multiply = 106, Add = 107,
                         Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F4 = 115,
                         NumLock = 144, Scroll = 145, LShift = 160, RShift = 161,
                         LControl = 162, RControl = 163, LMenu = 164, RMenu = 165,
                         Oem1 = 186, OemPlus = 187, OemComma = 188, OemMinus = 189,
                         OemPeriod = 190, Oem2 = 191, Oem3 = 192, Oem4 = 219, Oem5 = 220,
                         Oem6 = 221, Oem7 = 222;
}  // namespace VK

// Packs two signed 16-bit values the way mouse, move and size messages carry them.
inline TLParam MakeLParam(int low, int high) {
  return static_cast<TLParam>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}
inline int LowWord(uintptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }
inline int HighWord(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

// lParam of a key message: repeat count 1; bit 29 with Alt held, bit 30 when the key
// was already down (auto-repeat or release), bit 31 on release. The scan code is 0.
inline TLParam KeyLParam(bool altHeld, bool wasDown, bool released) {
  return static_cast<TLParam>(1u | (altHeld ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) |
                              (released ? 1u << 31 : 0u));
}
