// Typed members of the JSON forms of scenes and items: the math values and
// colours in both directions, and checked reading that fails with the
// member's path ("items[2].properties.Radius: expected a number").
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "basics/json.h"
#include "engine/render/render_types.h"
#include "math/color.h"
#include "math/quaternion.h"
#include "math/vector.h"

class TItem;
class TWorld;

// A JSON value that cannot be used where it stands.
class EJsonField : public std::runtime_error {
 public:
  EJsonField(const std::string& Path, const std::string& What) : std::runtime_error(Path + ": " + What) {}
};

TJsonValue Vector3Json(const TVector3& V);
TJsonValue QuaternionJson(const TQuaternion& Q);
TJsonValue ColorValueJson(const TColorValue& C);
// A 32-bit colour word as "0xAARRGGBB".
TJsonValue ColorJson(uint32_t Color);
TJsonValue PassJson(const TRenderPass& Pass);

// The member of that name of an object, or null when it is absent; fails
// when Object is not an object.
const TJsonValue* JsonMember(const TJsonValue& Object, std::string_view Name, const std::string& Path);
int32_t JsonInt32(const TJsonValue& Value, const std::string& Path);
uint32_t JsonUInt32(const TJsonValue& Value, const std::string& Path);
float JsonSingle(const TJsonValue& Value, const std::string& Path);
bool JsonBool(const TJsonValue& Value, const std::string& Path);
const std::string& JsonString(const TJsonValue& Value, const std::string& Path);
// At most 31 characters, as name fields store them.
const std::string& JsonName(const TJsonValue& Value, const std::string& Path);
// A "0x" hexadecimal string or a number.
uint32_t JsonColor(const TJsonValue& Value, const std::string& Path);
TVector3 JsonVector3(const TJsonValue& Value, const std::string& Path);
TQuaternion JsonQuaternion(const TJsonValue& Value, const std::string& Path);
TColorValue JsonColorValue(const TJsonValue& Value, const std::string& Path);
// The pass fields present in Value over the default pass; the material name goes to Material.
TRenderPass JsonPass(const TJsonValue& Value, const std::string& Path, std::string& Material);
// Reads the member into Target when present.
template <typename TField, typename TRead>
void ReadJsonMember(const TJsonValue& Object, std::string_view Name, const std::string& Path, TField& Target,
                    TRead Read) {
  if (const TJsonValue* member = JsonMember(Object, Name, Path)) Target = Read(*member, Path + "." + std::string(Name));
}

// An item with its children from its JSON form at Path (EJsonField on a problem).
std::unique_ptr<TItem> BuildJsonItem(TWorld& World, const TJsonValue& Value, const std::string& Path);
