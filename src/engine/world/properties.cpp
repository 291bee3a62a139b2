// Building and searching property lists.
#include "engine/world/properties.h"

#include <utility>

int32_t AddProperty(TProperties& List, std::string_view Name, uint32_t Type, int32_t Value) {
  TProperty prop;
  // The name is cut to 31 characters; the type is matched on its low byte, so a
  // ResourcePropertyType value still counts as a resource.
  prop.Name = std::string(Name.substr(0, kPropertyNameMaxLength));
  prop.Type = Type;
  // A boolean given 5 is stored as 1; other types keep Value unchanged.
  prop.Value = (Type & 0xFF) == ptBoolean ? (Value != 0 ? 1 : 0) : Value;
  List.push_back(std::move(prop));
  return int32_t(List.size()) - 1;
}

int32_t AddSingleProperty(TProperties& List, std::string_view Name, float Value) {
  // bit_cast keeps the float's exact bits, and TProperty::Single reverses it.
  return AddProperty(List, Name, ptReal, std::bit_cast<int32_t>(Value));
}

int32_t AddShortTextProperty(TProperties& List, std::string_view Name, std::string_view Text) {
  const int32_t index = AddProperty(List, Name, ptShortText, 0);
  List[size_t(index)].Text = std::string(Text);
  return index;
}

int32_t AddTextProperty(TProperties& List, std::string_view Name, std::string_view Text) {
  const int32_t index = AddProperty(List, Name, ptText, 0);
  // SetPropertyString replaces the type word that AddProperty wrote, adding the length.
  SetPropertyString(List[size_t(index)], Text);
  return index;
}

void SetPropertyString(TProperty& Prop, std::string_view Text) {
  Prop.Text = std::string(Text);
  // The length is the view's byte count; "hello" gives 5 << 8 | 10, which is 1290.
  Prop.Type = uint32_t(Text.size()) << 8 | ptText;
  Prop.Value = 0;
}

// The search is linear and the first match wins, so a later duplicate name is never found.
const TProperty* FindProperty(const TProperties& List, std::string_view Name) {
  for (const TProperty& prop : List)
    if (prop.Name == Name) return &prop;
  return nullptr;
}

TProperty* FindProperty(TProperties& List, std::string_view Name) {
  return const_cast<TProperty*>(FindProperty(std::as_const(List), Name));
}

int32_t GetPropertyValue(const TProperties& List, std::string_view Name, int32_t Default) {
  const TProperty* prop = FindProperty(List, Name);
  return prop ? prop->Value : Default;
}

float GetPropertySingle(const TProperties& List, std::string_view Name, float Default) {
  const TProperty* prop = FindProperty(List, Name);
  return prop ? prop->Single() : Default;
}

bool GetPropertyBool(const TProperties& List, std::string_view Name, bool Default) {
  const TProperty* prop = FindProperty(List, Name);
  return prop ? prop->Value != 0 : Default;
}

std::string GetPropertyText(const TProperties& List, std::string_view Name, std::string_view Default) {
  const TProperty* prop = FindProperty(List, Name);
  // When there is no match, Default is copied into the returned string.
  return std::string(prop ? std::string_view(prop->Text) : Default);
}
