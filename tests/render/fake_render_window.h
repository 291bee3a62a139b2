// A scripted window for renderer tests: fixed rectangles, recorded styles and
// show commands.
#pragma once

#include <vector>

#include "engine/render/render_window.h"

// Both style setters append to the same Styles list, so tests see the order of styles but not
// which setter produced each one; the rectangles are plain fields that tests overwrite.
class TFakeRenderWindow : public TRenderWindow {
 public:
  TRect Outer{100, 100, 740, 580};
  TRect Client{0, 0, 640, 480};
  std::vector<uint32_t> Styles;
  std::vector<int32_t> ShowCommands;

  TRect OuterRect() override { return Outer; }
  TRect ClientRect() override { return Client; }
  void SetStyle(uint32_t style) override { Styles.push_back(style); }
  void SetWindowedStyle(uint32_t style) override { Styles.push_back(style); }
  void Show(int32_t command) override { ShowCommands.push_back(command); }

  // Moves the outer rectangle far into negative coordinates with a size of 160 by 30.
  void Minimise() { Outer = {-32000, -32000, -31840, -31970}; }
};
