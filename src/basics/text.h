// Text helpers shared by the GUI and the game: splitting at a separator,
// trimming, names, template filling, hexadecimal parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "basics/lists.h"

// True when the texts are equal ignoring the letter case of A-Z.
bool SameText(std::string_view a, std::string_view b);

// The text without leading and trailing spaces (code 32 only; tabs stay).
std::string TrimSpaces(std::string_view text);

// Splits text at every separator into pieces (empty pieces only with keepEmpty);
// returns the number of pieces.
int32_t SplitString(std::string_view text, std::string_view separator, TStringArray& pieces,
                    bool keepEmpty);

// A name as screens show it: without control characters, at most length characters.
std::string CleanName(std::string_view text, size_t length);

// The hexadecimal number the text spells (no prefix, up to 32 bits), or fallback.
int32_t HexToIntDef(std::string_view text, int32_t fallback);

// The bytes as a string; empty for a null pointer or a length below 1.
std::string BufferToString(const void* bytes, int32_t length);

// Every "." and "," replaced by the locale's decimal separator.
std::string NormalizeDecimal(std::string_view text);

// Copies the template, replacing each "%...%" placeholder by an argument:
// "%A<n>%" selects argument n (1-based), "%%" takes the next one in turn.
// Only a non-empty argument is inserted, and only then does the turn advance.
std::string FillTemplate(std::string_view pattern, const TStringArray& arguments);
