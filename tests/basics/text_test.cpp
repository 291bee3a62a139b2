/*
 * Table-driven tests of the text, numeric, index-sort and date helpers. Each case passes its input
 * to the failure message, so a failing case names itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "basics/date_time.h"
#include "basics/index_sort.h"
#include "basics/numeric.h"
#include "basics/text.h"

TEST(Text, SplitStringCountsPiecesWithAndWithoutEmptyOnes) {
  struct Case {
    const char* text;
    bool keepEmpty;
    TStringArray pieces;
  };
  // The separator is the two characters backslash and ampersand. Without keepEmpty, empty pieces
  // before, between or after separators are dropped. With keepEmpty, an empty text gives one empty
  // piece and a trailing separator gives a trailing empty piece.
  const Case cases[] = {
      {"a\\&\\&b", false, {"a", "b"}},
      {"a\\&\\&b", true, {"a", "", "b"}},
      {"abc", false, {"abc"}},
      {"", false, {}},
      {"", true, {""}},
      {"a\\&", true, {"a", ""}},
      {"\\&a", false, {"a"}},
  };
  for (const Case& c : cases) {
    // Starting from a stale piece checks that SplitString replaces the array's contents instead of
    // appending to them.
    TStringArray pieces{"stale"};
    EXPECT_EQ(SplitString(c.text, "\\&", pieces, c.keepEmpty), int32_t(c.pieces.size())) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(Text, FillTemplateTakesArgumentsByNumberOrInTurn) {
  struct Case {
    const char* pattern;
    TStringArray arguments;
    const char* result;
  };
  // %An% takes argument n, counting from 1, and a number out of range falls back to the first
  // argument. %% takes the next argument in turn and repeats the last one once they run out. Other
  // characters between the marks are dropped, and with no arguments a mark becomes empty.
  const Case cases[] = {
      {"%A2% beats %A1%", {"Ann", "Bob"}, "Bob beats Ann"},
      {"%% and %%", {"Ann", "Bob"}, "Ann and Bob"},
      {"%% and %%", {"", "Bob"}, " and "},
      {"%% %% %%", {"Ann", "Bob"}, "Ann Bob Bob"},  // never past the last
      {"%A9%!", {"Ann", "Bob"}, "Ann!"},           // out of range selects 1
      {"%xA2y%", {"Ann", "Bob"}, "Bob"},           // other characters dropped
      {"version %%", {"1.0ss"}, "version 1.0ss"},
      {"%%", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTemplate(c.pattern, c.arguments), c.result) << c.pattern;
}

TEST(Text, CleanNamesLoseControlCharactersAndAreCut) {
  const struct {
    std::string text;
    size_t length;
    std::string name;
  } cases[] = {
      {"Ann\tBo\x7F\n", 31, "AnnBo"},
      {std::string(100000, 'x'), 31, std::string(31, 'x')},
      {"\x01\x02" + std::string(40, 'y'), 4, "yyyy"},  // cut after the dropped characters
      {"Ren\xE9" "e^<C>", 31, "Ren\xE9" "e^<C>"},     // other bytes and markup stay
  };
  // Control characters, including tab, newline and 0x7F, are dropped before the cut, so the length
  // counts only kept characters. Bytes above 0x7F and markup remain.
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.text, c.length), c.name) << c.text.substr(0, 40);
}

TEST(Text, TrimHexAndBuffers) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  // Only spaces are trimmed, so a leading tab stays.
  EXPECT_EQ(TrimSpaces("\tx "), "\tx");
  EXPECT_EQ(TrimSpaces("   "), "");

  // Eight hex digits fill all 32 bits, so FFFFD000 comes back as a negative int32. An empty text,
  // a non-hex character or a ninth digit gives the default.
  EXPECT_EQ(HexToIntDef("FFFFD000", 1), int32_t(0xFFFFD000));
  EXPECT_EQ(HexToIntDef("1a", 1), 26);
  EXPECT_EQ(HexToIntDef("", 1), 1);
  EXPECT_EQ(HexToIntDef("12G", 1), 1);
  EXPECT_EQ(HexToIntDef("100000000", 1), 1);

  EXPECT_EQ(BufferToString("abc", 2), "ab");
  EXPECT_EQ(BufferToString(nullptr, 2), "");
  EXPECT_EQ(BufferToString("abc", 0), "");
  // A decimal comma is turned into a point.
  EXPECT_EQ(NormalizeDecimal("1,5"), "1.5");  // the "C" locale
  EXPECT_TRUE(SameText("Ind_Tank", "IND_TANK"));
  EXPECT_FALSE(SameText("Tank", "Tanks"));
}

TEST(Numeric, BlendColorPixelBytesAndFastInvSqrt) {
  // Each channel is mixed separately: halfway between 0xFF and 0x00 gives 0x80 in two channels.
  // The factor is clamped to 0..1, as -1 and 2 show.
  EXPECT_EQ(BlendColor(0x000000FF, 0x0000FF00, 0.5f), 0x00008080u);
  EXPECT_EQ(BlendColor(0x11223344, 0xFFFFFFFF, -1), 0x11223344u);
  EXPECT_EQ(BlendColor(0x11223344, 0xFFFFFFFF, 2), 0xFFFFFFFFu);

  EXPECT_EQ(PixelFormatBytes(29), 4);
  EXPECT_EQ(PixelFormatBytes(30), 0);
  EXPECT_EQ(PixelFormatBytes(28), 3);
  EXPECT_EQ(PixelFormatBytes(14), 1);
  EXPECT_EQ(PixelFormatBytes(25), 2);
  // Formats the function does not cover, such as 30 and -1, give 0 bytes.
  EXPECT_EQ(PixelFormatBytes(-1), 0);

  for (float x : {0.01f, 1.0f, 2.0f, 100.0f, 12345.0f})
    EXPECT_NEAR(FastInvSqrt(x) * std::sqrt(x), 1.0f, 0.01f) << x;
  // Negative zero counts as zero, not as negative.
  EXPECT_EQ(Sign(-0.0f), 0);
  EXPECT_EQ(SingleMin(1, 1), 1);
}

// The three sorts fill an index array with an ordering of the keys and leave the keys where they
// are.
TEST(IndexSort, OrdersKeysBothWaysWithoutMovingThem) {
  std::mt19937 random(5);
  TIndArray ints(500);
  // Drawing 500 keys from 0 to 49 forces many ties, which the order check must accept.
  for (int32_t& key : ints) key = int32_t(random() % 50);  // many equal keys
  TSingleArray singles(ints.begin(), ints.end());
  TStringArray strings;
  for (int32_t key : ints) strings.push_back("k" + std::to_string(key));
  const TIndArray keptInts = ints;

  for (bool ascending : {true, false}) {
    TIndArray order(ints.size());
    // Checks that neighbouring keys never step the wrong way, then sorts a copy of the order to
    // confirm it is a permutation of 0 to n-1.
    auto inOrder = [&](const auto& keys) {
      for (size_t i = 1; i < order.size(); ++i) {
        const auto& a = keys[size_t(order[i - 1])];
        const auto& b = keys[size_t(order[i])];
        if (ascending ? b < a : a < b) return false;
      }
      TIndArray sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int32_t(i)) return false;
      return true;
    };
    SortIndexByInts(int32_t(ints.size()), ints, order, ascending);
    EXPECT_TRUE(inOrder(ints));
    SortIndexBySingles(int32_t(singles.size()), singles, order, ascending);
    EXPECT_TRUE(inOrder(singles));
    SortIndexByStrings(int32_t(strings.size()), strings, order, ascending);
    EXPECT_TRUE(inOrder(strings));
  }
  EXPECT_EQ(ints, keptInts);

  TIndArray order(3, -1);
  // With a count of 0 the order array is left untouched, still -1 throughout.
  SortIndexByStrings(0, strings, order, true);
  EXPECT_EQ(order, (TIndArray{-1, -1, -1}));
}

TEST(DateTime, FormatsDaysSince1899AsIso) {
  // The fraction is the time of day: 0.25 gives 06:00. A negative value such as -1.5 counts back
  // from day 0 and still lands on 12:00. NaN and values too large to be a date give "invalid".
  EXPECT_EQ(DateTimeToIso(45000.5), "2023-03-15T12:00:00");
  EXPECT_EQ(DateTimeToIso(0.25), "1899-12-30T06:00:00");
  EXPECT_EQ(DateTimeToIso(-1.5), "1899-12-28T12:00:00");
  EXPECT_EQ(DateTimeToIso(std::nan("")), "invalid");
  EXPECT_EQ(DateTimeToIso(1e300), "invalid");
  // The current time must lie past day 45000.
  EXPECT_GT(NowAsDateTime(), 45000.0);
}
