// Conversions between seconds and world ticks.
#include "game/tick_time.h"

#include <cmath>

#include "engine/world/world.h"

namespace {
// A world without a usable tick length counts in the default one.
double TickMilliseconds(const TWorld* World) { return World && World->TickLength > 0 ? World->TickLength : 30; }
}  // namespace

int32_t SecondsToTicks(const TWorld* World, int32_t Seconds) {
  return int32_t(std::trunc(Seconds * 1000.0 / TickMilliseconds(World) + 0.5));
}

int32_t TicksToSeconds(const TWorld* World, int32_t Ticks) {
  return int32_t(std::trunc(Ticks * TickMilliseconds(World) / 1000.0 + 0.5));
}
