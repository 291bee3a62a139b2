// Level file reader: parses the input as one of up to 20 level files; a level
// read from it keeps its identifier within 12 characters and its scene and
// terrain inside the level folder, and a refused one says why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/levels/levels.h"

namespace {

// "levels/" + a plain name + the extension.
bool InLevelFolder(const std::string& file, std::string_view extension) {
  const std::string_view folder = "levels/";
  if (file.size() <= folder.size() + extension.size() || file.compare(0, folder.size(), folder) != 0 ||
      file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  return PlainFileName(std::string_view(file).substr(folder.size(), file.size() - folder.size() - extension.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLevel level;
  std::string problem;
  const int32_t number =
      ParseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), "levels", 20, level, problem);
  if (number < 0 || number > 20 || (number == 0) == problem.empty()) std::abort();
  if (number > 0 && (level.Id.size() > kLevelIdLength || !InLevelFolder(level.SceneFile, ".vsd") ||
                     !InLevelFolder(level.TerrainFile, ".map")))
    std::abort();
  return 0;
}
