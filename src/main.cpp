// The program entry: the one place that wires the real platform parts together
// (the SDL window system, the OpenGL device in the saver's window, OpenAL sound).
#include <SDL.h>

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/program.h"
#include "engine/app/screen_saver_starter.h"
#include "game/levels/level_show_app.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/openal/openal_sound_system.h"
#include "platform/sdl/sdl_window_system.h"

namespace {

// Opens the default sound device on a thread of its own from the start (when
// asked to), so that the sound library's start-up overlaps the window's and the
// renderer's; the application's first OpenDefaultDevice takes that device.
class TEarlySoundSystem final : public TSoundSystem {
 public:
  TEarlySoundSystem(TSoundSystem& system, bool openNow) : System_(system) {
    if (!openNow) return;
    Opening_ = std::async(std::launch::async, [&system] {
      std::unique_ptr<TSoundDevice> device;
      const TSoundResult result = system.OpenDefaultDevice(device);
      return std::make_pair(result, std::move(device));
    });
  }

  TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) override {
    if (!Opening_.valid()) return System_.OpenDefaultDevice(device);
    auto [result, opened] = Opening_.get();
    device = std::move(opened);
    return result;
  }

 private:
  TSoundSystem& System_;
  std::future<std::pair<TSoundResult, std::unique_ptr<TSoundDevice>>> Opening_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TSdlWindowSystem windowSystem;
  // Help, the configuration notice and a bad command line need neither sound nor video.
  const TCommandLine commandLine = ReadCommandLine(arguments, windowSystem.GetEnvironment("XSCREENSAVER_WINDOW"));
  const bool runs = commandLine.Error.empty() && !commandLine.Help && commandLine.Mode != TSaverMode::Configure;
  TOpenALSoundSystem openAL;
  TEarlySoundSystem soundSystem(openAL, runs);
  // The window's visual fixes its framebuffer: the GL attributes come before the
  // window, which the starter creates.
  const bool video = runs && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (video) PrepareGLWindowAttributes();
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
