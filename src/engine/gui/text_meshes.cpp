// Glyph quads of plain and coloured text.
#include "engine/gui/text_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/font_2d.h"

namespace {

// A slant tag's value times this step gives the horizontal shift per unit of glyph height. For
// example, a value of 20 gives 0.1, and a glyph 128 high then has its top edge moved 12.8 right
// and its bottom edge 12.8 left.
constexpr float kSlantStep = 0.005f;
// Subtracted from both the pen start and the top edge.
constexpr float kPixelCentre = 0.5f;

}  // namespace

TTextMesh::TTextMesh() { BatchCount = 1; }

void TTextMesh::SetPlace(int32_t NewAlign, float NewX, float NewY) {
  // Unchanged values return early, so repeated calls with the same place cost no refill.
  if (NewAlign == Align && NewX == X && NewY == Y) return;
  Align = NewAlign;
  X = NewX;
  Y = NewY;
  MarkRefill();
}

void TTextMesh::SetFont(const TUVArray& NewGlyphs, const TCharMap& NewCharMap) {
  // Compares addresses, not contents. Passing the same objects again skips the work, while
  // different objects with equal contents still re-measure.
  if (&NewGlyphs == Glyphs && &NewCharMap == CharMap) return;
  Glyphs = &NewGlyphs;
  CharMap = &NewCharMap;
  Measure();
}

void TTextMesh::SetText(std::string_view NewText) {
  if (NewText == Text) return;
  Text.assign(NewText);
  Measure();
}

void TTextMesh::SetColor(uint32_t NewColor) {
  if (NewColor == Color) return;
  Color = NewColor;
  MarkRefill();
}

void TTextMesh::SetScale(float NewX, float NewY) {
  if (NewX == XScale && NewY == YScale) return;
  XScale = NewX;
  YScale = NewY;
  Measure();
}

void TTextMesh::Measure() {
  const std::string_view drawn = DrawnText();
  // Without a font the width is 0, but the vertex counts below still follow the character count.
  TextWidth = Glyphs && CharMap ? GlyphsWidth(drawn, *Glyphs, *CharMap, XScale) : 0;
  const auto length = int32_t(drawn.size());
  // The text is drawn as one strip of 4n vertices, which gives 4n-2 triangles. For 3 characters
  // that is 10: 6 in the glyph quads and 4 degenerate ones joining them. max keeps empty text at 0
  // rather than -2.
  PrimitiveCount = std::max(0, 4 * length - 2);
  // Four vertices per drawn character, the same count FillVertices writes.
  MarkVertexCount(4 * length);
}

int32_t TTextMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  const std::string_view drawn = DrawnText();
  float pen = X - kPixelCentre;
  // Centre alignment moves the pen by half the width, truncated. With X 100 and TextWidth 75, the
  // pen starts at 99.5 - 37 = 62.5.
  if (Align == text_align::Centre) pen -= std::trunc(TextWidth / 2);
  if (Align == text_align::Right) pen -= TextWidth;
  const float top = Y - kPixelCentre;
  BeginFill();
  // Empty tables stand in when no font is set, so FindGlyph always gets references.
  static const TUVArray kNoGlyphs;
  static const TCharMap kNoMap;
  const TUVArray& glyphs = Glyphs ? *Glyphs : kNoGlyphs;
  const TCharMap& map = CharMap ? *CharMap : kNoMap;
  for (int32_t i = 0; i < int32_t(drawn.size()); ++i) {
    uint32_t color = Color;
    float slant = 0;
    // The plain mesh leaves Color unchanged and the slant at 0; the coloured mesh applies its tags
    // here.
    BeforeGlyph(i, color, slant);
    const TUVRect* glyph = FindGlyph(glyphs, map, drawn[size_t(i)]);
    // A character without a glyph becomes a zero rectangle. Its quad is degenerate and the pen
    // does not move, but it still takes its four vertices, so the count matches Measure.
    const TUVRect g = glyph ? *glyph : TUVRect{0, 0, 0, 0};
    const float width = g.Width * XScale, height = g.Height * YScale;
    const float shift = slant * height;
    const int32_t v = 4 * i;
    // The order is top-left, top-right, bottom-left, bottom-right, which is the order a strip
    // needs. The top pair is shifted by +shift and the bottom pair by -shift.
    WritePlaneVertex(Dest, v, pen + shift, top, color, g.U, g.V);
    WritePlaneVertex(Dest, v + 1, pen + width + shift, top, color, g.U + g.Width, g.V);
    WritePlaneVertex(Dest, v + 2, pen - shift, top + height, color, g.U, g.V + g.Height);
    WritePlaneVertex(Dest, v + 3, pen + width - shift, top + height, color, g.U + g.Width, g.V + g.Height);
    // The pen advances by the scaled glyph width only, with no extra spacing.
    pen += width;
  }
  return Filled(4 * int32_t(drawn.size()));
}

// ---- Coloured text ----

void TColoredTextMesh::SetText(std::string_view NewText) {
  // The markup is made on the first SetText.
  if (!Markup) Markup = std::make_unique<TSimpleMarkup>();
  // Markup->SetText runs before the equality test, so the markup always receives the new text. The
  // mesh is re-measured unless that call returns 1 and Text already equals the new text.
  if (Markup->SetText(NewText) == 1 && Text == NewText) return;
  Text.assign(NewText);
  Measure();
}

std::string_view TColoredTextMesh::DrawnText() const {
  // Drawing uses only the markup's plain text, never Text, so before the first SetText nothing is
  // drawn.
  return Markup ? std::string_view(Markup->Plain) : std::string_view();
}

void TColoredTextMesh::BeginFill() {
  // Colour entry 0 is the mesh colour. The stack, slant and tag cursor are reset on every fill, so
  // tags never carry over from the last fill.
  Stack_[0] = Color;
  Top_ = 0;
  Slant_ = 0;
  NextTag_ = Markup ? Markup->TagBegin() : nullptr;
}

void TColoredTextMesh::BeforeGlyph(int32_t Index, uint32_t& GlyphColor, float& Slant) {
  // Tags are consumed in stored order while their Position is at most the glyph index, so every
  // tag at or before a character applies to it. Tags placed past the last character are never
  // applied.
  for (; NextTag_ && NextTag_ != Markup->TagEnd() && NextTag_->Position <= Index; ++NextTag_) {
    const TMarkupTag& tag = *NextTag_;
    switch (tag.Kind) {
      case markup_tag::PushColor:
        // When all 16 entries are in use, further pushes are ignored.
        if (Top_ + 1 < kColorStackSize) {
          // Takes the tag's RGB and keeps the alpha of the colour below it. With 0x80FFFFFF on top
          // and a tag of 0x00FF0000, the new entry is 0x80FF0000.
          Stack_[Top_ + 1] = (tag.Value & 0x00FFFFFF) | (Stack_[Top_] & 0xFF000000);
          ++Top_;
        }
        break;
      case markup_tag::PushColorAlpha:
        // Pushes the tag value as given, alpha included.
        if (Top_ + 1 < kColorStackSize) Stack_[++Top_] = tag.Value;
        break;
      case markup_tag::PopColor:
        // A pop never removes the base colour in entry 0.
        if (Top_ > 0) --Top_;
        break;
      // The slant stays in force for every later glyph until an EndSlant tag.
      case markup_tag::Slant: Slant_ = float(tag.Value) * kSlantStep; break;
      case markup_tag::EndSlant: Slant_ = 0; break;
      default: break;
    }
  }
  GlyphColor = Stack_[Top_];
  Slant = Slant_;
}
