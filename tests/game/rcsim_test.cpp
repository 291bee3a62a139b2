/*
 * Runs whole headless games through the simulation layer and checks that a seeded game repeats
 * exactly, that shop money balances, and that the JSON report lines carry consistent totals. The
 * fixture builds one arena and reads the sim data for three mixed-AI players with a 4000-tick cap.
 * Snapshot flattens the world after a tick into one float vector, so two runs can be compared with
 * a single equality. The report tests parse the output of GameJsonLine and SummaryJsonLine back
 * with ParseJson and cross-check tanks, ammunition tallies and the summary against each other.
 */
#include <gtest/gtest.h>

#include "basics/json.h"
#include "engine/world/world.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "sim_game.h"
#include "sim_report.h"

namespace {

class HeadlessGames : public ::testing::Test {
 protected:
  // A failed arena build or data read is reported with its error text, but it does not stop
  // construction, so the test body still runs.
  HeadlessGames() {
    Options.Players = 3;
    Options.AI = TSimAI::Mix;
    Options.MaxTicks = 4000;
    Options.DataFolder = RC_DATA_DIR;
    std::string error;
    EXPECT_TRUE(BuildArena(Options, Arena, error)) << error;
    EXPECT_TRUE(ReadSimData(Options, Data, error)) << error;
  }

  TSimOptions Options;
  TSimArena Arena;
  TSimData Data;
};

// What a tick of a game leaves behind, for comparing two runs.
std::vector<float> Snapshot(const TGameWorld& World) {
  // Counters become floats so everything fits one vector, in a fixed order: three world values,
  // six per tank and three per shell. A different number of tanks or shells therefore also makes
  // two snapshots unequal.
  std::vector<float> state{float(World.TickCount), World.Wind, float(World.CurrentIndex)};
  for (const TTank* tank : World.Tanks)
    state.insert(state.end(), {tank->Position.X, tank->Position.Y, float(tank->Health), float(tank->Power),
                               tank->BarrelAngle, float(tank->Score)});
  for (int32_t i = 0; i < World.Shells->ChildCount(); ++i) {
    const TVector3& p = World.Shells->Child(i)->Position;
    state.insert(state.end(), {p.X, p.Y, p.Z});
  }
  return state;
}

TEST_F(HeadlessGames, ASeededGameIsTheSameTickForTick) {
  std::string error;
  // Both games use seed 3 and the same options, arena and data, so every tick must match.
  TSimGame first(Options, Arena, Data, 3), second(Options, Arena, Data, 3);
  ASSERT_TRUE(first.Start(error)) << error;
  ASSERT_TRUE(second.Start(error)) << error;
  bool going = true;
  int32_t shells = 0;
  while (going) {
    going = first.Step();
    // Both games must also end on the same step.
    EXPECT_EQ(second.Step(), going);
    ASSERT_EQ(Snapshot(first.World()), Snapshot(second.World())) << "tick " << first.World().TickCount;
    // Summing the live shells over every tick shows that the game really fired, so the equality
    // above is not met by an idle game.
    shells += first.World().Shells->ChildCount();
  }
  EXPECT_GT(shells, 0);

  // Another seed plays another game.
  TSimGame other(Options, Arena, Data, 4);
  ASSERT_TRUE(other.Start(error)) << error;
  // The loop body is empty because the condition both counts and steps; at most 400 ticks of the
  // seed-4 game are played.
  for (int32_t tick = 0; tick < 400 && other.Step(); ++tick) {
  }
  const TSimGameResult a = first.Finish(), b = other.Finish();
  // Only the reported seeds are compared here, not the course of the games.
  EXPECT_NE(a.Seed, b.Seed);
}

TEST_F(HeadlessGames, PlayersShopBeforeEachLevelWithTheMoneyTheyScored) {
  Options.Levels = 3;
  // Three levels get a larger tick budget than the fixture's 4000.
  Options.MaxTicks = 20000;
  TSimRunner runner;
  std::string error;
  ASSERT_TRUE(runner.Prepare(Options, error)) << error;
  TSimGameResult game;
  ASSERT_TRUE(runner.Play(0, game, error)) << error;
  // A timed-out game could stop before all three levels, so the level count below relies on this.
  ASSERT_FALSE(game.Timeout);
  EXPECT_EQ(game.Levels, 3);
  ASSERT_EQ(game.Tanks.size(), 3u);
  for (const TSimTankResult& tank : game.Tanks) {
    int64_t spent = 0;
    for (int64_t price : tank.Bought) spent += price;
    EXPECT_GT(spent, 0) << "every player shops";
    // Money only comes from points and only goes to the shop.
    EXPECT_EQ(tank.Money, 5000 + tank.Score - spent);
    EXPECT_GE(tank.Money, 0);
  }
  // What the players paid, by shop group, is what each kind cost them.
  int64_t byGroup = 0, byKind = 0;
  // Purchases are summed from the tanks and from the per-ammunition tallies separately, and the
  // two totals must agree.
  for (const TSimTankResult& tank : game.Tanks)
    for (int64_t price : tank.Bought) byGroup += price;
  for (const TSimAmmoTally& ammo : game.Ammo) byKind += ammo.Spent;
  EXPECT_EQ(byKind, byGroup);
  const std::string line = GameJsonLine(game);
  TJsonValue value;
  ASSERT_TRUE(ParseJson(line, value, error)) << error;
  const TJsonValue* spent = value.Find("spent");
  ASSERT_TRUE(spent && spent->IsObject());
  double spentSum = 0;
  // The "spent" object maps ammunition names to amounts, and its sum must equal the tally total.
  for (const auto& [name, price] : spent->Members()) spentSum += price.Number();
  EXPECT_EQ(spentSum, double(byKind));
  const TJsonValue& first = value.Find("tanks")->Elements()[0];
  ASSERT_TRUE(first.Find("money") && first.Find("money")->IsNumber());
  ASSERT_TRUE(first.Find("bought") && first.Find("bought")->IsArray());
  // In this three-level game, the first tank's "bought" array holds exactly six entries.
  EXPECT_EQ(first.Find("bought")->Elements().size(), 6u);
}

TEST_F(HeadlessGames, EachGameIsOneJsonLineAndTheSummaryAnother) {
  Options.Players = 2;
  TSimRunner runner;
  std::string error;
  ASSERT_TRUE(runner.Prepare(Options, error)) << error;
  TSimGameResult game;
  ASSERT_TRUE(runner.Play(0, game, error)) << error;

  const std::string line = GameJsonLine(game);
  // The whole game fits in one line, with no newline inside it.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  TJsonValue value;
  ASSERT_TRUE(ParseJson(line, value, error)) << error;
  for (const char* name : {"game", "seed", "ticks", "turns", "craters", "cells_lowered"}) {
    ASSERT_NE(value.Find(name), nullptr) << name;
    EXPECT_TRUE(value.Find(name)->IsNumber()) << name;
  }
  // Game index 0 is reported with seed 1.
  EXPECT_EQ(value.Find("seed")->Number(), 1);
  EXPECT_LE(value.Find("ticks")->Number(), Options.MaxTicks);
  ASSERT_NE(value.Find("timeout"), nullptr);
  EXPECT_TRUE(value.Find("timeout")->IsBoolean());
  const TJsonValue* winner = value.Find("winner");
  ASSERT_NE(winner, nullptr);
  EXPECT_TRUE(winner->IsNull() || (winner->IsNumber() && winner->Number() >= 0 && winner->Number() < 2));
  // The winner is null exactly when the game timed out.
  EXPECT_EQ(winner->IsNull(), value.Find("timeout")->Boolean());
  const TJsonValue* tanks = value.Find("tanks");
  ASSERT_TRUE(tanks && tanks->IsArray());
  ASSERT_EQ(tanks->Elements().size(), 2u);
  for (const TJsonValue& tank : tanks->Elements()) {
    ASSERT_TRUE(tank.Find("ai") && tank.Find("ai")->IsString());
    EXPECT_TRUE(tank.Find("ai")->String() == "easy" || tank.Find("ai")->String() == "medium" ||
                tank.Find("ai")->String() == "hard");
    for (const char* name : {"health", "score", "kills", "shots", "hits"}) {
      ASSERT_NE(tank.Find(name), nullptr) << name;
      EXPECT_TRUE(tank.Find(name)->IsNumber()) << name;
    }
    EXPECT_LE(tank.Find("hits")->Number(), tank.Find("shots")->Number());
    // Only a destroyed tank names the tank that destroyed it.
    const TJsonValue* by = tank.Find("destroyed_by");
    ASSERT_NE(by, nullptr);
    EXPECT_TRUE(by->IsNull() || (by->IsNumber() && by->Number() >= 0 && by->Number() < 2));
    // A tank still above zero health must have a null destroyed_by; a dead tank may name a tank or
    // hold null.
    if (tank.Find("health")->Number() > 0) EXPECT_TRUE(by->IsNull());
  }
  // Every projectile counts for the ammunition it was, by name.
  double tankShots = 0, tankHits = 0, ammoShots = 0, ammoHits = 0;
  for (const TJsonValue& tank : tanks->Elements()) {
    tankShots += tank.Find("shots")->Number();
    tankHits += tank.Find("hits")->Number();
  }
  const TJsonValue* ammo = value.Find("ammo");
  ASSERT_TRUE(ammo && ammo->IsObject());
  for (const auto& [name, tally] : ammo->Members()) {
    ASSERT_TRUE(tally.Find("shots") && tally.Find("hits")) << name;
    // Every listed ammunition has at least one shot, so only kinds that were fired appear.
    EXPECT_GT(tally.Find("shots")->Number(), 0) << name;
    EXPECT_LE(tally.Find("hits")->Number(), tally.Find("shots")->Number()) << name;
    ASSERT_TRUE(tally.Find("self_hits")) << name;
    EXPECT_LE(tally.Find("self_hits")->Number(), tally.Find("shots")->Number()) << name;
    ammoShots += tally.Find("shots")->Number();
    ammoHits += tally.Find("hits")->Number();
  }
  // Per-ammunition totals must equal per-tank totals for both shots and hits.
  EXPECT_EQ(ammoShots, tankShots);
  EXPECT_EQ(ammoHits, tankHits);
  // The ammo object is serialized here so it can be compared text for text with the summary's.
  const std::string ammoLine = WriteJson(*ammo);

  // The explosions of a played game dig into the island.
  EXPECT_GT(value.Find("craters")->Number(), 0);
  EXPECT_GT(value.Find("cells_lowered")->Number(), 0);
  const double craters = value.Find("craters")->Number();

  // With a single game in Summarize, the summary's totals must equal that game's own.
  ASSERT_TRUE(ParseJson(SummaryJsonLine(Summarize({game})), value, error)) << error;
  const TJsonValue* summary = value.Find("summary");
  ASSERT_TRUE(summary && summary->IsObject());
  for (const char* name : {"games", "ticks_per_second", "plan_us_median"}) {
    ASSERT_NE(summary->Find(name), nullptr) << name;
    EXPECT_TRUE(summary->Find(name)->IsNumber()) << name;
  }
  EXPECT_EQ(summary->Find("games")->Number(), 1);
  ASSERT_NE(summary->Find("craters"), nullptr);
  EXPECT_EQ(summary->Find("craters")->Number(), craters);
  EXPECT_GT(summary->Find("plan_us_median")->Number(), 0);
  ASSERT_NE(summary->Find("ammo"), nullptr);
  // Equal serialized text means the summary kept the names, order and counts of the one game's
  // ammo tallies.
  EXPECT_EQ(WriteJson(*summary->Find("ammo")), ammoLine);
}

}  // namespace
