// The program entry on Windows: the Win32 window system, the Direct3D 8 device
// in the saver's window and DirectSound, both libraries loaded at run time.
#include <memory>
#include <string>
#include <vector>

#include "game/app/rc_app.h"
#include "platform/d3d8/d3d8_graphics_system.h"
#include "platform/dsound/dsound_sound_system.h"
#include "platform/win32/win32_window_system.h"
#include "saver/command_line.h"
#include "saver/program.h"
#include "saver/screen_saver_starter.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TWin32WindowSystem windowSystem;
  TDirectSoundSystem soundSystem;
  TEnginePlatform platform;
  platform.Graphics = [&windowSystem](TWindowHandle window) -> std::unique_ptr<TGraphicsSystem> {
    if (!windowSystem.WindowExists(window)) return nullptr;
    return TD3D8GraphicsSystem::Open(window);
  };
  platform.Sound = &soundSystem;
  return RunProgram(windowSystem, arguments,
                    [&platform](const std::string& title, TScreenSaverStarter& starter, const TCommandLine& line) {
                      return std::make_unique<TRCApp>(title, &starter, line, line, platform);
                    });
}
