// Caret tags: parsing, writing back, and the tags of a position.
#include <gtest/gtest.h>

#include "basics/text.h"
#include "engine/gui/markup.h"

namespace {

const char* const kScore = "Score ^<CFFFFD000>120^<C> pts";

TEST(Markup, SeparatesPlainTextAndAnchoredTags) {
  TSimpleMarkup markup;
  markup.SetText(kScore);
  EXPECT_EQ(markup.Plain, "Score 120 pts");
  ASSERT_EQ(markup.TagCount, 2);
  EXPECT_EQ(markup.Tags[0].Kind, markup_tag::PushColor);
  EXPECT_EQ(markup.Tags[0].Position, 6);
  EXPECT_EQ(markup.Tags[0].Value, 0xFFFFD000u);
  EXPECT_EQ(markup.Tags[1].Kind, markup_tag::PopColor);
  EXPECT_EQ(markup.Tags[1].Position, 9);
}

TEST(Markup, MalformedAndSpecialTags) {
  struct TCase {
    const char* Source;
    const char* Plain;
    int32_t Tags;
    int32_t FirstKind;
  };
  const TCase cases[] = {
      {"ab^<C12", "ab", 1, markup_tag::PushColor},  // no closing ">": the tag ends the text
      {"^<A>x", "x", 1, markup_tag::PopColor},
      {"^<>x", "x", 0, -1},              // an empty tag adds nothing
      {"a^^b", "a^b", 0, -1},            // two carets give one
      {"^x", "x", 0, -1},                // a caret before another character vanishes
      {"^<Q12>x", "x", 0, -1},           // an unknown letter is dropped
      {"^<i20>s^<I>", "s", 2, markup_tag::Slant},
      {"^<A80FF0000>r", "r", 1, markup_tag::PushColorAlpha},
  };
  for (const TCase& c : cases) {
    TSimpleMarkup markup;
    markup.SetText(c.Source);
    EXPECT_EQ(markup.Plain, c.Plain) << c.Source;
    EXPECT_EQ(markup.TagCount, c.Tags) << c.Source;
    if (c.Tags > 0) EXPECT_EQ(markup.Tags[0].Kind, c.FirstKind) << c.Source;
  }
}

TEST(Markup, UnparsableDigitsKeepThePreviousValue) {
  TSimpleMarkup markup;
  markup.SetText("^<C00FF00>a^<Czz>b");
  ASSERT_EQ(markup.TagCount, 2);
  EXPECT_EQ(markup.Tags[1].Value, 0x00FF00u);
}

TEST(Markup, TagsAtAndUpToWriteTheTagsBack) {
  TSimpleMarkup markup;
  markup.SetText(kScore);
  std::string text;
  markup.TagsAt(6, text);
  EXPECT_EQ(text, "^<CFFFFD000>");
  markup.TagsUpTo(9, text);
  EXPECT_EQ(text, "^<CFFFFD000>^<C>");
  markup.TagsUpTo(8, text);
  EXPECT_EQ(text, "^<CFFFFD000>");
  markup.TagsAt(7, text);
  EXPECT_EQ(text, "");

  // Short colours are padded to six digits, alpha colours to eight.
  markup.SetText("^<C12>a^<A34>b");
  markup.TagsUpTo(5, text);
  EXPECT_EQ(text, "^<C000012>^<A00000034>");
}

TEST(Markup, WrittenSlantParsesToTheSameValue) {
  TSimpleMarkup markup;
  markup.SetText("x^<I2A>y");
  std::string text;
  markup.TagsAt(1, text);
  TSimpleMarkup again;
  again.SetText(text + "z");
  ASSERT_EQ(again.TagCount, 1);
  EXPECT_EQ(again.Tags[0].Kind, markup_tag::Slant);
  EXPECT_EQ(again.Tags[0].Value, 0x2Au);
}

TEST(Markup, SameTextKeepsTheTags) {
  TSimpleMarkup markup;
  EXPECT_EQ(markup.SetText(kScore), 0);
  const TMarkupTag* tags = markup.Tags.data();
  markup.Tags[0].Extra = 7;  // a re-parse would reset it
  EXPECT_EQ(markup.SetText(kScore), 1);
  EXPECT_EQ(markup.Tags.data(), tags);
  EXPECT_EQ(markup.Tags[0].Extra, 7u);
}

// Names and titles that are not ours draw as they are, and a list or table
// holding them splits only at its own separators.
TEST(Markup, PlainTextDrawsEveryCharacterAndHoldsNoSeparator) {
  const char* const texts[] = {
      "Cove\\&Reef", "x^/y", "a^b", "^<CFFFF0000>red^<C>", "^<I20>slant^<I>", "^<>", "ends\\", "ends^",
      "^", "^^", "\\^/&", "&/", "",
  };
  for (const char* text : texts) {
    const std::string markup = PlainTextMarkup(text);
    TSimpleMarkup parsed;
    parsed.SetText(markup);
    EXPECT_EQ(parsed.Plain, text) << markup;
    EXPECT_EQ(parsed.TagCount, 0) << markup;
    for (const std::string_view separator : {"\\&", "^/"}) {
      TStringArray pieces;
      ASSERT_EQ(SplitString(markup + std::string(separator) + markup, separator, pieces, true), 2)
          << markup << " with " << separator;
      for (const std::string& piece : pieces) {
        parsed.SetText(piece);
        EXPECT_EQ(parsed.Plain, text) << piece;
      }
    }
  }
}

}  // namespace
