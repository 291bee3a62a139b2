// TWin32Controller: the input controller on the platform's window system. It
// reads the keyboard and mouse there, clips the system cursor and, while the
// mouse is captured, holds the cursor at the capture point so that every query
// sees the movement since the last one.
#pragma once

#include "engine/input/controller.h"

class TWin32Controller final : public TController {
 public:
  TWin32Controller(TWindowSystem& system, TWindowHandle window);
  ~TWin32Controller() override;

  // Also keeps the system cursor inside the rectangle.
  void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void ReadState() override;
  // Capturing hides the cursor and moves it to (x, y); releasing puts it back
  // where it was and shows it.
  void SetMousePos(int32_t x, int32_t y) override;

  TPoint LastScreenPos;  // where the cursor was (or is held), screen coordinates
};
