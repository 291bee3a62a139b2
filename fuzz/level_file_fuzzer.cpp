// Level file reader: parses the input as one of up to 20 level files; a level
// read from it keeps its identifier within 12 characters.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/levels/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLevel level;
  const int32_t number =
      ParseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), "levels", 20, level);
  if (number < 0 || number > 20) std::abort();
  if (number > 0 && level.Id.size() > kLevelIdLength) std::abort();
  return 0;
}
