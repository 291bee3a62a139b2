// A render window of a fixed size for the GUI benchmarks on the fake device.
#pragma once

#include "engine/render/render_window.h"

class TBenchWindow : public TRenderWindow {
 public:
  TBenchWindow(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {}
  TRect OuterRect() override { return {0, 0, Width_, Height_}; }
  TRect ClientRect() override { return {0, 0, Width_, Height_}; }
  void SetStyle(uint32_t) override {}
  void SetWindowedStyle(uint32_t) override {}
  void Show(int32_t) override {}

 private:
  int32_t Width_, Height_;
};
