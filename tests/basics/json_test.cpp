// The JSON reader and writer: documents come back as written, numbers keep
// their exact values, and bad text is refused with its line and column.
#include <gtest/gtest.h>

#include "basics/json.h"

namespace {

// On bad text, this fails the current test with the parser's message but still returns the value.
TJsonValue Parse(std::string_view text) {
  TJsonValue value;
  std::string error;
  EXPECT_TRUE(ParseJson(text, value, error)) << error;
  return value;
}

TEST(Json, DocumentsComeBackAsWritten) {
  const std::string text =
      "{\n"
      "  \"name\": \"caf\\u00e9 \\\"\\t\\\\\",\n"
      "  \"numbers\": [0, -12, 0.1, 1e+30, 2147483647],\n"
      "  \"empty\": {},\n"
      "  \"list\": [\n"
      "    {\n"
      "      \"flag\": true,\n"
      "      \"none\": null\n"
      "    },\n"
      "    []\n"
      "  ]\n"
      "}\n";
  const TJsonValue value = Parse(text);
  EXPECT_EQ(value.Find("name")->String(), "caf\xC3\xA9 \"\t\\");
  EXPECT_EQ(value.Find("numbers")->Elements()[4].Number(), 2147483647.0);
  EXPECT_EQ(value.Find("missing"), nullptr);
  EXPECT_EQ(WriteJson(value), "{\n  \"name\": \"caf\xC3\xA9 \\\"\\t\\\\\",\n" + text.substr(text.find("  \"numbers")));
  EXPECT_EQ(Parse(WriteJson(value)), value);
}

// Each float is written as the shortest decimal that reads back as the same float, so 0.1f gives
// "0.1" rather than its longer double expansion.
TEST(Json, SinglesAreWrittenShortAndReadBackExactly) {
  for (float single : {0.1f, 1.0f / 3, 3.4028235e38f, -1e-30f, 16777217.0f, 1.5707964f}) {
    const std::string text = WriteJson(TJsonValue::Single(single));
    EXPECT_EQ(float(Parse(text).Number()), single) << text;
  }
  EXPECT_EQ(WriteJson(TJsonValue::Single(0.1f)), "0.1\n");
}

// Lines and columns count from 1: in {"a": 1,} the closing brace is character 9. Errors that
// belong to the whole text carry no place. A depth limit refuses 100000 open brackets.
TEST(Json, BadTextIsRefusedWithItsPlace) {
  struct TCase {
    const char* Text;
    const char* Error;
  };
  for (const TCase& c :
       {TCase{"{\"a\": 1,}", "line 1, column 9: expected a member name"},
        TCase{"[1 2]", "line 1, column 4: expected ',' or ']'"},
        TCase{"{\n  \"a\": tru}", "line 2, column 8: unknown word"}, TCase{"\"open", "unterminated string"},
        TCase{"1e999", "number out of range"}, TCase{"[1] 2", "text after the document"},
        TCase{"", "unexpected end of text"}, TCase{"\"\\x\"", "unknown escape"}}) {
    TJsonValue value;
    std::string error;
    EXPECT_FALSE(ParseJson(c.Text, value, error)) << c.Text;
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Text << ": " << error;
  }
  TJsonValue value;
  std::string error;
  EXPECT_FALSE(ParseJson(std::string(100000, '['), value, error));
  EXPECT_NE(error.find("nesting too deep"), std::string::npos);
}

}  // namespace
