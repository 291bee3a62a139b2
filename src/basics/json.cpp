// The JSON parser (strict: no comments, no trailing commas) and the writer.
#include "basics/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Deeper nesting fails rather than recursing further; Value checks the depth on entry at every
// array or object level.
constexpr int kMaxDepth = 256;

// The shortest text that reads back as the same value; independent of the locale.
template <typename TReal>
std::string Shortest(TReal value) {
  // Without a format, to_chars gives the shortest round-trip form, and 64 characters hold any
  // double.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

class TParser {
 public:
  explicit TParser(std::string_view text) : Text(text) {}

  // Whitespace before and after the top value is allowed; anything else after it fails, with its
  // position.
  bool Document(TJsonValue& value, std::string& error) {
    SkipSpace();
    if (!Value(value, 0)) {
      error = Error;
      return false;
    }
    SkipSpace();
    if (At < Text.size()) {
      Fail("text after the document");
      error = Error;
      return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& message) {
    if (!Error.empty()) return false;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < At && i < Text.size(); ++i) {
      if (Text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    Error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
    return false;
  }

  void SkipSpace() {
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r')) ++At;
  }

  // substr clips at the end of the text, so a truncated "tru" fails instead of reading past the
  // end.
  bool Literal(std::string_view word) {
    if (Text.substr(At, word.size()) != word) return Fail("unknown word");
    At += word.size();
    return true;
  }

  // Dispatches on the first character. Anything not a container, string or literal goes to
  // NumberValue, which reports a stray character as "expected a value".
  bool Value(TJsonValue& value, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    if (At >= Text.size()) return Fail("unexpected end of text");
    switch (Text[At]) {
      case '{': return ObjectValue(value, depth);
      case '[': return ArrayValue(value, depth);
      case '"': {
        std::string text;
        if (!StringValue(text)) return false;
        value = TJsonValue(std::move(text));
        return true;
      }
      case 't': value = TJsonValue(true); return Literal("true");
      case 'f': value = TJsonValue(false); return Literal("false");
      case 'n': value = TJsonValue(); return Literal("null");
      default: return NumberValue(value);
    }
  }

  // Expects At on '{'. An empty object is accepted only right after the brace; after a comma a
  // member name must follow, so a trailing comma fails there.
  bool ObjectValue(TJsonValue& value, int depth) {
    value = TJsonValue::Object();
    ++At;
    SkipSpace();
    if (At < Text.size() && Text[At] == '}') {
      ++At;
      return true;
    }
    for (;;) {
      SkipSpace();
      std::string name;
      if (At >= Text.size() || Text[At] != '"') return Fail("expected a member name");
      if (!StringValue(name)) return false;
      SkipSpace();
      if (At >= Text.size() || Text[At] != ':') return Fail("expected ':'");
      ++At;
      SkipSpace();
      TJsonValue member;
      if (!Value(member, depth + 1)) return false;
      value.Set(std::move(name), std::move(member));
      SkipSpace();
      if (At < Text.size() && Text[At] == ',') {
        ++At;
        continue;
      }
      if (At < Text.size() && Text[At] == '}') {
        ++At;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  // Same structure as ObjectValue: after a trailing comma, Value meets ']' and reports "expected a
  // value".
  bool ArrayValue(TJsonValue& value, int depth) {
    value = TJsonValue::Array();
    ++At;
    SkipSpace();
    if (At < Text.size() && Text[At] == ']') {
      ++At;
      return true;
    }
    for (;;) {
      SkipSpace();
      TJsonValue element;
      if (!Value(element, depth + 1)) return false;
      value.Append(std::move(element));
      SkipSpace();
      if (At < Text.size() && Text[At] == ',') {
        ++At;
        continue;
      }
      if (At < Text.size() && Text[At] == ']') {
        ++At;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  // Exactly four hex digits are required: from_chars must consume all of them, so "12G4" stops
  // early and fails.
  bool Hex4(uint32_t& code) {
    if (At + 4 > Text.size()) return Fail("short \\u escape");
    const auto result = std::from_chars(Text.data() + At, Text.data() + At + 4, code, 16);
    if (result.ptr != Text.data() + At + 4) return Fail("bad \\u escape");
    At += 4;
    return true;
  }

  // Picks one to four UTF-8 bytes by range: 0x41 stays one byte, 0xE9 becomes C3 A9, and 0x20AC
  // becomes E2 82 AC.
  static void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
      text += char(code);
    } else if (code < 0x800) {
      text += char(0xC0 | code >> 6);
      text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += char(0xE0 | code >> 12);
      text += char(0x80 | (code >> 6 & 0x3F));
      text += char(0x80 | (code & 0x3F));
    } else {
      text += char(0xF0 | code >> 18);
      text += char(0x80 | (code >> 12 & 0x3F));
      text += char(0x80 | (code >> 6 & 0x3F));
      text += char(0x80 | (code & 0x3F));
    }
  }

  // Expects At on the opening quote and leaves it just past the closing one. Bytes of 0x80 and
  // above are copied as they are.
  bool StringValue(std::string& text) {
    ++At;  // the opening quote
    while (At < Text.size()) {
      const char c = Text[At++];
      if (c == '"') return true;
      if (uint8_t(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        text += c;
        continue;
      }
      // A backslash as the last character leaves the loop and fails as an unterminated string.
      if (At >= Text.size()) break;
      const char escape = Text[At++];
      switch (escape) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          uint32_t code;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && Text.substr(At, 2) == "\\u") {
            At += 2;
            uint32_t low;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("bad surrogate pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(text, code);
          break;
        }
        default: return Fail("unknown escape");
      }
    }
    return Fail("unterminated string");
  }

  // Checks the number grammar by hand (optional minus, digits, optional fraction and exponent),
  // then lets from_chars convert exactly that span. A leading '+' or a bare '.' fails as "expected
  // a value".
  bool NumberValue(TJsonValue& value) {
    const size_t start = At;
    if (At < Text.size() && Text[At] == '-') ++At;
    auto digits = [&] {
      const size_t first = At;
      while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') ++At;
      return At > first;
    };
    if (!digits()) return Fail("expected a value");
    if (At < Text.size() && Text[At] == '.') {
      ++At;
      if (!digits()) return Fail("expected digits after '.'");
    }
    if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
      ++At;
      if (At < Text.size() && (Text[At] == '+' || Text[At] == '-')) ++At;
      if (!digits()) return Fail("expected an exponent");
    }
    double number = 0;
    const auto result = std::from_chars(Text.data() + start, Text.data() + At, number);
    // from_chars reports a magnitude that a double cannot hold, such as 1e400, as out of range,
    // and this becomes an error rather than infinity.
    if (result.ec != std::errc()) return Fail("number out of range");
    value = TJsonValue(number);
    return true;
  }

  std::string_view Text;
  size_t At = 0;
  std::string Error;
};

void WriteString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (uint8_t(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(c)));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

bool IsPlain(const TJsonValue& value) { return !value.IsArray() && !value.IsObject(); }

// Indents by two spaces. An array holding only scalars stays on one line, as [1, 2, 3]. An array
// holding any container, and every non-empty object, puts each entry on its own line at indent + 2
// and the closing bracket at indent. Non-finite numbers are written as null, since JSON has no
// form for them.
void WriteValue(std::string& out, const TJsonValue& value, int indent) {
  const std::string inner(size_t(indent + 2), ' ');
  switch (value.Kind()) {
    case TJsonValue::TKind::Null: out += "null"; return;
    case TJsonValue::TKind::Boolean: out += value.Boolean() ? "true" : "false"; return;
    case TJsonValue::TKind::Number: out += std::isfinite(value.Number()) ? Shortest(value.Number()) : "null"; return;
    case TJsonValue::TKind::String: WriteString(out, value.String()); return;
    case TJsonValue::TKind::Array: {
      const auto& elements = value.Elements();
      bool plain = true;
      for (const TJsonValue& element : elements) plain = plain && IsPlain(element);
      out += '[';
      for (size_t i = 0; i < elements.size(); ++i) {
        if (plain) {
          if (i) out += ", ";
        } else {
          out += i ? ",\n" : "\n";
          out += inner;
        }
        WriteValue(out, elements[i], indent + 2);
      }
      if (!plain && !elements.empty()) out += "\n" + std::string(size_t(indent), ' ');
      out += ']';
      return;
    }
    case TJsonValue::TKind::Object: {
      const auto& members = value.Members();
      out += '{';
      for (size_t i = 0; i < members.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += inner;
        WriteString(out, members[i].first);
        out += ": ";
        WriteValue(out, members[i].second, indent + 2);
      }
      if (!members.empty()) out += "\n" + std::string(size_t(indent), ' ');
      out += '}';
      return;
    }
  }
}

}  // namespace

// Goes through the single's shortest decimal text, so 0.1f becomes the double 0.1 rather than
// 0.100000001490116..., and is written back as 0.1.
TJsonValue TJsonValue::Single(float value) {
  if (!std::isfinite(value)) return TJsonValue(double(value));
  const std::string text = Shortest(value);
  double nearest = 0;
  std::from_chars(text.data(), text.data() + text.size(), nearest);
  return TJsonValue(nearest);
}

TJsonValue& TJsonValue::Append(TJsonValue value) {
  Elements_.push_back(std::move(value));
  return Elements_.back();
}

// Appends without looking for an existing name, so duplicate names are all kept in order.
TJsonValue& TJsonValue::Set(std::string name, TJsonValue value) {
  Members_.emplace_back(std::move(name), std::move(value));
  return Members_.back().second;
}

// Searches from the newest member backward, so of two equal names the later one is found; the
// search is linear in the member count.
const TJsonValue* TJsonValue::Find(std::string_view name) const {
  for (auto it = Members_.rbegin(); it != Members_.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

// On failure error is set and value may hold a partly built tree.
bool ParseJson(std::string_view text, TJsonValue& value, std::string& error) {
  return TParser(text).Document(value, error);
}

std::string WriteJson(const TJsonValue& value) {
  std::string out;
  WriteValue(out, value, 0);
  out += '\n';
  return out;
}
