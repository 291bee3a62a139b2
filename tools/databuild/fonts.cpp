// FreeType rasterisation and shelf packing of glyphs.
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "build_error.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/pixel_image.h"
#include "math/uv_array.h"
#include "resource_set.h"
#include "source_files.h"

namespace {

// Codes 32 to 255 are considered, and kMaxSide bounds both the width and the height of a texture.
constexpr int32_t kFirstCode = 32, kCodes = 256, kMaxSide = 1024;

struct TGlyph {
  int32_t Code;
  int32_t Width, Height;           // the cell: advance plus outline, line height plus outline
  std::vector<uint8_t> Coverage;  // Width x Height
  int32_t X = 0, Y = 0;           // place on the texture
};

// Holds one library and the face opened on it. The destructor frees the face before the library,
// and BuildFonts creates a fresh instance for each font entry.
class TFreeType {
 public:
  TFreeType() {
    if (FT_Init_FreeType(&Library_)) throw EBuildError("FreeType cannot start");
  }
  ~TFreeType() {
    if (Face_) FT_Done_Face(Face_);
    FT_Done_FreeType(Library_);
  }
  FT_Face Open(const std::string& File, int32_t PixelSize) {
    if (FT_New_Face(Library_, File.c_str(), 0, &Face_)) throw EBuildError(File + ": cannot read the font file");
    if (FT_Set_Pixel_Sizes(Face_, 0, FT_UInt(PixelSize))) throw EBuildError(File + ": no size " + std::to_string(PixelSize));
    return Face_;
  }

 private:
  FT_Library Library_ = nullptr;
  FT_Face Face_ = nullptr;
};

// Every glyph the face has for Latin-1 codes, in code order.
std::vector<TGlyph> RenderGlyphs(FT_Face Face, int32_t Outline) {
  // FreeType metrics are 26.6 fixed point, so >>6 gives whole pixels. The descender is negative,
  // so ascender 896 and descender -256 give a line height of (896+256)>>6 = 18.
  const int32_t ascender = int32_t(Face->size->metrics.ascender >> 6);
  const int32_t lineHeight = int32_t((Face->size->metrics.ascender - Face->size->metrics.descender) >> 6);
  std::vector<TGlyph> glyphs;
  for (int32_t code = kFirstCode; code < kCodes; ++code) {
    if (code >= 127 && code < 160) continue;  // delete and the C1 controls
    // Index 0 means the face has no glyph for the code. Codes with no glyph, or whose glyph fails
    // to load, are left out.
    if (FT_Get_Char_Index(Face, FT_ULong(code)) == 0 || FT_Load_Char(Face, FT_ULong(code), FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Adding 32 before the shift rounds to the nearest pixel: 600/64 = 9.375 becomes 632>>6 = 9.
    // The max keeps the cell at least 1 wide.
    const int32_t advance = std::max(1, int32_t((slot->advance.x + 32) >> 6));
    TGlyph glyph{code, advance + 2 * Outline, lineHeight + 2 * Outline, {}};
    glyph.Coverage.assign(size_t(glyph.Width) * size_t(glyph.Height), 0);
    // Ink that would stick out of the advance on the left is moved in where it fits.
    int32_t left = slot->bitmap_left;
    if (left < 0) left = std::max(left, std::min(0, advance - int32_t(bitmap.width)));
    // Any bearing still negative ends at 0, so the ink starts at the cell's left edge, inside the
    // outline.
    left = std::max(0, left);
    for (uint32_t row = 0; row < bitmap.rows; ++row)
      for (uint32_t column = 0; column < bitmap.width; ++column) {
        // The baseline sits Outline + ascender rows below the cell top, and bitmap_top counts rows
        // above it. Rows are read with the bitmap's pitch, and ink outside the cell is dropped.
        const int32_t x = Outline + left + int32_t(column), y = Outline + ascender - slot->bitmap_top + int32_t(row);
        if (x < 0 || y < 0 || x >= glyph.Width || y >= glyph.Height) continue;
        glyph.Coverage[size_t(y) * size_t(glyph.Width) + size_t(x)] = bitmap.buffer[int64_t(row) * bitmap.pitch + column];
      }
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

// Rows of glyphs on a texture TextureWidth wide; returns the height used.
int32_t Pack(std::vector<TGlyph>& Glyphs, int32_t TextureWidth) {
  // Glyphs are placed in their given order along rows, with a 1-pixel gap between glyphs and
  // between rows. An empty list returns 0.
  int32_t x = 0, y = 0, rowHeight = 0;
  for (TGlyph& glyph : Glyphs) {
    if (x + glyph.Width > TextureWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    glyph.X = x;
    glyph.Y = y;
    x += glyph.Width + 1;
    rowHeight = std::max(rowHeight, glyph.Height);
  }
  return y + rowHeight;
}

// White glyphs with their coverage as alpha, over a dark outline Outline pixels wide.
TPixelImage Paint(const std::vector<TGlyph>& Glyphs, int32_t Width, int32_t Height, int32_t Outline) {
  // The background is transparent white, so the gaps keep the glyphs' colour with zero alpha.
  TPixelImage image{Width, Height, std::vector<uint32_t>(size_t(Width) * size_t(Height), 0x00FFFFFF)};
  for (const TGlyph& glyph : Glyphs)
    for (int32_t y = 0; y < glyph.Height; ++y)
      for (int32_t x = 0; x < glyph.Width; ++x) {
        const float ink = float(glyph.Coverage[size_t(y) * size_t(glyph.Width) + size_t(x)]) / 255;
        float ring = 0;
        for (int32_t dy = -Outline; dy <= Outline; ++dy)
          for (int32_t dx = -Outline; dx <= Outline; ++dx) {
            const int32_t sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= glyph.Width || sy >= glyph.Height) continue;
            // Reach is 1 within Outline pixels and fades to 0 over the next half pixel. With
            // Outline 1, (1,0) gives 0.5 and (1,1) gives about 0.09.
            const float reach = std::clamp(float(Outline) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            ring = std::max(ring, reach * float(glyph.Coverage[size_t(sy) * size_t(glyph.Width) + size_t(sx)]) / 255);
          }
        // The glyph is laid over a black ring. With ink 0.5 and ring 1, alpha is 1 and grey is
        // 128; with ink 0 and ring 1, the pixel is opaque black.
        const float alpha = ink + ring * (1 - ink);
        // Zero alpha keeps the pixel white, as the background is.
        const uint32_t grey = alpha > 0 ? uint32_t(std::lround(255 * ink / alpha)) : 255;
        image.Pixels[size_t(glyph.Y + y) * size_t(Width) + size_t(glyph.X + x)] =
            uint32_t(std::lround(alpha * 255)) << 24 | grey << 16 | grey << 8 | grey;
      }
  return image;
}

}  // namespace

void BuildFonts(const TSourceObject& Source, TResourceSet& Resources,
                const std::function<void(const std::string&, const TPixelImage&)>& Preview) {
  const std::vector<TJsonValue>& entries = Source.Array("fonts");
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Source.PathOf("fonts") + "[" + std::to_string(i) + "]");
    const std::string& name = entry.RequiredText("name");
    const int32_t size = entry.Int("size", 16), outline = std::clamp(entry.Int("outline", 0), 0, 4);
    const int32_t width = entry.Int("textureWidth", 256);
    // width & (width-1) is non-zero exactly when width is not a power of two.
    if (size < 4 || size > 96 || width < 64 || width > kMaxSide || (width & (width - 1)))
      throw EBuildError(entry.Path() + ": needs a size of 4 to 96 pixels and a power-of-two texture width up to 1024");

    TFreeType freeType;
    std::vector<TGlyph> glyphs = RenderGlyphs(freeType.Open(entry.RequiredText("file"), size), outline);
    // Glyphs come in code order, so the first is code 32 only if the face has a space. The map's
    // default index 0 relies on that.
    if (glyphs.empty() || glyphs.front().Code != ' ') throw EBuildError(entry.Path() + ": the font has no space glyph");
    int32_t height = 1;
    const int32_t used = Pack(glyphs, width);
    while (height < used) height *= 2;
    if (height > kMaxSide) throw EBuildError(entry.Path() + ": the glyphs do not fit a texture of width " + std::to_string(width));

    TUVArray rectangles;
    TCharMap map(kCodes, 0);  // codes without a glyph show the space
    for (const TGlyph& glyph : glyphs) {
      // Rectangles are stored as fractions of the texture, so each is scaled by the width and the
      // power-of-two height.
      map[size_t(glyph.Code)] = int32_t(rectangles.size());
      rectangles.push_back({float(glyph.X) / float(width), float(glyph.Y) / float(height),
                            float(glyph.Width) / float(width), float(glyph.Height) / float(height)});
    }
    const TPixelImage texture = Paint(glyphs, width, height, outline);
    Resources.AddImage(name + "Tex", texture, pixel_format::A8R8G8B8);
    Resources.AddFont(name, name + "Tex", rectangles);
    Resources.AddCharMap(name + "Map", map);
    if (Preview) Preview(name, texture);
  }
}
