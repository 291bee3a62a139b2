// The dynamic arrays shared by the engine and the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;
using TIndArray = std::vector<int32_t>;  // also index permutations
using TSingleArray = std::vector<float>;
