// Bitmap fonts of the data set, rasterised with FreeType from the "fonts"
// list of their source. Each entry NAME becomes three resources: the glyph
// texture NAME + "Tex" (white glyphs whose alpha is their coverage, with an
// optional dark outline), the font NAME (one UV rectangle per glyph: its
// advance wide and the font's line high, so glyphs set side by side) and
// the character map NAME + "Map" (Latin-1 code -> glyph index). A glyph
// rectangle times the texture's size is its size in pixels.
#pragma once

#include <functional>
#include <string>

class TResourceSet;
class TSourceObject;
struct TPixelImage;

void BuildFonts(const TSourceObject& Source, TResourceSet& Resources,
                const std::function<void(const std::string&, const TPixelImage&)>& Preview);
