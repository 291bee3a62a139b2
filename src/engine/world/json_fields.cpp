// The typed JSON members of the scene and item forms.
#include "engine/world/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "basics/name_field.h"
#include "engine/render/material.h"

namespace {

// Checks only the array's shape; Element checks each entry and adds its index to the path, as in
// "scale[1]: expected a number".
const TJsonValue& Elements(const TJsonValue& Value, size_t Count, const std::string& Path) {
  if (!Value.IsArray() || Value.Elements().size() != Count)
    throw EJsonField(Path, "expected an array of " + std::to_string(Count) + " numbers");
  return Value;
}

float Element(const TJsonValue& Array, size_t I, const std::string& Path) {
  return JsonSingle(Array.Elements()[I], Path + "[" + std::to_string(I) + "]");
}

}  // namespace

TJsonValue Vector3Json(const TVector3& V) {
  TJsonValue array = TJsonValue::Array();
  for (float value : {V.X, V.Y, V.Z}) array.Append(TJsonValue::Single(value));
  return array;
}

TJsonValue QuaternionJson(const TQuaternion& Q) {
  TJsonValue array = TJsonValue::Array();
  // W comes first, the same order as the stream's quaternion and JsonQuaternion.
  for (float value : {Q.W, Q.X, Q.Y, Q.Z}) array.Append(TJsonValue::Single(value));
  return array;
}

TJsonValue ColorValueJson(const TColorValue& C) {
  TJsonValue array = TJsonValue::Array();
  for (float value : {C.R, C.G, C.B, C.A}) array.Append(TJsonValue::Single(value));
  return array;
}

TJsonValue ColorJson(uint32_t Color) {
  char text[12];
  // "0x" plus eight hex digits and the terminator fill 11 of the 12 bytes; 0xFF808080 gives
  // "0xFF808080".
  std::snprintf(text, sizeof text, "0x%08X", Color);
  return TJsonValue(text);
}

TJsonValue PassJson(const TRenderPass& Pass) {
  TJsonValue pass = TJsonValue::Object();
  pass.Set("srcBlend", Pass.SrcBlend);
  pass.Set("destBlend", Pass.DestBlend);
  pass.Set("fog", Pass.Fog);
  pass.Set("depthWrite", Pass.DepthWrite);
  pass.Set("depthFunc", Pass.DepthFunc);
  pass.Set("alphaFunc", Pass.AlphaFunc);
  pass.Set("alphaRef", Pass.AlphaRef);
  // A pass without a material becomes JSON null, which JsonPass reads back as an empty name.
  pass.Set("material", Pass.Material ? TJsonValue(Pass.Material->Name) : TJsonValue());
  return pass;
}

const TJsonValue* JsonMember(const TJsonValue& Object, std::string_view Name, const std::string& Path) {
  if (!Object.IsObject()) throw EJsonField(Path, "expected an object");
  return Object.Find(Name);
}

int32_t JsonInt32(const TJsonValue& Value, const std::string& Path) {
  const double number = Value.Number();
  // Fractions and out-of-range values are rejected: 2.5 and 2147483648 fail, while 3.0 gives 3.
  if (!Value.IsNumber() || number != std::trunc(number) || number < INT32_MIN || number > INT32_MAX)
    throw EJsonField(Path, "expected a whole number of 32 bits");
  return int32_t(number);
}

uint32_t JsonUInt32(const TJsonValue& Value, const std::string& Path) {
  const double number = Value.Number();
  // -1 and 4294967296 fail, as does 1.5.
  if (!Value.IsNumber() || number != std::trunc(number) || number < 0 || number > UINT32_MAX)
    throw EJsonField(Path, "expected a whole number from 0 to 4294967295");
  return uint32_t(number);
}

float JsonSingle(const TJsonValue& Value, const std::string& Path) {
  if (!Value.IsNumber()) throw EJsonField(Path, "expected a number");
  // The double is narrowed to float, so digits beyond single precision are lost.
  return float(Value.Number());
}

bool JsonBool(const TJsonValue& Value, const std::string& Path) {
  if (!Value.IsBoolean()) throw EJsonField(Path, "expected true or false");
  return Value.Boolean();
}

const std::string& JsonString(const TJsonValue& Value, const std::string& Path) {
  if (!Value.IsString()) throw EJsonField(Path, "expected a string");
  return Value.String();
}

const std::string& JsonName(const TJsonValue& Value, const std::string& Path) {
  const std::string& name = JsonString(Value, Path);
  if (name.size() > size_t(kNameFieldMaxLength)) throw EJsonField(Path, "longer than 31 characters");
  return name;
}

uint32_t JsonColor(const TJsonValue& Value, const std::string& Path) {
  // A number is taken as the raw 32-bit colour word.
  if (Value.IsNumber()) return JsonUInt32(Value, Path);
  const std::string& text = JsonString(Value, Path);
  uint32_t color = 0;
  const char* end = text.data() + text.size();
  // Accepts "0x" or "0X" followed by one to eight hex digits that from_chars must consume
  // entirely: "0x" fails on length, and "0x12G4" or "0x-1" stop early and fail.
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
      std::from_chars(text.data() + 2, end, color, 16).ptr != end)
    throw EJsonField(Path, "expected a colour such as \"0xFF808080\"");
  return color;
}

TVector3 JsonVector3(const TJsonValue& Value, const std::string& Path) {
  const TJsonValue& array = Elements(Value, 3, Path);
  // A braced list evaluates its elements left to right, so the first bad element is the one
  // reported.
  return {Element(array, 0, Path), Element(array, 1, Path), Element(array, 2, Path)};
}

TQuaternion JsonQuaternion(const TJsonValue& Value, const std::string& Path) {
  const TJsonValue& array = Elements(Value, 4, Path);
  return {Element(array, 0, Path), Element(array, 1, Path), Element(array, 2, Path), Element(array, 3, Path)};
}

TColorValue JsonColorValue(const TJsonValue& Value, const std::string& Path) {
  const TJsonValue& array = Elements(Value, 4, Path);
  return {Element(array, 0, Path), Element(array, 1, Path), Element(array, 2, Path), Element(array, 3, Path)};
}

TRenderPass JsonPass(const TJsonValue& Value, const std::string& Path, std::string& Material) {
  TRenderPass pass;
  // Members that are absent leave the TRenderPass default in place.
  ReadJsonMember(Value, "srcBlend", Path, pass.SrcBlend, JsonInt32);
  ReadJsonMember(Value, "destBlend", Path, pass.DestBlend, JsonInt32);
  ReadJsonMember(Value, "fog", Path, pass.Fog, JsonBool);
  ReadJsonMember(Value, "depthWrite", Path, pass.DepthWrite, JsonBool);
  ReadJsonMember(Value, "depthFunc", Path, pass.DepthFunc, JsonInt32);
  ReadJsonMember(Value, "alphaFunc", Path, pass.AlphaFunc, JsonInt32);
  ReadJsonMember(Value, "alphaRef", Path, pass.AlphaRef, JsonInt32);
  // No material member gives "Default", while an explicit null gives the empty name; a string must
  // pass JsonName at "<path>.material".
  Material = "Default";
  if (const TJsonValue* material = JsonMember(Value, "material", Path))
    Material = material->IsNull() ? "" : JsonName(*material, Path + ".material");
  return pass;
}
