// The caret-tag parser and writer.
#include "engine/gui/markup.h"

#include <cstdio>

#include "basics/text.h"

// Slots beyond TagCount are reused, and the vector grows by one only when all slots are in use.
// The position is Plain's current length, so a tag that comes before any character sits at 0.
void TMarkup::AddTag(int32_t Kind, uint32_t Value, uint32_t Extra) {
  if (TagCount == int32_t(Tags.size())) Tags.emplace_back();
  Tags[size_t(TagCount++)] = {int32_t(Plain.size()), Kind, Value, Extra};
}

int32_t TMarkup::SetText(std::string_view Text) {
  // An unchanged text is not parsed again.
  if (Text == Source) return 1;
  Source.assign(Text);
  Parse();
  return 0;
}

// Example: "^<CFF0000>ab^<C>" gives Plain "ab", a PushColor of FF0000 at 0 and a PopColor at 2.
// "^^" gives one caret. A caret before any other character is dropped. An unclosed tag runs to the
// end of the text. An empty tag "^<>" adds nothing. Tag letters are case-insensitive. The previous
// tag's value is passed to HexToIntDef as its default.
void TSimpleMarkup::Parse() {
  Plain.clear();
  TagCount = 0;
  bool caret = false;
  uint32_t value = 0;
  const std::string_view source = Source;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '^' && !caret) {
      caret = true;
      continue;
    }
    if (c == '<' && caret) {
      caret = false;
      const size_t close = source.find('>', i + 1);
      const std::string_view body = source.substr(i + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                          : close - i - 1);
      i = close == std::string_view::npos ? source.size() : close;
      if (body.empty()) continue;
      const char letter = char(body[0] >= 'a' && body[0] <= 'z' ? body[0] - 32 : body[0]);
      int32_t kind, bare;
      switch (letter) {
        case 'A': kind = markup_tag::PushColorAlpha, bare = markup_tag::PopColor; break;
        case 'C': kind = markup_tag::PushColor, bare = markup_tag::PopColor; break;
        case 'I': kind = markup_tag::Slant, bare = markup_tag::EndSlant; break;
        default: continue;  // an unknown tag is dropped
      }
      const std::string_view rest = body.substr(1);
      if (rest.empty()) {
        AddTag(bare, 0, 0);
      } else {
        value = uint32_t(HexToIntDef(rest, int32_t(value)));
        AddTag(kind, value, 0);
      }
      continue;
    }
    caret = false;
    Plain.push_back(c);
  }
}

// Extra is not written. Both pops come back as "^<C>".
void AppendTagText(const TMarkupTag& Tag, std::string& Text) {
  char digits[16];
  switch (Tag.Kind) {
    case markup_tag::PushColor:
      std::snprintf(digits, sizeof digits, "%06X", Tag.Value);
      Text.append("^<C").append(digits).push_back('>');
      break;
    case markup_tag::PushColorAlpha:
      std::snprintf(digits, sizeof digits, "%08X", Tag.Value);
      Text.append("^<A").append(digits).push_back('>');
      break;
    case markup_tag::PopColor: Text.append("^<C>"); break;
    case markup_tag::Slant:
      std::snprintf(digits, sizeof digits, "%X", Tag.Value);
      Text.append("^<I").append(digits).push_back('>');
      break;
    case markup_tag::EndSlant: Text.append("^<I>"); break;
    default: break;
  }
}

void AppendPlainText(std::string_view Plain, std::string& Text) {
  char previous = 0;
  for (const char c : Plain) {
    // "a\&b" becomes "a\^<>&b". "^/" becomes "^^^<>/", which Parse reads back as the plain "^/".
    if ((previous == '\\' && c == '&') || (previous == '^' && c == '/')) Text.append("^<>");
    if (c == '^') Text.push_back('^');
    Text.push_back(c);
    previous = c;
  }
}

std::string PlainTextMarkup(std::string_view Plain) {
  std::string text;
  AppendPlainText(Plain, text);
  return text;
}

// Because tags are stored in position order, the run at Position ends at the first tag beyond it.
void TSimpleMarkup::TagsAt(int32_t Position, std::string& Text) const {
  Text.clear();
  const TMarkupTag* tag = TagBegin();
  while (tag != TagEnd() && tag->Position != Position) ++tag;
  for (; tag != TagEnd() && tag->Position == Position; ++tag) AppendTagText(*tag, Text);
}

// Replays every push and pop up to and including Position. A wrapped line can therefore start in
// the colour and slant state in force at that point.
void TSimpleMarkup::TagsUpTo(int32_t Position, std::string& Text) const {
  Text.clear();
  for (const TMarkupTag* tag = TagBegin(); tag != TagEnd() && tag->Position <= Position; ++tag)
    AppendTagText(*tag, Text);
}
