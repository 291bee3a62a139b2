// The textures of the data set, made from the "textures" list of their
// source: each entry names a generator, its size, seed, pixel format and the
// generator's own parameters; an entry may add a UV table of frames on a grid.
#pragma once

#include <functional>
#include <string>

class TResourceSet;
class TSourceObject;
struct TPixelImage;

// Called with each generated picture when previews are asked for.
using TPreviewSink = std::function<void(const std::string& Name, const TPixelImage& Image)>;

void BuildTextures(const TSourceObject& Source, TResourceSet& Resources, const TPreviewSink& Preview);

// A pixel format by its name ("A8R8G8B8", "R5G6B5", ...); 0 when unknown.
int32_t PixelFormatByName(const std::string& Name);
