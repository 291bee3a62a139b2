// rcsim's output: one JSON object per game per line and a summary line, or
// a short summary for people.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim_game.h"

struct TSimSummary {
  int32_t Games = 0;
  int32_t Winners = 0;  // games that ended with a winner
  int64_t Ticks = 0;
  double TicksPerSecond = 0;
  double PlanMicrosecondsMedian = 0;
  // Shots and hits by level: easy, medium, hard.
  int64_t Shots[3] = {};
  int64_t Hits[3] = {};
  int32_t LongestGame = 0;  // ticks
  int64_t Levels = 0;       // levels played
  // By level: player-levels played, and the price they bought by shop group.
  int64_t Players[3] = {};
  std::array<int64_t, 6> Bought[3] = {};
  int64_t Craters = 0;
  int64_t CellsLowered = 0;
  // By global ammunition index, every game's shots summed.
  std::vector<std::string> AmmoNames;
  std::vector<TSimAmmoTally> Ammo;
};

// The share of the money spent in the shop that went to kinds never fired; 0 when nothing was bought.
double UnfiredSpentShare(const std::vector<TSimAmmoTally>& Ammo);
TSimSummary Summarize(const std::vector<TSimGameResult>& Games);
// {"game": .., "seed": .., "ticks": .., "turns": .., "winner": .., "timeout": .., "craters": ..,
//  "cells_lowered": .., "tanks": [..], "ammo": {NAME: {"shots": .., "hits": .., "self_hits": ..}, ..},
//  "spent": {NAME: price bought, ..}}
std::string GameJsonLine(const TSimGameResult& Game);
// {"summary": {"games": .., "ticks_per_second": .., "plan_us_median": .., ..., "ammo": {..}, "spent": {..},
//  "unfired_spent_share": ..}}
std::string SummaryJsonLine(const TSimSummary& Summary);
// A few lines: games, winners, speed, the hit rate by level and by ammunition.
std::string SummaryText(const TSimSummary& Summary);
