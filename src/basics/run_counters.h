// Counters of what happens in a run (ticks, games, levels, shots, hits, explosions,
// particles, what the frames of play showed), bumped where it happens and read by the run statistics (--stats).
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
  // Frames drawn while a game is played (no menu), and of them those showing
  // the current tank large enough to see and those showing the horizon.
  uint64_t PlayFrames = 0;
  uint64_t TankShownFrames = 0;
  uint64_t HorizonFrames = 0;
  uint64_t ExplosionsJudged = 0;  // explosions started during play
  uint64_t ExplosionsSeen = 0;    // of them, those whose centre was on screen
  uint64_t LongestBlankMs = 0;    // the longest play with neither tank nor explosion on screen

  // The particles alive now, whenever they are counted.
  void NoteParticles(int64_t alive) {
    if (alive > 0 && uint64_t(alive) > ParticlesPeak) ParticlesPeak = uint64_t(alive);
  }
};

// The run's counters; the program entry clears them when a run starts.
extern TRunCounters RunCounters;
