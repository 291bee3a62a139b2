// Markup text: caret tags ("^<CFFFFD000>", "^<C>", "^<I20>", ...) separated
// from the plain characters that are drawn, each tag anchored at the plain
// position where it takes effect. TSimpleMarkup parses the caret syntax and
// writes tags back as text, so wrapped lines can carry the colour state on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace markup_tag {
enum : int32_t {
  PushColor = 0,       // "^<C" hex ">": red, green, blue with the current alpha
  PushColorAlpha = 1,  // "^<A" hex ">": the whole colour
  PopColor = 2,        // "^<C>" (also "^<A>")
  Slant = 3,           // "^<I" hex ">": top edge right by Value * 0.005 * glyph height
  EndSlant = 4,        // "^<I>"
};
}

struct TMarkupTag {
  int32_t Position = 0;  // plain characters before the tag
  int32_t Kind = 0;
  uint32_t Value = 0;    // colours in the renderer's order (A, R, G, B from the top byte)
  uint32_t Extra = 0;
};

class TMarkup {
 public:
  virtual ~TMarkup() = default;

  // Rebuilds Plain and Tags from Source.
  virtual void Parse() = 0;
  // The markup of the run of tags at exactly Position (empty when none).
  virtual void TagsAt(int32_t Position, std::string& Text) const = 0;
  // The markup of the tags from the first on while their Position is not beyond Position.
  virtual void TagsUpTo(int32_t Position, std::string& Text) const = 0;
  // Appends a tag at the current end of Plain.
  virtual void AddTag(int32_t Kind, uint32_t Value, uint32_t Extra);
  // 1 when Text is already the source; otherwise stores and parses it (0).
  virtual int32_t SetText(std::string_view Text);

  // The tags in use, in order of appearance.
  const TMarkupTag* TagBegin() const { return Tags.data(); }
  const TMarkupTag* TagEnd() const { return Tags.data() + TagCount; }

  std::string Source;
  std::vector<TMarkupTag> Tags;  // the first TagCount are in use; the rest are kept for reuse
  std::string Plain;
  int32_t TagCount = 0;
};

class TSimpleMarkup : public TMarkup {
 public:
  void Parse() override;
  void TagsAt(int32_t Position, std::string& Text) const override;
  void TagsUpTo(int32_t Position, std::string& Text) const override;
};

// Appends the markup text of one tag.
void AppendTagText(const TMarkupTag& Tag, std::string& Text);

// Appends markup that draws exactly the characters of Plain, for text that is
// not ours (names, titles): every caret doubled, and an empty tag ("^<>", which
// draws nothing) between a backslash and a following "&" and between a caret and
// a following "/", so that it never holds a list's item separator ("\&") nor a
// table's column separator ("^/").
void AppendPlainText(std::string_view Plain, std::string& Text);
std::string PlainTextMarkup(std::string_view Plain);
