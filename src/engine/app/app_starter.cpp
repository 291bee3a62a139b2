// The starter base: single-instance check and the neutral message filter.
#include "engine/app/app_starter.h"

#include <random>

TAppStarter::TAppStarter(TWindowSystem& system, const std::string& title, TWindowProc windowProc,
                         bool singleInstance)
    : WndProc(windowProc), WindowClassName("TAWindowClass(" + title + ")"), System_(system) {
  if (!singleInstance) {
    std::random_device random;
    // Two random numbers make the class name unlike any other instance's, so a lookup by class
    // name cannot match them.
    WindowClassName += " " + std::to_string(random()) + std::to_string(random());
    return;
  }
  SecondInstance = FindRunning(true);
  // Finding a running instance sets Terminated at once.
  Terminated = SecondInstance;
}

bool TAppStarter::FindRunning(bool activate) {
  return System_.FindRunning(WindowClassName, activate);
}

// Returns 0 and leaves CallDefault set, so the default procedure still runs.
TLResult TAppStarter::FilterMessage(uint32_t, TWParam, TLParam) { return 0; }
