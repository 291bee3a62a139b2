// The program entry: the one place that wires the real platform parts together
// (the SDL window system, the OpenGL device in the saver's window, OpenAL sound).
#include <SDL.h>

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/rc_app.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/openal/openal_sound_system.h"
#include "platform/sdl/sdl_window_system.h"
#include "saver/command_line.h"
#include "saver/program.h"
#include "saver/screen_saver_starter.h"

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

// Makes the GL device while the window system holds the window in place: a lent
// window destroyed by its owner in the middle would crash the context's creation.
class THeldWindowGraphics final : public TGraphicsSystem {
 public:
  THeldWindowGraphics(TSdlWindowSystem& windows, TWindowHandle window)
      : Windows_(windows), Window_(window), GL_(windows.GetSdlWindow(window)) {}

  TDeviceResult GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) override {
    return GL_.GetAdapterDisplayMode(adapter, mode);
  }
  TDeviceResult CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType, TDeviceFormat adapterFormat,
                                  uint32_t usage, TResourceKind kind, TDeviceFormat checkFormat) override {
    return GL_.CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, kind, checkFormat);
  }
  TDeviceResult CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                             const TPresentParameters& parameters,
                             std::unique_ptr<TGraphicsDevice>& device) override {
    TDeviceResult result = TDeviceResult::NotAvailable;
    device.reset();
    Windows_.WhileWindowHeld(Window_, [&] {
      result = GL_.CreateDevice(adapter, deviceType, behaviorFlags, parameters, device);
    });
    return result;
  }

 private:
  TSdlWindowSystem& Windows_;
  TWindowHandle Window_;
  TGLGraphicsSystem GL_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TSdlWindowSystem windowSystem;
  // Help, the configuration notice and a bad command line need neither sound nor video.
  const TCommandLine commandLine = ReadCommandLine(arguments, windowSystem.GetEnvironment("XSCREENSAVER_WINDOW"));
  const bool runs = commandLine.Error.empty() && !commandLine.Help && commandLine.Mode != TSaverMode::Configure;
  // Before the sound thread starts: it may change DISPLAY.
  if (runs && (commandLine.Mode == TSaverMode::Embedded || commandLine.Mode == TSaverMode::Preview))
    TSdlWindowSystem::UseScreenOfWindow(commandLine.ParentWindow);
  TOpenALSoundSystem openAL;
  TEarlySoundSystem soundSystem(openAL, runs);
  // The window's visual fixes its framebuffer: the GL attributes come before the
  // window, which the starter creates.
  const bool video = runs && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (video) PrepareGLWindowAttributes();
  TEnginePlatform platform;
  platform.Graphics = [&windowSystem](TWindowHandle window) -> std::unique_ptr<TGraphicsSystem> {
    if (windowSystem.GetSdlWindow(window) == nullptr) return nullptr;
    return std::make_unique<THeldWindowGraphics>(windowSystem, window);
  };
  platform.Sound = &soundSystem;
  const int status = RunProgram(windowSystem, commandLine,
                                [&platform](const std::string& title, TScreenSaverStarter& starter,
                                            const TCommandLine& line) {
                                  return std::make_unique<TRCApp>(title, &starter, line, line, platform);
                                });
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return status;
}
