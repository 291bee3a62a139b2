// Names of the island shapes, as level sources spell them.
#include <array>
#include <utility>

#include "islands/island_parameters.h"

// Compares Name exactly, case included, with each of the twelve spellings in turn; on a match it
// writes the shape and returns true.
bool IslandShapeFromName(std::string_view Name, TIslandShape& Shape) {
  static constexpr std::array<std::pair<std::string_view, TIslandShape>, 12> kNames{{
      {"SmallIsland", TIslandShape::SmallIsland},
      {"LargeIsland", TIslandShape::LargeIsland},
      {"Valley", TIslandShape::Valley},
      {"Ridge", TIslandShape::Ridge},
      {"Archipelago", TIslandShape::Archipelago},
      {"TwinPeaks", TIslandShape::TwinPeaks},
      {"Volcano", TIslandShape::Volcano},
      {"Mesa", TIslandShape::Mesa},
      {"Dunes", TIslandShape::Dunes},
      {"Terraces", TIslandShape::Terraces},
      {"Fjord", TIslandShape::Fjord},
      {"Bay", TIslandShape::Bay},
  }};
  for (const auto& [name, shape] : kNames)
    if (name == Name) {
      Shape = shape;
      return true;
    }
  // An unknown or empty name returns false and leaves Shape unchanged, so the caller's default
  // shape stays.
  return false;
}
