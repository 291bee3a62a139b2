// The program entry: the one place that wires the real platform parts together.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/program.h"
#include "engine/app/saver_shell_app.h"
#include "engine/app/screen_saver_starter.h"
#include "platform/sdl/sdl_window_system.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TSdlWindowSystem windowSystem;
  return RunProgram(windowSystem, arguments,
                    [](const std::string& title, TScreenSaverStarter& starter) {
                      return std::make_unique<TSaverShellApp>(title, &starter);
                    });
}
