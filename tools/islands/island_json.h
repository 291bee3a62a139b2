// Island parameters in the readable form of the level sources:
//   "island": {"shape": "Archipelago", "seed": 7, "height": 60, "length": 0.8,
//              "breadth": 0.8, "roughness": 0.25, "coast": 0.5, "terraces": 0,
//              "terraceSharpness": 4, "features": 0, "palette": "Tropical"}
// and palettes, each an object of colours ("0xAARRGGBB") and heights:
//   {"seabed", "sand", "grass", "meadow", "rock", "snow", "beachTop",
//    "meadowHeight", "rockHeight", "snowHeight", "rockSlope", "strata", "variation"}
// Members left out keep the defaults of island_parameters.h. A member of the
// wrong kind raises EJsonField naming its path.
#pragma once

#include <string>

#include "islands/island_parameters.h"

class TJsonValue;

TIslandPalette IslandPaletteFromJson(const TJsonValue& Palette, const std::string& Path);
// "palette" names a member of Palettes (an object of palettes by name).
TIslandParameters IslandParametersFromJson(const TJsonValue& Island, const std::string& Path, const TJsonValue& Palettes,
                                           const std::string& PalettesPath);
