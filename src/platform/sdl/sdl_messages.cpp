// Translation of SDL events into window messages.
#include "platform/sdl/sdl_messages.h"

#include <SDL.h>

namespace {

// The Windows virtual-key code of keys that are neither a Latin letter nor a digit. Punctuation is
// matched by the character the key types in the current layout. It returns 0 otherwise, which
// sends VirtualKeyOf on to the key's position.
uint8_t SpecialKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return VK::Back;
    case SDLK_TAB: return VK::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK::Return;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK::Control;
    case SDLK_LALT: case SDLK_RALT: return VK::Menu;
    case SDLK_PAUSE: return VK::Pause;
    case SDLK_CAPSLOCK: return VK::Capital;
    case SDLK_ESCAPE: return VK::Escape;
    case SDLK_SPACE: return VK::Space;
    case SDLK_PAGEUP: return VK::Prior;
    case SDLK_PAGEDOWN: return VK::Next;
    case SDLK_END: return VK::End;
    case SDLK_HOME: return VK::Home;
    case SDLK_LEFT: return VK::Left;
    case SDLK_UP: return VK::Up;
    case SDLK_RIGHT: return VK::Right;
    case SDLK_DOWN: return VK::Down;
    case SDLK_PRINTSCREEN: return VK::Snapshot;
    case SDLK_INSERT: return VK::Insert;
    case SDLK_DELETE: return VK::Delete;
    case SDLK_LGUI: return VK::LWin;
    case SDLK_RGUI: return VK::RWin;
    case SDLK_APPLICATION: return VK::Apps;
    case SDLK_KP_0: return VK::Numpad0;
    case SDLK_KP_1: case SDLK_KP_2: case SDLK_KP_3: case SDLK_KP_4: case SDLK_KP_5:
    case SDLK_KP_6: case SDLK_KP_7: case SDLK_KP_8: case SDLK_KP_9:
      // Relies on SDL numbering KP_1 to KP_9 one after another. For example, SDLK_KP_3 gives
      // Numpad0 + 1 + 2, which is Numpad0 + 3.
      return static_cast<uint8_t>(VK::Numpad0 + 1 + (key - SDLK_KP_1));
    case SDLK_KP_MULTIPLY: return VK::Multiply;
    case SDLK_KP_PLUS: return VK::Add;
    case SDLK_KP_MINUS: return VK::Subtract;
    case SDLK_KP_PERIOD: return VK::Decimal;
    case SDLK_KP_DIVIDE: return VK::Divide;
    case SDLK_NUMLOCKCLEAR: return VK::NumLock;
    case SDLK_SCROLLLOCK: return VK::Scroll;
    case ';': return VK::Oem1;
    case '=': return VK::OemPlus;
    case ',': return VK::OemComma;
    case '-': return VK::OemMinus;
    case '.': return VK::OemPeriod;
    case '/': return VK::Oem2;
    case '`': return VK::Oem3;
    case '[': return VK::Oem4;
    case '\\': return VK::Oem5;
    case ']': return VK::Oem6;
    case '\'': return VK::Oem7;
    default: break;
  }
  // F1 to F12 are consecutive in SDL, so SDLK_F5 gives F1 + 4. F13 and higher keys fall through to
  // 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(VK::F1 + (key - SDLK_F1));
  return 0;
}

// The mouse buttons come from the caller's mask, but Shift and Control are read from SDL's
// modifier state at translation time rather than from the event.
TWParam MouseKeyFlags(uint32_t buttons) {
  uint16_t modifiers = SDL_GetModState();
  return ((buttons & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0) |
         ((buttons & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0) |
         ((buttons & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0) |
         ((modifiers & KMOD_SHIFT) ? MK_SHIFT : 0) | ((modifiers & KMOD_CTRL) ? MK_CONTROL : 0);
}

// The characters a key-down types as control codes (the text events carry the rest).
uint8_t ControlCharacter(uint8_t virtualKey) {
  // The virtual-key code itself is returned as the character. For these four keys, the Windows
  // codes equal the ASCII control codes.
  switch (virtualKey) {
    case VK::Back: case VK::Tab: case VK::Return: case VK::Escape: return virtualKey;
    default: return 0;
  }
}

// Code points of UTF-8 text; those above 255 become '?', as in a single-byte window.
void AppendCharacters(const char* text, TWindowHandle window,
                      std::vector<TWindowMessage>& messages) {
  // The lead byte gives the count of continuation bytes (0xC0+ one, 0xE0+ two, 0xF0+ three), and
  // 0x3F >> extra keeps its payload bits. For "é", C3 A9: C3 & 0x1F = 3, then 3 << 6 | 0x29 = 233,
  // one WM_CHAR 233. A truncated sequence stops at the first byte that is not 10xxxxxx, including
  // the terminating 0, keeping the bits read so far. A stray continuation byte passes through as
  // its own value.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes != 0) {
    uint32_t code = *bytes++;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra > 0) code &= 0x3Fu >> extra;
    for (; extra > 0 && (*bytes & 0xC0) == 0x80; --extra) code = code << 6 | (*bytes++ & 0x3F);
    // lParam 1 is a repeat count of one.
    messages.push_back({window, WM_CHAR, code <= 255 ? code : '?', 1});
  }
}

// Maps SDL's window notifications onto the Win32 messages for showing, moving, sizing, activation
// and closing. Other notifications produce nothing.
void TranslateWindowEvent(const SDL_WindowEvent& event, const TSdlWindowInfo& window,
                          std::vector<TWindowMessage>& messages) {
  const TWindowHandle h = window.Handle;
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
      messages.push_back({h, WM_SHOWWINDOW, 1, 0});
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      // A top-level window's hiding is its minimising, which arrives as SDL_WINDOWEVENT_MINIMIZED
      // instead.
      if (!window.TopLevel) messages.push_back({h, WM_SHOWWINDOW, 0, 0});
      break;
    case SDL_WINDOWEVENT_MOVED:
      // For these events, data1 and data2 carry x and y, or width and height for SIZE_CHANGED,
      // packed into lParam.
      messages.push_back({h, WM_MOVE, 0, MakeLParam(event.data1, event.data2)});
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      messages.push_back({h, WM_SIZE, SIZE_RESTORED, MakeLParam(event.data1, event.data2)});
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // SDL also calls an unmapped window inside another window minimised; it is only
      // hidden, and draws on once mapped again.
      if (window.TopLevel) messages.push_back({h, WM_SIZE, SIZE_MINIMIZED, 0});
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // On loss the order is reversed, so WM_ACTIVATEAPP comes first on gain and last on loss,
      // bracketing the window's own activation messages.
      messages.push_back({h, WM_ACTIVATEAPP, 1, 0});
      messages.push_back({h, WM_NCACTIVATE, 1, 0});
      messages.push_back({h, WM_ACTIVATE, WA_ACTIVE, 0});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      messages.push_back({h, WM_NCACTIVATE, 0, 0});
      messages.push_back({h, WM_ACTIVATE, WA_INACTIVE, 0});
      messages.push_back({h, WM_ACTIVATEAPP, 0, 0});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // The window manager's close, like the system menu's.
      messages.push_back({h, WM_SYSCOMMAND, SC_CLOSE, 0});
      break;
    default:
      break;
  }
}

// Only the left, right and middle buttons produce a message. The up message is the down message +
// 1, which holds for the Win32 numbers of all three buttons. The key flags are read after the
// event, so a release no longer shows its own button.
void TranslateButton(const SDL_MouseButtonEvent& event, TWindowHandle window,
                     std::vector<TWindowMessage>& messages) {
  uint32_t down = 0;
  switch (event.button) {
    case SDL_BUTTON_LEFT: down = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: down = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: down = WM_MBUTTONDOWN; break;
    default: return;
  }
  bool pressed = event.state == SDL_PRESSED;
  messages.push_back({window, pressed ? down : down + 1,
                      MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
                      MakeLParam(event.x, event.y)});
}

void TranslateKey(const SDL_KeyboardEvent& event, TWindowHandle window,
                  std::vector<TWindowMessage>& messages) {
  // Keys without a virtual-key code are dropped, both when pressed and when released.
  uint8_t key = VirtualKeyOf(event.keysym.sym, event.keysym.scancode);
  if (key == 0) return;
  bool pressed = event.state == SDL_PRESSED;
  bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  // With Alt held, the key messages become their SYS variants, as Windows sends for Alt
  // combinations.
  uint32_t message = pressed ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  // The second flag is set for a release or an auto-repeat, and the third only for a release.
  messages.push_back({window, message, key, KeyLParam(alt, !pressed || event.repeat != 0, !pressed)});
  // Only a press without Alt of Backspace, Tab, Return or Escape adds a WM_CHAR, since SDL's text
  // events do not carry these keys.
  if (uint8_t character = ControlCharacter(key); pressed && !alt && character != 0)
    messages.push_back({window, WM_CHAR, character, 1});
}

}  // namespace

// The checks run in order: a Latin letter typed by the layout, then a digit, then the special
// table, and only then the scancode. On a layout whose Q key types 'a', that key therefore gives
// 'A' by the first rule.
uint8_t VirtualKeyOf(int32_t sdlKeycode, int32_t sdlScancode) {
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return static_cast<uint8_t>(sdlKeycode - 'a' + 'A');
  if (sdlKeycode >= '0' && sdlKeycode <= '9') return static_cast<uint8_t>(sdlKeycode);
  if (uint8_t special = SpecialKey(sdlKeycode); special != 0) return special;
  // Layouts whose keys type no Latin letter: the key's position decides.
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
    return static_cast<uint8_t>('A' + (sdlScancode - SDL_SCANCODE_A));
  // SDL places SDL_SCANCODE_0 after SDL_SCANCODE_9, so zero is checked on its own.
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
    return static_cast<uint8_t>('1' + (sdlScancode - SDL_SCANCODE_1));
  if (sdlScancode == SDL_SCANCODE_0) return '0';
  return 0;
}

// Events for a null window are dropped before any translation. Each event type goes to its own
// translator or appends its message directly.
void TranslateSdlEvent(const SDL_Event& event, const TSdlWindowInfo* window,
                       std::vector<TWindowMessage>& messages) {
  if (window == nullptr) return;
  const TWindowHandle h = window->Handle;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, *window, messages);
      break;
    case SDL_MOUSEMOTION:
      messages.push_back({h, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state),
                          MakeLParam(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button, h, messages);
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, which is undone here so that positive means the
      // same direction either way.
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches == 0) break;
      // The delta is cut to 16 bits and shifted into wParam's high word, with the key flags in the
      // low word. For example, one notch back gives -120, which becomes 0xFF88. The wheel position
      // is given on the screen, as client origin plus pointer, unlike the client coordinates of
      // the other mouse messages.
      TWParam delta = static_cast<uint16_t>(notches * WHEEL_DELTA);
      messages.push_back({h, WM_MOUSEWHEEL,
                          MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)) | delta << 16,
                          MakeLParam(window->ScreenX + event.wheel.mouseX,
                                     window->ScreenY + event.wheel.mouseY)});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, h, messages);
      break;
    case SDL_TEXTINPUT:
      AppendCharacters(event.text.text, h, messages);
      break;
    default:
      break;
  }
}
