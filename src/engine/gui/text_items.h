// The text widgets: TTextGUIItem (one line in a bitmap font, optionally with
// colour tags), TWrappingText (lines broken by characters or by words),
// TLabel (the drawable text item) and TSwitchLabel (cycles through variants
// of its text, "\&" between them, on each click).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui_item.h"
#include "engine/gui/markup.h"
#include "math/uv_array.h"

namespace wrap_mode {
enum : int32_t { None = 0, Characters = 1, Words = 2 };
}

class TTextGUIItem : public TGUIItem {
 public:
  static const TItemClass Class;

  TTextGUIItem(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // Width of the displayed characters (the plain text when Colored); 0 without both font resources.
  virtual float TextWidth();
  // Nothing when the text is already shown; otherwise Text and ShownText, and Width := TextWidth.
  virtual void SetText(std::string_view NewText);
  // Text that is not ours (a name, a title): shown as it is, never read as tags.
  void SetPlainText(std::string_view Plain);
  // The text of a text resource; empty for anything else.
  virtual void SetTextResource(int32_t Index);

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float XScale = 0, YScale = 0;
  std::unique_ptr<TSimpleMarkup> Markup;  // made the first time a coloured text is measured
  TUVArray Glyphs;
  TCharMap CharMap;
  int32_t TextResource = -1;
  int32_t UVMap = -1;
  int32_t CharMapResource = -1;
  bool Colored = false;
  std::string Text;
  std::string ShownText;

 protected:
  // The characters that are drawn: the plain text of the markup when Colored.
  std::string_view DrawnText(std::string_view Source);
  bool HasFont() const { return !Glyphs.empty() && !CharMap.empty(); }
  // Set until the text has been laid out with the current font and width.
  bool Stale = true;
};

class TWrappingText : public TTextGUIItem {
 public:
  static const TItemClass Class;
  using TTextGUIItem::TTextGUIItem;
  const TItemClass& GetClass() const override { return Class; }

  // Without wrapping, TTextGUIItem's; otherwise the lines are rebuilt and
  // Height := LineCount * LineHeight.
  void SetText(std::string_view NewText) override;

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t WrapMode = wrap_mode::None;
  std::vector<std::string> Lines;  // the first LineCount are in use
  int32_t LineCount = 0;
  float LineHeight = 0;

 protected:
  void WrapText(std::string_view NewText);

 private:
  std::string& NewLine();
  void WrapCharacters(std::string_view Source, float Limit);
  void WrapWords(float Limit);
};

class TLabel : public TWrappingText {
 public:
  static const TItemClass Class;
  using TWrappingText::TWrappingText;
  const TItemClass& GetClass() const override { return Class; }

  // Nothing at all, children included, while ShownText is empty.
  void Draw(TScreen& Screen) override;
};

class TSwitchLabel : public TLabel {
 public:
  static const TItemClass Class;
  using TLabel::TLabel;
  const TItemClass& GetClass() const override { return Class; }

  // Shows variant Index when it exists; otherwise nothing changes.
  virtual void SetVariant(int32_t Index);
  // The first variant equal to the text (case-sensitive), or -1.
  virtual int32_t FindVariant(std::string_view Variant) const;

  // The variants of the text; the first is shown.
  void SetText(std::string_view NewText) override;
  // A click shows the next variant.
  bool UpdateMouse(float X, float Y) override;

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  std::vector<std::string> Variants;
  int32_t VariantCount = 0;
  std::string FullText;
  int32_t VariantIndex = 0;
};
