// Conversions between seconds and world ticks.
#include "game/tick_time.h"

#include "engine/heightmap/map_arithmetic.h"
#include "engine/world/world.h"

namespace {
// A world without a usable tick length counts in the default one.
double TickMilliseconds(const TWorld* World) { return World && World->TickLength > 0 ? World->TickLength : 30; }
// Trunc(Value + 0.5); values beyond the integers (damaged settings) saturate.
int32_t Rounded(double Value) { return TruncInt(Value + 0.5); }
}  // namespace

int32_t SecondsToTicks(const TWorld* World, int32_t Seconds) {
  return Rounded(Seconds * 1000.0 / TickMilliseconds(World));
}

int32_t TicksToSeconds(const TWorld* World, int32_t Ticks) {
  return Rounded(Ticks * TickMilliseconds(World) / 1000.0);
}
