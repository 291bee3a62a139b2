// TJsonValue: a small JSON document model with a parser and a writer, for the
// readable forms of the data tools (scenes, data sources). Objects keep their
// members in the order written; numbers are doubles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TJsonValue {
 public:
  enum class TKind { Null, Boolean, Number, String, Array, Object };
  using TMember = std::pair<std::string, TJsonValue>;

  TJsonValue() = default;
  TJsonValue(std::nullptr_t) {}
  TJsonValue(bool value) : Kind_(TKind::Boolean), Number_(value ? 1 : 0) {}
  TJsonValue(double value) : Kind_(TKind::Number), Number_(value) {}
  TJsonValue(int32_t value) : Kind_(TKind::Number), Number_(value) {}
  TJsonValue(std::string value) : Kind_(TKind::String), Text_(std::move(value)) {}
  TJsonValue(const char* value) : Kind_(TKind::String), Text_(value) {}
  static TJsonValue Array() { return TJsonValue(TKind::Array); }
  static TJsonValue Object() { return TJsonValue(TKind::Object); }
  // The shortest decimal that reads back as the same single: 0.1f is written "0.1".
  static TJsonValue Single(float value);

  TKind Kind() const { return Kind_; }
  bool IsNull() const { return Kind_ == TKind::Null; }
  bool IsBoolean() const { return Kind_ == TKind::Boolean; }
  bool IsNumber() const { return Kind_ == TKind::Number; }
  bool IsString() const { return Kind_ == TKind::String; }
  bool IsArray() const { return Kind_ == TKind::Array; }
  bool IsObject() const { return Kind_ == TKind::Object; }

  bool Boolean() const { return Number_ != 0; }
  double Number() const { return Number_; }
  const std::string& String() const { return Text_; }
  // Elements of an array.
  const std::vector<TJsonValue>& Elements() const { return Elements_; }
  TJsonValue& Append(TJsonValue value);
  // Members of an object, in order.
  const std::vector<TMember>& Members() const { return Members_; }
  // Appends a member (names may repeat; Find returns the last).
  TJsonValue& Set(std::string name, TJsonValue value);
  // The last member of that name, or null.
  const TJsonValue* Find(std::string_view name) const;

  bool operator==(const TJsonValue& other) const = default;

 private:
  explicit TJsonValue(TKind kind) : Kind_(kind) {}

  TKind Kind_ = TKind::Null;
  double Number_ = 0;
  std::string Text_;
  std::vector<TJsonValue> Elements_;
  std::vector<TMember> Members_;
};

// Parses a whole document (nesting at most 256 deep). False with a message
// naming the line and column on a syntax error.
bool ParseJson(std::string_view text, TJsonValue& value, std::string& error);

// The document indented by two spaces per level; arrays of plain values stay
// on one line. Ends with a line break.
std::string WriteJson(const TJsonValue& value);
