// databuild: turns the data sources into the program's installation folder.
//   databuild [--data DIR] [--out DIR] [--preview DIR]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "data_build.h"

namespace {

// Printed for "--help" and for any argument the loop below does not accept.
const char kUsage[] =
    "usage: databuild [--data DIR] [--out DIR] [--preview DIR]\n"
    "  --data DIR     the data sources (default: data)\n"
    "  --out DIR      the installation folder to fill (default: build/data)\n"
    "  --preview DIR  also write PNG pictures of every texture and level there\n";

}  // namespace

// Each option takes the next argument as its value, and a repeated option keeps its last value. An
// option given last with no value, an unknown argument, or "--help" prints the usage. "--help"
// prints it to standard output and exits with 0; anything else prints it to standard error and
// exits with 2.
int main(int argc, char** argv) {
  TBuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--data" && hasValue) {
      options.DataFolder = argv[++i];
    } else if (argument == "--out" && hasValue) {
      options.OutputFolder = argv[++i];
    } else if (argument == "--preview" && hasValue) {
      options.PreviewFolder = argv[++i];
    } else {
      std::fputs(kUsage, argument == "--help" ? stdout : stderr);
      return argument == "--help" ? 0 : 2;
    }
  }
  // The time covers the whole build, and is printed only when it succeeds.
  const auto start = std::chrono::steady_clock::now();
  try {
    const TBuildReport report = RunDataBuild(options);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("databuild: %d resources, %d levels, %d campaigns; %d files written, %d unchanged, %d removed in %lld ms\n",
                report.Resources, report.Levels, report.Campaigns, report.Written, report.Unchanged, report.Removed,
                static_cast<long long>(elapsed.count()));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "databuild: %s\n", error.what());
    return 1;
  }
}
