// Counters of what happens in a run (ticks, games, levels, shots, hits, explosions,
// particles), bumped where it happens and read by the run statistics (--stats).
// Plain integers on the simulation's thread: a bump is an increment.
#pragma once

#include <cstdint>

struct TRunCounters {
  uint64_t Ticks = 0;
  uint64_t GamesStarted = 0;
  uint64_t GamesFinished = 0;
  uint64_t LevelsStarted = 0;
  uint64_t Shots = 0;          // a tank firing (a volley is one shot)
  uint64_t Hits = 0;           // projectiles that hit or damaged a tank
  uint64_t Explosions = 0;
  uint64_t ParticlesPeak = 0;  // the most particles alive at once

  // The particles alive now, whenever they are counted.
  void NoteParticles(int64_t alive) {
    if (alive > 0 && uint64_t(alive) > ParticlesPeak) ParticlesPeak = uint64_t(alive);
  }
};

// The run's counters; the program entry clears them when a run starts.
extern TRunCounters RunCounters;
