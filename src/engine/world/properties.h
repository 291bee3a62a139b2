// Named, typed item properties: the list through which scene files, tools and
// GUI editors read and write an item's settings by display name.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Type codes (the low byte of TProperty::Type).
enum TPropertyType : uint32_t {
  ptCount = 1,      // integer used for counts and percentages
  ptInteger = 2,
  ptReal = 3,       // Value holds the bits of a single
  ptShortText = 4,  // Text, at most 31 characters when stored
  ptColor = 5,      // packed colour; its user decides the byte order
  ptResource = 6,   // resource index, -1 none; bits 8 and up: the resource kind expected
  ptBoolean = 7,    // 0 or 1
  ptGroup = 8,      // heading of a group; no value
  ptGroupEnd = 9,   // end of the current group; empty name, no value
  ptText = 10,      // Text; bits 8 and up: its length in characters
};

inline constexpr size_t kPropertyNameMaxLength = 31;

struct TProperty {
  std::string Name;  // compared exactly
  uint32_t Type = 0;
  int32_t Value = 0;
  std::string Text;  // the value of the two text types

  uint32_t Code() const { return Type & 0xFF; }
  uint32_t Extra() const { return Type >> 8; }
  float Single() const { return std::bit_cast<float>(Value); }
};

using TProperties = std::vector<TProperty>;

constexpr uint32_t ResourcePropertyType(int32_t Kind) { return ptResource | uint32_t(Kind) << 8; }

// Appends a property (name cut to 31 characters; a boolean becomes 0 or 1);
// returns its index.
int32_t AddProperty(TProperties& List, std::string_view Name, uint32_t Type, int32_t Value);
int32_t AddSingleProperty(TProperties& List, std::string_view Name, float Value);
int32_t AddShortTextProperty(TProperties& List, std::string_view Name, std::string_view Text);
// A type-10 text, its length in the type word.
int32_t AddTextProperty(TProperties& List, std::string_view Name, std::string_view Text);
// Makes the property a type-10 text of that value.
void SetPropertyString(TProperty& Prop, std::string_view Text);

// The first property of exactly that name, or null.
const TProperty* FindProperty(const TProperties& List, std::string_view Name);
TProperty* FindProperty(TProperties& List, std::string_view Name);
// The value of the first property of that name, else Default.
int32_t GetPropertyValue(const TProperties& List, std::string_view Name, int32_t Default);
float GetPropertySingle(const TProperties& List, std::string_view Name, float Default);
bool GetPropertyBool(const TProperties& List, std::string_view Name, bool Default);
std::string GetPropertyText(const TProperties& List, std::string_view Name, std::string_view Default);
