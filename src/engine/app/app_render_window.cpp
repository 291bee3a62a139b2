// The application's render window over the window system.
#include "engine/app/app_render_window.h"

TRect TAppRenderWindow::OuterRect() {
  // Where a minimised window lies for the renderer: far off the screen.
  if (System_.IsMinimized(Window_)) return {-32000, -32000, -31840, -31970};
  return System_.GetWindowRect(Window_);
}

TRect TAppRenderWindow::ClientRect() {
  const TRect screen = System_.GetWindowRect(Window_);
  return {0, 0, screen.Width(), screen.Height()};
}
