// The levels of the data set, one per source in the levels folder: the
// island is generated from the source's parameters into the terrain file,
// tank places are found on it, and the level scene (the common level items of
// the style source with the atmosphere's sky, lights and renderer settings,
// the tank places and the level's own items) and the level description are
// written beside it. Campaigns then list levels by identifier.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level_files.h"

class TJsonValue;
class TOutputFolder;
class TSourceObject;
class TWorld;
struct TPixelImage;

using TLevelPreviewSink = std::function<void(const std::string& Name, const TPixelImage& Image)>;

// StartScene gives every level its tick length and gravity.
std::vector<TLevelDescription> BuildLevels(const std::filesystem::path& Folder, const TSourceObject& Styles,
                                           const TJsonValue& StartScene, TWorld& World, TOutputFolder& Out,
                                           const TLevelPreviewSink& Preview);

// Writes "campaigns.dat" with the game's campaign writer; every map must name
// a level. Returns the number of campaigns.
int32_t BuildCampaigns(const TSourceObject& Source, const std::vector<TLevelDescription>& Levels, TOutputFolder& Out);
