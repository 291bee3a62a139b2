// Text as one triangle strip of glyph quads: TTextMesh for plain text,
// TColoredTextMesh for text with colour and slant tags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/markup.h"
#include "engine/gui/plane_meshes.h"
#include "math/uv_array.h"

namespace text_align {
enum : int32_t { Left = 0, Centre = 1, Right = 2 };
}

class TTextMesh : public TPlaneMesh {
 public:
  TTextMesh();

  virtual void SetPlace(int32_t Align, float X, float Y);
  // The glyph table and character map; both are used, not copied, and must
  // outlive the mesh or the next SetFont.
  virtual void SetFont(const TUVArray& Glyphs, const TCharMap& CharMap);
  // Nothing for the same text; otherwise measures it and marks the mesh.
  virtual void SetText(std::string_view Text);
  void SetColor(uint32_t Color);
  void SetScale(float X, float Y);

  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  int32_t Align = text_align::Left;
  float X = 0, Y = 0;
  uint32_t Color = 0xFFFFFFFF;
  float XScale = 128.0f, YScale = 128.0f;
  const TUVArray* Glyphs = nullptr;
  const TCharMap* CharMap = nullptr;
  std::string Text;
  float TextWidth = 0;

 protected:
  // The characters drawn (the plain text for coloured text).
  virtual std::string_view DrawnText() const { return Text; }
  // Counts and width of DrawnText, then the mark for refilling.
  void Measure();
  // Called before the glyph of each character; the colour and slant to draw it with.
  virtual void BeforeGlyph(int32_t /*Index*/, uint32_t& /*Color*/, float& /*Slant*/) {}
  virtual void BeginFill() {}
};

class TColoredTextMesh : public TTextMesh {
 public:
  static constexpr int32_t kColorStackSize = 16;

  void SetText(std::string_view Text) override;

  std::unique_ptr<TSimpleMarkup> Markup;  // made on first use

 protected:
  std::string_view DrawnText() const override;
  void BeginFill() override;
  void BeforeGlyph(int32_t Index, uint32_t& Color, float& Slant) override;

 private:
  uint32_t Stack_[kColorStackSize] = {};
  int32_t Top_ = 0;
  float Slant_ = 0;
  const TMarkupTag* NextTag_ = nullptr;
};
