// Reading a frame-rate limit.
#include "engine/app/run_options.h"

#include <charconv>

int32_t ParseFrameRate(const std::string& text) {
  // Zero, meaning no limit, is taken before the range check, which starts at 1.
  if (text == "0") return 0;
  int32_t rate = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, rate);
  // Trailing characters such as "60x", or a number too large for the type, make the text invalid.
  const bool whole = error == std::errc() && stop == end && !text.empty();
  return whole && rate >= 1 && rate <= kMaxFrameRate ? rate : -1;
}
