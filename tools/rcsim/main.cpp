// rcsim, the headless game runner: plays games of computer tanks on an
// island or a level's terrain and reports how they went.
#include <cstdio>
#include <string>
#include <vector>

#include "sim_game.h"
#include "sim_options.h"
#include "sim_report.h"

int main(int argc, char** argv) {
  TSimOptions options;
  // The build-time data folder is set before ParseSimOptions runs, which receives the options by
  // reference.
  options.DataFolder = RC_DATA_DIR;
  std::string error;
  // Exit codes: 2 for bad arguments, with the usage text after the message; 1 when preparing or
  // playing fails; 0 otherwise.
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "rcsim: %s\n%s", error.c_str(), kSimUsage);
    return 2;
  }
  if (options.Help) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }
  TSimRunner runner;
  if (!runner.Prepare(options, error)) {
    std::fprintf(stderr, "rcsim: %s\n", error.c_str());
    return 1;
  }
  std::vector<TSimGameResult> games;
  // Games are played one after another by index. In JSON mode each game's line is printed as soon
  // as it ends, and the summary comes last. A failing game ends the run before anything is
  // summarized.
  for (int32_t game = 0; game < options.Games; ++game) {
    TSimGameResult result;
    if (!runner.Play(game, result, error)) {
      std::fprintf(stderr, "rcsim: %s\n", error.c_str());
      return 1;
    }
    if (options.Json) std::printf("%s\n", GameJsonLine(result).c_str());
    games.push_back(std::move(result));
  }
  const TSimSummary summary = Summarize(games);
  std::fputs(options.Json ? (SummaryJsonLine(summary) + "\n").c_str() : SummaryText(summary).c_str(), stdout);
  return 0;
}
