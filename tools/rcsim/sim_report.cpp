// Summing up rcsim's games and writing them out.
#include "sim_report.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "basics/json.h"
#include "game/tank.h"

namespace {

// Indexed through LevelIndex, in the same order as the summary's per-level arrays.
const char* const kLevelNames[] = {"easy", "medium", "hard"};

// Takes Controller minus tank_controller::Easy and clamps it into 0..2, so it can index
// kLevelNames and the per-level arrays. Any value outside that range lands on the first or the
// last slot.
int32_t LevelIndex(int32_t Controller) { return std::clamp(Controller - tank_controller::Easy, 0, 2); }

// Fixed-point text with Decimals digits after the point, rounded by printf: Number(1234.56, 0)
// gives "1235".
std::string Number(double Value, int Decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
  return text;
}

// Zero when there were no shots, so an idle level reads 0 instead of dividing by zero. For
// example, 3 hits of 12 shots give 0.25.
double Rate(int64_t Hits, int64_t Shots) { return Shots > 0 ? double(Hits) / double(Shots) : 0; }

// A name from the templates as a JSON string.
std::string Quoted(const std::string& Name) {
  std::string text = WriteJson(TJsonValue(Name));
  text.pop_back();  // the document's closing line break
  return text;
}

// {NAME: {"shots": .., "hits": .., "self_hits": ..}, ..} of the kinds that were fired.
std::string AmmoJson(const std::vector<std::string>& Names, const std::vector<TSimAmmoTally>& Ammo) {
  std::string json = "{";
  bool first = true;
  // Names and tallies are paired by index up to the shorter list. Kinds never fired are left out,
  // so a game without shots gives {}.
  for (size_t i = 0; i < Names.size() && i < Ammo.size(); ++i) {
    if (Ammo[i].Shots == 0) continue;
    json += (first ? "" : ", ") + Quoted(Names[i]) + ": {\"shots\": " + std::to_string(Ammo[i].Shots) +
            ", \"hits\": " + std::to_string(Ammo[i].Hits) + ", \"self_hits\": " + std::to_string(Ammo[i].SelfHits) +
            "}";
    first = false;
  }
  return json + "}";
}

// {NAME: price, ..} of the kinds the players bought.
std::string SpentJson(const std::vector<std::string>& Names, const std::vector<TSimAmmoTally>& Ammo) {
  std::string json = "{";
  bool first = true;
  for (size_t i = 0; i < Names.size() && i < Ammo.size(); ++i) {
    // Only kinds with money spent appear, whether or not they were fired.
    if (Ammo[i].Spent == 0) continue;
    json += (first ? "" : ", ") + Quoted(Names[i]) + ": " + std::to_string(Ammo[i].Spent);
    first = false;
  }
  return json + "}";
}

// The price bought by shop group, in the order of TSimTankResult::Bought.
std::string BoughtJson(const std::array<int64_t, 6>& Bought) {
  std::string json = "[";
  // All six groups are always written, zeros included, for example [120, 0, 0, 40, 0, 0].
  for (size_t i = 0; i < Bought.size(); ++i) json += (i ? ", " : "") + std::to_string(Bought[i]);
  return json + "]";
}

}  // namespace

double UnfiredSpentShare(const std::vector<TSimAmmoTally>& Ammo) {
  // Sums Spent over every kind and, separately, over the kinds with no shots. For example, $300 on
  // a fired kind and $100 on an unfired one give 100 / 400 = 0.25.
  int64_t spent = 0, unfired = 0;
  for (const TSimAmmoTally& ammo : Ammo) {
    spent += ammo.Spent;
    if (ammo.Shots == 0) unfired += ammo.Spent;
  }
  return spent > 0 ? double(unfired) / double(spent) : 0;
}

// One pass adds up the games. The timings become a rate and a median only after the loop, since
// both need every game.
TSimSummary Summarize(const std::vector<TSimGameResult>& Games) {
  TSimSummary summary;
  double seconds = 0;
  std::vector<double> plans;
  for (const TSimGameResult& game : Games) {
    ++summary.Games;
    // A negative Winner means no winner, so the comparison adds 1 or 0.
    summary.Winners += game.Winner >= 0;
    summary.Ticks += game.Ticks;
    summary.LongestGame = std::max(summary.LongestGame, game.Ticks);
    summary.Craters += game.Craters;
    summary.CellsLowered += game.CellsLowered;
    seconds += game.Seconds;
    plans.insert(plans.end(), game.PlanMicroseconds.begin(), game.PlanMicroseconds.end());
    // The first game whose AmmoNames is not empty fixes the names and the length of the tally
    // list. Later games are added index by index, and their entries past that length are dropped.
    if (summary.AmmoNames.empty()) {
      summary.AmmoNames = game.AmmoNames;
      summary.Ammo.resize(game.AmmoNames.size());
    }
    for (size_t i = 0; i < game.Ammo.size() && i < summary.Ammo.size(); ++i) {
      summary.Ammo[i].Shots += game.Ammo[i].Shots;
      summary.Ammo[i].Hits += game.Ammo[i].Hits;
      summary.Ammo[i].SelfHits += game.Ammo[i].SelfHits;
      summary.Ammo[i].Spent += game.Ammo[i].Spent;
    }
    summary.Levels += game.Levels;
    for (const TSimTankResult& tank : game.Tanks) {
      const int32_t level = LevelIndex(tank.Controller);
      summary.Shots[level] += tank.Shots;
      summary.Hits[level] += tank.Hits;
      // Players counts player-levels, not tanks: each tank adds the game's level count, so 4 tanks
      // in a 3-level game add 12 in total across their levels. The report divides Bought by it to
      // get a per-level mean.
      summary.Players[level] += game.Levels;
      for (size_t i = 0; i < tank.Bought.size(); ++i) summary.Bought[level][i] += tank.Bought[i];
    }
  }
  // 0 when no playing time was recorded.
  summary.TicksPerSecond = seconds > 0 ? double(summary.Ticks) / seconds : 0;
  if (!plans.empty()) {
    // nth_element leaves at middle the value a full sort would put there, in linear time on
    // average. For an even count this is the upper of the two middle values, for example 3 for {1,
    // 2, 3, 4}.
    const auto middle = plans.begin() + std::ptrdiff_t(plans.size() / 2);
    std::nth_element(plans.begin(), middle, plans.end());
    summary.PlanMicrosecondsMedian = *middle;
  }
  return summary;
}

std::string GameJsonLine(const TSimGameResult& Game) {
  // Built by hand in the field order the header documents. A negative Winner, like a negative
  // DestroyedBy below, is written as null.
  std::string line = "{\"game\": " + std::to_string(Game.Game) + ", \"seed\": " + std::to_string(Game.Seed) +
                     ", \"ticks\": " + std::to_string(Game.Ticks) + ", \"turns\": " + std::to_string(Game.Turns) +
                     ", \"winner\": " + (Game.Winner >= 0 ? std::to_string(Game.Winner) : "null") +
                     ", \"timeout\": " + (Game.Timeout ? "true" : "false") +
                     ", \"craters\": " + std::to_string(Game.Craters) +
                     ", \"cells_lowered\": " + std::to_string(Game.CellsLowered) + ", \"tanks\": [";
  for (size_t i = 0; i < Game.Tanks.size(); ++i) {
    const TSimTankResult& tank = Game.Tanks[i];
    // The ai field comes from the controller through LevelIndex, so it is always one of the three
    // level names.
    line += (i ? ", " : "") + std::string("{\"ai\": \"") + kLevelNames[LevelIndex(tank.Controller)] +
            "\", \"health\": " + std::to_string(tank.Health) + ", \"score\": " + std::to_string(tank.Score) +
            ", \"kills\": " + std::to_string(tank.Kills) + ", \"shots\": " + std::to_string(tank.Shots) +
            ", \"hits\": " + std::to_string(tank.Hits) + ", \"destroyed_by\": " +
            (tank.DestroyedBy >= 0 ? std::to_string(tank.DestroyedBy) : "null") +
            ", \"money\": " + std::to_string(tank.Money) + ", \"bought\": " + BoughtJson(tank.Bought) + "}";
  }
  return line + "], \"ammo\": " + AmmoJson(Game.AmmoNames, Game.Ammo) +
         ", \"spent\": " + SpentJson(Game.AmmoNames, Game.Ammo) + "}";
}

std::string SummaryJsonLine(const TSimSummary& Summary) {
  std::string line = "{\"summary\": {\"games\": " + std::to_string(Summary.Games) +
                     ", \"winners\": " + std::to_string(Summary.Winners) +
                     ", \"ticks\": " + std::to_string(Summary.Ticks) +
                     ", \"longest_game\": " + std::to_string(Summary.LongestGame) +
                     ", \"craters\": " + std::to_string(Summary.Craters) +
                     ", \"cells_lowered\": " + std::to_string(Summary.CellsLowered) +
                     ", \"ticks_per_second\": " + Number(Summary.TicksPerSecond, 0) +
                     ", \"plan_us_median\": " + Number(Summary.PlanMicrosecondsMedian, 2) + ", \"hit_rate\": {";
  bool first = true;
  for (int32_t level = 0; level < 3; ++level) {
    // Levels whose tanks never fired are left out of hit_rate rather than shown as 0.
    if (Summary.Shots[level] == 0) continue;
    line += (first ? "\"" : ", \"") + std::string(kLevelNames[level]) +
            "\": " + Number(Rate(Summary.Hits[level], Summary.Shots[level]), 4);
    first = false;
  }
  line += "}, \"bought_per_level\": {";
  first = true;
  for (int32_t level = 0; level < 3; ++level) {
    // Skipping levels with no player-levels avoids dividing by zero. The integer division
    // truncates, so $1000 over 3 player-levels shows as 333.
    if (Summary.Players[level] == 0) continue;
    std::array<int64_t, 6> mean{};
    for (size_t i = 0; i < mean.size(); ++i) mean[i] = Summary.Bought[level][i] / Summary.Players[level];
    line += (first ? "\"" : ", \"") + std::string(kLevelNames[level]) + "\": " + BoughtJson(mean);
    first = false;
  }
  return line + "}, \"ammo\": " + AmmoJson(Summary.AmmoNames, Summary.Ammo) +
         ", \"spent\": " + SpentJson(Summary.AmmoNames, Summary.Ammo) +
         ", \"unfired_spent_share\": " + Number(UnfiredSpentShare(Summary.Ammo), 4) + "}}";
}

std::string SummaryText(const TSimSummary& Summary) {
  std::string text = std::to_string(Summary.Games) + " games, " + std::to_string(Summary.Winners) +
                     " with a winner; longest " + std::to_string(Summary.LongestGame) + " ticks\n" +
                     std::to_string(Summary.Craters) + " craters, " + std::to_string(Summary.CellsLowered) +
                     " terrain cells lowered\n" +
                     Number(Summary.TicksPerSecond, 0) + " ticks per second; planning a turn takes " +
                     Number(Summary.PlanMicrosecondsMedian, 1) + " us (median)\n";
  // Only levels that fired get a hit-rate line, printed as a percentage with one decimal.
  for (int32_t level = 0; level < 3; ++level)
    if (Summary.Shots[level] > 0)
      text += std::string(kLevelNames[level]) + ": " + std::to_string(Summary.Hits[level]) + " hits of " +
              std::to_string(Summary.Shots[level]) + " shots (" +
              Number(100 * Rate(Summary.Hits[level], Summary.Shots[level]), 1) + " %)\n";
  for (int32_t level = 0; level < 3; ++level) {
    if (Summary.Players[level] == 0) continue;
    text += std::string(kLevelNames[level]) + " players buy per level:";
    // Labels for the six Bought entries, in the order BoughtJson writes them.
    const char* groups[] = {"standard", "general", "weak target", "kill", "dominant", "weak self"};
    for (size_t i = 0; i < 6; ++i)
      text += std::string(i ? ", " : " ") + groups[i] + " $" + std::to_string(Summary.Bought[level][i] / Summary.Players[level]);
    text += "\n";
  }
  // Unlike the JSON, this lists every kind, fired or not, with its global index.
  for (size_t i = 0; i < Summary.AmmoNames.size() && i < Summary.Ammo.size(); ++i) {
    const TSimAmmoTally& ammo = Summary.Ammo[i];
    text += "  " + std::to_string(i) + " " + Summary.AmmoNames[i] + ": " + std::to_string(ammo.Hits) + " hits of " +
            std::to_string(ammo.Shots) + " shots, " + std::to_string(ammo.SelfHits) + " on the shooter; $" +
            std::to_string(ammo.Spent) + " bought\n";
  }
  text += Number(100 * UnfiredSpentShare(Summary.Ammo), 1) + " % of the money went to kinds never fired\n";
  return text;
}
