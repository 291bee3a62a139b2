// The data-set build: every source of the data folder turned into the files
// of an installation folder, through the engine's own writers.
#pragma once

#include <filesystem>

struct TBuildOptions {
  std::filesystem::path DataFolder = "data";
  std::filesystem::path OutputFolder = "build/data";
  std::filesystem::path PreviewFolder;  // empty: no previews
};

struct TBuildReport {
  int32_t Written = 0, Unchanged = 0, Removed = 0;
  int32_t Levels = 0, Campaigns = 0, Resources = 0;
};

// Throws EBuildError (or EJsonField) on the first bad source.
TBuildReport RunDataBuild(const TBuildOptions& Options);
