/*
 * Byte-wise string helpers. Letter case is folded only for A-Z, and the locale is used only for
 * the decimal separator in NormalizeDecimal.
 */
#include "basics/text.h"

#include <clocale>

bool SameText(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string TrimSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // Text that is empty or made only of spaces yields an empty string.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

int32_t SplitString(std::string_view text, std::string_view separator, TStringArray& pieces,
                    bool keepEmpty) {
  pieces.clear();
  auto take = [&](std::string_view piece) {
    if (!piece.empty() || keepEmpty) pieces.emplace_back(piece);
  };
  // Example: "a,,b" split at "," gives "a", "b" (2), or "a", "", "b" with keepEmpty. An empty
  // separator leaves the text as one piece.
  if (!separator.empty()) {
    for (size_t found; (found = text.find(separator)) != std::string_view::npos;) {
      take(text.substr(0, found));
      text.remove_prefix(found + separator.size());
    }
  }
  // The piece after the last separator is always offered, so "a," gives a trailing empty piece
  // with keepEmpty.
  take(text);
  return int32_t(pieces.size());
}

std::string CleanName(std::string_view text, size_t length) {
  std::string name;
  for (const char c : text) {
    if (name.size() == length) break;
    // Bytes from 0x80 up are kept, and length counts kept bytes.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
  }
  return name;
}

int32_t HexToIntDef(std::string_view text, int32_t fallback) {
  if (text.empty()) return fallback;
  uint64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return fallback;
    value = value * 16 + uint64_t(digit);
    // The check runs after each digit: "FFFFFFFF" gives -1, while nine digits such as "100000000"
    // give fallback.
    if (value > 0xFFFFFFFFu) return fallback;
  }
  return int32_t(uint32_t(value));
}

std::string BufferToString(const void* bytes, int32_t length) {
  if (!bytes || length < 1) return {};
  return std::string(static_cast<const char*>(bytes), size_t(length));
}

std::string NormalizeDecimal(std::string_view text) {
  // Read at each call, so it follows the current C locale.
  char decimal = std::localeconv()->decimal_point[0];
  std::string result(text);
  for (char& c : result)
    if (c == '.' || c == ',') c = decimal;
  return result;
}

std::string FillTemplate(std::string_view pattern, const TStringArray& arguments) {
  std::string result;
  size_t current = 1;  // 1-based argument number
  bool inside = false;
  // Example with arguments x, y, z: "%A2%-%%" gives "y-z". A2 selects y and moves the turn to 3,
  // and "%%" then takes z.
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Inside a placeholder, characters other than A and % are dropped, and a % that is never
    // closed drops the rest of the pattern.
    if (!inside) {
      if (c == '%')
        inside = true;
      else
        result += c;
    } else if (c == 'A') {
      size_t number = 0;
      // Digits stop once the number passes the argument count, so long digit runs cannot overflow.
      // A number out of range selects argument 1.
      while (i + 1 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
             number <= arguments.size())
        number = number * 10 + size_t(pattern[++i] - '0');
      current = number >= 1 && number <= arguments.size() ? number : 1;
    } else if (c == '%') {
      inside = false;
      if (current <= arguments.size() && !arguments[current - 1].empty()) {
        result += arguments[current - 1];
        // At the last argument the turn stays, so each further "%%" repeats it.
        if (current < arguments.size()) ++current;
      }
    }
  }
  return result;
}
