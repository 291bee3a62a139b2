// A picture of a level's island as the game's camera sees it from the front
// and above: one terrain column per pixel, drawn from the back rows forward,
// with the sea at the water line and the tank places marked.
#pragma once

#include <vector>

#include "engine/pixels/pixel_image.h"
#include "math/vector.h"

class THCNMap;

// Map's visible (lit) colours; Scale pixels per cell.
TPixelImage IslandPreview(const THCNMap& Map, const std::vector<TVector3>& Places, int32_t Scale);
