// Merging the update databases into the main resource database.
#include "engine/app/update_databases.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "basics/file_stream.h"
#include "basics/text.h"
#include "engine/resources/resource_manager.h"

namespace {

constexpr int32_t kMergeNewer = 1;

// The folder's files named "*.rdb" (any letter case), in name order.
std::vector<std::filesystem::path> UpdateFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // Iteration stops quietly at the first error, so a folder that cannot be opened gives no files.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // extension() keeps its dot; the regular-file test skips directories whose names end that way.
    if (SameText(path.extension().string(), ".rdb") && it->is_regular_file(error)) files.push_back(path);
  }
  // Sorting the paths gives a fixed merge order, so a later file's newer entries win over an
  // earlier one's.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int MergeUpdateDatabases(TResourceManager& database, const std::string& folder) {
  int taken = 0;
  // Each file is opened, checked and merged on its own, so a bad update only skips itself.
  for (const std::filesystem::path& file : UpdateFiles(folder)) {
    int32_t merged = 0;
    try {
      TFileDStream stream(file.string(), kOpenRead, kDefaultAccess);
      TResourceManager update(&stream);
      if (!update.LoadProblem().empty()) {
        std::cerr << "The update database " << file.string() << " cannot be read: " << update.LoadProblem() << '\n';
        continue;
      }
      // An entry that cannot be read is left out of the merge.
      update.OnUnreadable = [&update, &file](int32_t index) {
        std::cerr << "The resource \"" << update.Entry(index).Name << "\" of the update database " << file.string()
                  << " cannot be read\n";
      };
      // merged stays 0 when an exception is thrown, so nothing is counted or saved for that file.
      merged = database.MergeFrom(update, kMergeNewer);
    } catch (const EInOutError& error) {
      std::cerr << "The update database " << file.string() << " cannot be read: " << error.what() << '\n';
      continue;
    }
    taken += merged;
    // The database is saved after every update that brought entries, so each is written before the
    // next file is read; an update that took nothing is not saved.
    if (merged > 0 && database.Save() != 0)
      std::cerr << "The resource database cannot be saved with the update " << file.string() << '\n';
  }
  return taken;
}
