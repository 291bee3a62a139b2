// The application shell without the engine.
#include "engine/app/saver_shell_app.h"

#include "engine/app/app_starter.h"
#include "engine/app/default_settings.h"

void TSaverShellApp::Create() {
  TWin32App::Create();
  // A zero handle means no window was made, so the run is marked ended before any frame.
  if (Starter->Handle == 0) Starter->Terminated = true;
}

void TSaverShellApp::RegisterDefaults() {
  TWin32App::RegisterDefaults();
  // The game's settings are registered after the base class's defaults.
  RegisterGameApplicationSettings(*Config);
}
