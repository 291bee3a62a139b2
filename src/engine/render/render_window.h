// TRenderWindow: what the renderer asks of the window it draws into (its
// rectangles, style and visibility). The application implements it over its
// window system; tests script it.
#pragma once

#include <cstdint>

#include "platform/window_system.h"

// Window styles and show commands in the Win32 numbering the renderer keeps.
namespace window_style {
constexpr uint32_t OverlappedWindow = 0x00CF0000;
constexpr uint32_t PopupVisible = 0x90000008;  // pop-up, visible, top-most
}  // namespace window_style

namespace show_command {
constexpr int32_t Show = 5;
constexpr int32_t ShowDefault = 10;
}  // namespace show_command

class TRenderWindow {
 public:
  virtual ~TRenderWindow() = default;

  // Outer rectangle in screen coordinates; a minimised window lies below -1000.
  virtual TRect OuterRect() = 0;
  virtual TRect ClientRect() = 0;
  virtual void SetStyle(uint32_t style) = 0;
  // Gives the window the style, recomputes its frame without moving, resizing
  // or activating it, and takes it out of the top-most band.
  virtual void SetWindowedStyle(uint32_t style) = 0;
  virtual void Show(int32_t command) = 0;
};
