// T2DFont, a bitmap font for 2D text: the glyph rectangles of a font resource
// and the character map of a character map resource, with a pixel scale; and
// the bounded look-ups every text measure and fill goes through.
#pragma once

#include <cstdint>
#include <string_view>

#include "math/uv_array.h"

class TResourceManager;

inline constexpr float kDefaultGlyphScale = 128.0f;

// The glyph of character C: Glyphs[CharMap[C]] when the character (unsigned)
// is inside the map and the map's entry inside the glyphs; null otherwise,
// and such a character has no width and draws nothing.
inline const TUVRect* FindGlyph(const TUVArray& Glyphs, const TCharMap& CharMap, char C) {
  const auto code = size_t(uint8_t(C));
  if (code >= CharMap.size()) return nullptr;
  const int32_t glyph = CharMap[code];
  return glyph >= 0 && size_t(glyph) < Glyphs.size() ? &Glyphs[size_t(glyph)] : nullptr;
}

// Sum of the glyph widths of Text, times XScale.
float GlyphsWidth(std::string_view Text, const TUVArray& Glyphs, const TCharMap& CharMap, float XScale);

// The rectangles of a UV map resource (a font's glyphs or an array of frames):
// no more than its header count nor than its payload holds. False, Out
// untouched, when Index names no such resource.
bool ReadUVMap(TResourceManager* Resources, int32_t Index, TUVArray& Out);
// The entries of a character map resource, bounded the same way.
bool ReadCharMap(TResourceManager* Resources, int32_t Index, TCharMap& Out);

class T2DFont {
 public:
  virtual ~T2DFont() = default;

  // The glyphs of FontResource (nothing when it is no font resource) and the
  // character map of CharMapResource when it is one.
  virtual void Load(TResourceManager* Manager, int32_t FontResource, int32_t CharMapResource);
  virtual void SetScale(float X, float Y);

  TUVArray Glyphs;
  int32_t GlyphCount = 0;
  TCharMap CharMap;
  int32_t CharCount = 0;
  float XScale = kDefaultGlyphScale, YScale = kDefaultGlyphScale;
  // The resources the font was made from, for finding it again.
  int32_t FontResource = -1, CharMapResource = -1;
};
