// Bitmap fonts for 2D text and the checked reads of their resources.
#include "engine/gui/font_2d.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"

// Bitmap font data: ReadUVMap and ReadCharMap copy a resource's entries, bounded by both its
// stored entries and its header count, T2DFont::Load fills the font from them, and GlyphsWidth
// sums glyph widths through FindGlyph, skipping characters without a glyph.
float GlyphsWidth(std::string_view Text, const TUVArray& Glyphs, const TCharMap& CharMap, float XScale) {
  float width = 0;
  for (char c : Text)
    if (const TUVRect* glyph = FindGlyph(Glyphs, CharMap, c)) width += glyph->Width * XScale;
  return width;
}

bool ReadUVMap(TResourceManager* Resources, int32_t Index, TUVArray& Out) {
  if (!Resources || Index < 0 || Index >= Resources->Count()) return false;
  if (auto* font = dynamic_cast<TFontResource*>(Resources->GetResource(Index))) {
    // A negative header Count counts as 0.
    const size_t count = std::min(font->Glyphs().size(), size_t(std::max(0, font->Count)));
    Out.assign(font->Glyphs().begin(), font->Glyphs().begin() + ptrdiff_t(count));
    return true;
  }
  auto* array = dynamic_cast<TArrayResource*>(Resources->GetResource(Index));
  // A character map resource is an array resource too, so it is refused here.
  if (!array || dynamic_cast<TCharMapResource*>(array)) return false;
  const std::span<const uint8_t> bytes = array->Payload();
  // Whole rectangles only: a payload of three and a half rectangles with Count 10 yields 3.
  const size_t count = std::min(bytes.size() / sizeof(TUVRect), size_t(std::max(0, array->Count)));
  Out.resize(count);
  if (count > 0) std::memcpy(Out.data(), bytes.data(), count * sizeof(TUVRect));
  return true;
}

bool ReadCharMap(TResourceManager* Resources, int32_t Index, TCharMap& Out) {
  if (!Resources || Index < 0 || Index >= Resources->Count()) return false;
  auto* map = dynamic_cast<TCharMapResource*>(Resources->GetResource(Index));
  if (!map) return false;
  const size_t count = std::min(map->Map().size(), size_t(std::max(0, map->Count)));
  Out.assign(map->Map().begin(), map->Map().begin() + ptrdiff_t(count));
  return true;
}

void T2DFont::Load(TResourceManager* Manager, int32_t Font, int32_t Map) {
  auto* resource = Manager && Font >= 0 && Font < Manager->Count() ? Manager->GetResource(Font) : nullptr;
  // A failing font read leaves the font as it was; the map is read only after the font, and a
  // failing map read keeps the old character map.
  if (!dynamic_cast<TFontResource*>(resource) || !ReadUVMap(Manager, Font, Glyphs)) return;
  GlyphCount = int32_t(Glyphs.size());
  FontResource = Font;
  if (ReadCharMap(Manager, Map, CharMap)) {
    CharCount = int32_t(CharMap.size());
    CharMapResource = Map;
  }
}

void T2DFont::SetScale(float X, float Y) {
  XScale = X;
  YScale = Y;
}
