// The render window of the application: the renderer's view of the starter's
// window through the window system. The window keeps the style and place the
// starter gave it, so style and show requests change nothing.
#pragma once

#include "engine/render/render_window.h"

class TAppRenderWindow final : public TRenderWindow {
 public:
  TAppRenderWindow(TWindowSystem& system, TWindowHandle window) : System_(system), Window_(window) {}

  // The client area in screen coordinates; far off the screen while minimised.
  TRect OuterRect() override;
  TRect ClientRect() override;
  void SetStyle(uint32_t) override {}
  void SetWindowedStyle(uint32_t) override {}
  void Show(int32_t) override {}

 private:
  TWindowSystem& System_;
  TWindowHandle Window_;
};
