// Settings shown in seconds and kept in world ticks.
#pragma once

#include <cstdint>

class TWorld;

// Trunc(Seconds x 1000 / tick length + 0.5).
int32_t SecondsToTicks(const TWorld* World, int32_t Seconds);
// Trunc(Ticks x tick length / 1000 + 0.5).
int32_t TicksToSeconds(const TWorld* World, int32_t Ticks);
