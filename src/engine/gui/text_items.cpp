// Text widgets: measuring, wrapping by characters and by words, drawing, and
// the switch label's variants.
#include "engine/gui/text_items.h"

#include <algorithm>

#include "basics/text.h"
#include "engine/gui/font_2d.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"

const TItemClass TTextGUIItem::Class = {"TTextGUIItem", CreateItemOf<TTextGUIItem>};
const TItemClass TWrappingText::Class = {"TWrappingText", CreateItemOf<TWrappingText>};
const TItemClass TLabel::Class = {"TLabel", CreateItemOf<TLabel>};
const TItemClass TSwitchLabel::Class = {"TSwitchLabel", CreateItemOf<TSwitchLabel>};

namespace {

// This is the same two-character separator, backslash then ampersand, that TList uses between
// items.
constexpr std::string_view kVariantSeparator = "\\&";

// Word wrapping may break after any of these characters. The character itself stays at the end of
// the line that holds the word before it.
bool IsWordEnd(char C) {
  switch (C) {
    case ' ': case '+': case '-': case '*': case '/': case '\\': case '<': case '>': case '\n': case '\r':
      return true;
    default:
      return false;
  }
}

TResourceManager* ResourcesOf(const TWorld* World) { return World ? World->Resources.get() : nullptr; }

// The kind is read through a pointer to a member of TResourceKinds. It is 0 when there is no world
// or resource manager.
int32_t KindOf(const TWorld* World, int32_t TResourceKinds::*Kind) {
  return World && World->Resources ? World->Resources->Kinds().*Kind : 0;
}

}  // namespace

// ---- One line of text ----

TTextGUIItem::TTextGUIItem(std::string_view Name, TWorld* World, TItem* Parent) : TGUIItem(Name, World, Parent) {}

std::string_view TTextGUIItem::DrawnText(std::string_view Source) {
  // The returned view points into Markup->Plain, so it stays valid only until the markup is given
  // another text.
  if (!Colored) return Source;
  if (!Markup) Markup = std::make_unique<TSimpleMarkup>();
  Markup->SetText(Source);
  return Markup->Plain;
}

float TTextGUIItem::TextWidth() {
  if (!HasFont()) return 0;
  return GlyphsWidth(DrawnText(ShownText), Glyphs, CharMap, XScale);
}

void TTextGUIItem::SetText(std::string_view NewText) {
  // Stale forces a new layout even when the text is unchanged, for example after SetProperties has
  // loaded another font or scale.
  if (!Stale && NewText == Text) return;
  Text.assign(NewText);
  ShownText.assign(NewText);
  Width = TextWidth();
  Stale = false;
}

void TTextGUIItem::SetPlainText(std::string_view Plain) {
  // With Colored, the text first goes through PlainTextMarkup, so the markup shows it as written
  // instead of reading it as tags.
  if (Colored)
    SetText(PlainTextMarkup(Plain));
  else
    SetText(Plain);
}

void TTextGUIItem::SetTextResource(int32_t Index) {
  TResourceManager* resources = ResourcesOf(World);
  // The index must be in range and name a TTextResource. Anything else sets TextResource to -1 and
  // shows an empty text.
  auto* text = resources && Index >= 0 && Index < resources->Count()
                   ? dynamic_cast<TTextResource*>(resources->GetResource(Index))
                   : nullptr;
  TextResource = text ? Index : -1;
  SetText(text ? text->GetText() : std::string());
}

int32_t TTextGUIItem::SetProperties(const TProperties& List) {
  TGUIItem::SetProperties(List);
  XScale = GetPropertySingle(List, "X scale", 0);
  YScale = GetPropertySingle(List, "Y scale", 0);
  Colored = GetPropertyBool(List, "Colored", false);
  UVMap = GetPropertyValue(List, "UVMap", -1);
  CharMapResource = GetPropertyValue(List, "Characters mapping", -1);
  // A font that is not there leaves none, rather than the last one.
  TResourceManager* resources = ResourcesOf(World);
  // A failed read clears the glyphs or the character map, so HasFont is false and TextWidth
  // returns 0.
  if (!ReadUVMap(resources, UVMap, Glyphs)) Glyphs.clear();
  if (!ReadCharMap(resources, CharMapResource, CharMap)) CharMap.clear();
  // This is set so that the SetText below lays the text out again with the new font even though
  // Text is unchanged. SetText is virtual, so a subclass's wrapping applies.
  Stale = true;
  const TProperty* text = FindProperty(List, "Text");
  if (text && text->Code() == ptResource)
    SetTextResource(text->Value);
  else
    SetText(text ? std::string_view(text->Text) : std::string_view(Text));
  return 0;
}

void TTextGUIItem::GetProperties(TProperties& List) const {
  TGUIItem::GetProperties(List);
  // A text that came from a resource is saved as the resource index, and any other text is saved
  // inline.
  if (TextResource >= 0)
    AddProperty(List, "Text", ResourcePropertyType(KindOf(World, &TResourceKinds::Text)), TextResource);
  else
    AddTextProperty(List, "Text", Text);
  AddProperty(List, "Colored", ptBoolean, Colored);
  AddProperty(List, "Font", ptGroup, 0);
  AddProperty(List, "UVMap", ResourcePropertyType(KindOf(World, &TResourceKinds::Font)), UVMap);
  const int32_t charMapKind = World && World->Resources ? World->Resources->ClassIndex(TCharMapResource::Class.Name) : 0;
  // A negative class index is raised to 0.
  AddProperty(List, "Characters mapping", ResourcePropertyType(std::max(0, charMapKind)), CharMapResource);
  AddSingleProperty(List, "X scale", XScale);
  AddSingleProperty(List, "Y scale", YScale);
  // The empty group end closes the "Font" group opened above.
  AddProperty(List, "", ptGroupEnd, 0);
}

// ---- Wrapping ----

void TWrappingText::SetText(std::string_view NewText) {
  // Without wrapping, the base method does everything, including its own Stale check.
  if (WrapMode == wrap_mode::None) {
    TTextGUIItem::SetText(NewText);
    return;
  }
  if (!Stale && NewText == Text) return;
  WrapText(NewText);
}

void TWrappingText::WrapText(std::string_view NewText) {
  Text.assign(NewText);
  ShownText.assign(NewText);
  Stale = false;
  // Lines are not erased. NewLine reuses their strings, and only the first LineCount count.
  LineCount = 0;
  LineHeight = 0;
  const bool words = WrapMode == wrap_mode::Words;
  // Word wrapping works on the markup, which only an item that has had coloured text has.
  if (Colored && !Markup) Markup = std::make_unique<TSimpleMarkup>();
  // Without a font or text, or in word mode with no markup, no line is made, so LineCount and
  // Height stay 0.
  if (HasFont() && !NewText.empty() && (!words || Markup)) {
    if (words) Markup->SetText(NewText);
    const std::string_view drawn = words ? std::string_view(Markup->Plain) : NewText;
    for (char c : drawn)
      if (const TUVRect* glyph = FindGlyph(Glyphs, CharMap, c)) LineHeight = std::max(LineHeight, glyph->Height * YScale);
    if (words)
      WrapWords(ActualWidth());
    else
      WrapCharacters(drawn, ActualWidth());
  }
  // For example, 3 lines of height 12 give a Height of 36.
  Height = float(LineCount) * LineHeight;
}

std::string& TWrappingText::NewLine() {
  // The string returned is a reference into Lines and may be invalidated by a later emplace_back.
  // WrapWords therefore takes a new pointer after each call.
  if (LineCount == int32_t(Lines.size())) Lines.emplace_back();
  std::string& line = Lines[size_t(LineCount++)];
  line.clear();
  return line;
}

void TWrappingText::WrapCharacters(std::string_view Source, float Limit) {
  float x = 0;
  for (size_t i = 0; i < Source.size(); ++i) {
    const char c = Source[i];
    const float w = GlyphsWidth({&c, 1}, Glyphs, CharMap, XScale);
    x += w;
    if (i == 0 || x > Limit) {
      NewLine();
      x = w;
    }
    Lines[size_t(LineCount - 1)].push_back(c);
  }
}

// Each word is copied position by position with the tags that apply there, so colour changes
// inside a word survive the break.
void TWrappingText::WrapWords(float Limit) {
  const std::string& plain = Markup->Plain;
  std::string word, tags;
  std::string* line = &NewLine();
  float lineWidth = 0;
  bool lineHasText = false;
  size_t pos = 0;
  while (pos < plain.size()) {
    const size_t start = pos;
    word.clear();
    float wordWidth = 0;
    for (; pos < plain.size() && !IsWordEnd(plain[pos]); ++pos) {
      Markup->TagsAt(int32_t(pos), tags);
      word += tags;
      AppendPlainText({&plain[pos], 1}, word);
      wordWidth += GlyphsWidth({&plain[pos], 1}, Glyphs, CharMap, XScale);
    }
    if (lineHasText && lineWidth + wordWidth > Limit) {
      line = &NewLine();
      // The colour state before the word; the word brings its own tags.
      Markup->TagsUpTo(int32_t(start) - 1, *line);
      lineWidth = 0;
    }
    *line += word;
    lineWidth += wordWidth;
    // An empty word, from two word ends in a row, does not by itself mark the line as used.
    lineHasText = lineHasText || pos > start;
    if (pos < plain.size()) {
      Markup->TagsAt(int32_t(pos), tags);
      *line += tags;
      AppendPlainText({&plain[pos], 1}, *line);
      // The word end adds its width to the line it closes, so it counts against that line's limit.
      lineWidth += GlyphsWidth({&plain[pos], 1}, Glyphs, CharMap, XScale);
      lineHasText = true;
      ++pos;
    }
  }
}

int32_t TWrappingText::SetProperties(const TProperties& List) {
  // WrapMode is read before the base call, because the base ends with SetText, which wraps
  // according to the mode.
  WrapMode = GetPropertyValue(List, "Text wrapping mode", wrap_mode::None);
  return TTextGUIItem::SetProperties(List);
}

void TWrappingText::GetProperties(TProperties& List) const {
  TTextGUIItem::GetProperties(List);
  AddProperty(List, "Text wrapping mode", ptInteger, WrapMode);
}

// ---- Label ----

void TLabel::Draw(TScreen& Screen) {
  if (ShownText.empty()) return;
  Screen.SetColor(CurrentColor);
  Screen.RenderPasses = RenderPasses;
  // The font is looked up again on every draw from the current resource indices and scales.
  Screen.SetFont(Screen.GetFont(ResourcesOf(World), UVMap, CharMapResource, XScale, YScale));
  const float left = ActualLeft(), top = ActualTop();
  auto draw = [&](std::string_view text, float y) {
    if (Colored)
      Screen.DrawColoredText(text, left, y);
    else
      Screen.DrawText(text, left, y);
  };
  if (WrapMode == wrap_mode::None)
    draw(ShownText, top);
  else
    for (int32_t c = 0; c < LineCount; ++c) draw(Lines[size_t(c)], top + float(c) * LineHeight);
  TWrappingText::Draw(Screen);
}

// ---- Switch label ----

void TSwitchLabel::SetText(std::string_view NewText) {
  // Text also holds the full text after SetVariant, but FullText is the one compared here.
  if (!Stale && NewText == FullText) return;
  FullText.assign(NewText);
  // An empty result leaves no variant to show. The item is cleared, but the full text is kept in
  // Text.
  VariantCount = SplitString(FullText, kVariantSeparator, Variants, false);
  if (VariantCount == 0) {
    TWrappingText::SetText({});
    Text = FullText;
    return;
  }
  SetVariant(0);
}

void TSwitchLabel::SetVariant(int32_t Index) {
  if (Index < 0 || Index >= VariantCount) return;
  VariantIndex = Index;
  // Stale is needed because TWrappingText::SetText compares with Text, which holds FullText rather
  // than the variant last shown.
  Stale = true;
  TWrappingText::SetText(Variants[size_t(Index)]);
  // Text is restored to FullText so that GetProperties saves all variants, not just the one shown.
  Text = FullText;
  if (WrapMode == wrap_mode::None) Width = TextWidth();
}

int32_t TSwitchLabel::FindVariant(std::string_view Variant) const {
  for (int32_t i = 0; i < VariantCount; ++i)
    if (Variants[size_t(i)] == Variant) return i;
  return -1;
}

bool TSwitchLabel::UpdateMouse(float X, float Y) {
  const bool result = TLabel::UpdateMouse(X, Y);
  // Without variants there is nothing to switch to.
  if (Hovered && VariantCount > 0 && HasEvent(gui_event::ButtonPressed)) {
    // The index wraps around. With 3 variants, a click on variant 2 shows variant 0.
    SetVariant((VariantIndex + 1) % VariantCount);
    Post(gui_event::Change, OnChange);
  }
  return result;
}

int32_t TSwitchLabel::SetProperties(const TProperties& List) {
  TLabel::SetProperties(List);
  // The base call has shown variant 0 through SetText. An out-of-range saved index then leaves
  // variant 0 in place.
  SetVariant(GetPropertyValue(List, "Variant index", 0));
  return 0;
}

void TSwitchLabel::GetProperties(TProperties& List) const {
  TLabel::GetProperties(List);
  AddProperty(List, "Variant index", ptInteger, VariantIndex);
}
