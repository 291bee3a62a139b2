// The program entry: the one place that wires the real platform parts together
// (the SDL window system, the OpenGL device in the saver's window, OpenAL sound).
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/program.h"
#include "engine/app/screen_saver_starter.h"
#include "game/levels/level_show_app.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/openal/openal_sound_system.h"
#include "platform/sdl/sdl_window_system.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TSdlWindowSystem windowSystem;
  // The window's visual fixes its framebuffer: the GL attributes come before the
  // window, which the starter creates.
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (video) PrepareGLWindowAttributes();
  TOpenALSoundSystem soundSystem;
  TEnginePlatform platform;
  platform.Graphics = [&windowSystem](TWindowHandle window) -> std::unique_ptr<TGraphicsSystem> {
    SDL_Window* sdlWindow = windowSystem.GetSdlWindow(window);
    return sdlWindow ? std::make_unique<TGLGraphicsSystem>(sdlWindow) : nullptr;
  };
  platform.Sound = &soundSystem;
  const int status = RunProgram(windowSystem, arguments,
                                [&platform](const std::string& title, TScreenSaverStarter& starter) {
                                  return std::make_unique<TLevelShowApp>(title, &starter, platform);
                                });
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return status;
}
