// The application the program runs until the engine joins: the game's settings
// and the window's message loop, with nothing drawn.
#pragma once

#include "engine/app/win32_app.h"

class TSaverShellApp : public TWin32App {
 public:
  using TWin32App::TWin32App;

  // Without a window there is nothing to run in: the set-up fails.
  void Create() override;
  void RegisterDefaults() override;
};
