// Parsing rcsim's command line.
#include "sim_options.h"

#include <charconv>
#include <string_view>

const char* const kSimUsage =
    "usage: rcsim [--terrain FILE.map | --island SEED [--shape NAME]] [--players N] [--ai easy|medium|hard|mix]\n"
    "             [--games G] [--levels L] [--seed S] [--max-ticks T] [--gravity G] [--data DIR] [--json]\n"
    "Plays whole games of computer tanks without a window and reports how they went: the game's\n"
    "templates come from DIR/templates, gravity and tick length from DIR/scene.json. A game has L\n"
    "levels (1 by default); before each the players buy ammunition with their money, as in the saver.\n";

namespace {

// Parses all of Text as a TNumber with std::from_chars and accepts it only if nothing is left over
// and it lies in Low..High. Value is written only on success. For example, "12x" stops at the x
// and fails, "9" for --players fails the 2..8 range, and an empty string fails outright.
template <typename TNumber>
bool ParseNumber(const std::string& Text, TNumber Low, TNumber High, TNumber& Value) {
  TNumber parsed{};
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), parsed);
  if (error != std::errc() || end != Text.data() + Text.size() || parsed < Low || parsed > High) return false;
  Value = parsed;
  return true;
}

bool ParseAI(std::string_view Text, TSimAI& AI) {
  // The match is exact and case-sensitive. On an unknown name, AI keeps its previous value and
  // false is returned.
  if (Text == "easy")
    AI = TSimAI::Easy;
  else if (Text == "medium")
    AI = TSimAI::Medium;
  else if (Text == "hard")
    AI = TSimAI::Hard;
  else if (Text == "mix")
    AI = TSimAI::Mix;
  else
    return false;
  return true;
}

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& Arguments, TSimOptions& Options, std::string& Error) {
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& name = Arguments[i];
    // --json and --help are the only flags. Every other argument consumes the next one as its
    // value.
    if (name == "--json") {
      Options.Json = true;
      continue;
    }
    if (name == "--help" || name == "-h") {
      Options.Help = true;
      continue;
    }
    // This handles an option at the end with nothing after it. A name starting with "--" is
    // reported as missing a value, and anything else as unknown. So a trailing "--games" gives
    // "--games needs a value" and a trailing "-x" gives "unknown argument -x".
    if (i + 1 >= Arguments.size()) {
      Error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
      return false;
    }
    // Each option only stores its value, so a repeated option keeps the last one given.
    const std::string& value = Arguments[++i];
    bool good = true;
    // Gravity's range starts at 0.01, so the default 0, meaning the start scene's gravity, is kept
    // only by leaving --gravity out.
    if (name == "--terrain")
      Options.TerrainFile = value;
    else if (name == "--island")
      good = ParseNumber<uint32_t>(value, 0, UINT32_MAX, Options.IslandSeed);
    else if (name == "--shape")
      Options.IslandShape = value;
    else if (name == "--players")
      good = ParseNumber<int32_t>(value, 2, 8, Options.Players);
    else if (name == "--ai")
      good = ParseAI(value, Options.AI);
    else if (name == "--games")
      good = ParseNumber<int32_t>(value, 1, 1000000, Options.Games);
    else if (name == "--levels")
      good = ParseNumber<int32_t>(value, 1, 100, Options.Levels);
    else if (name == "--seed")
      good = ParseNumber<uint32_t>(value, 0, UINT32_MAX, Options.Seed);
    else if (name == "--max-ticks")
      good = ParseNumber<int32_t>(value, 1, 100000000, Options.MaxTicks);
    else if (name == "--gravity")
      good = ParseNumber<float>(value, 0.01f, 1000.0f, Options.Gravity);
    else if (name == "--data")
      Options.DataFolder = value;
    else {
      Error = "unknown argument " + name;
      return false;
    }
    if (!good) {
      Error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  return true;
}
