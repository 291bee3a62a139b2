// The stored item record shared by the scene reader and writer and by the
// JSON conversion: its tags and smallest sizes, the math values in it, and
// the steps that apply a record's parts to an item in the reader's order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/render_types.h"
#include "engine/world/properties.h"
#include "math/quaternion.h"
#include "math/vector.h"

class TDStream;
class TItem;
class TWorld;

namespace item_record {
inline constexpr char kTags[3][5] = {"AD05", "AD06", "AD07"};
inline constexpr int32_t kWrittenVersion = 7;
// The smallest records, against which stored counts are checked before use:
// an "AD05" item with no passes, volumes, properties or children; a pass; a
// volume; a property without a value.
inline constexpr uint32_t kMinItemBytes = 232;
inline constexpr uint32_t kPassBytes = 22 + 32;
inline constexpr uint32_t kVolumeBytes = 28;
inline constexpr uint32_t kMinPropertyBytes = 36;

// 5, 6 or 7 for an item record tag; 0 for anything else.
int32_t VersionOfTag(const char* Tag);
}  // namespace item_record

// Math values as consecutive little-endian singles; stream status results.
int ReadVector3(TDStream& S, TVector3& V);
int WriteVector3(TDStream& S, const TVector3& V);
int ReadQuaternion(TDStream& S, TQuaternion& Q);  // W, X, Y, Z
int WriteQuaternion(TDStream& S, const TQuaternion& Q);

// The resource of that name in the item's world (ignoring case); -1 for an
// empty name or one the database lacks. And back: "" for -1 or a bad index.
int32_t FindWorldResource(const TWorld* World, std::string_view Name);
std::string WorldResourceName(const TWorld* World, int32_t Index);

// The class name stored for the item: its registry entry, else its own class.
std::string StoredClassName(const TItem& Item);
// Names of the vertex and index arrays the main mesh was made from ("" for none).
std::string MeshResourceName(const TItem& Item, int32_t Which);

// ---- Applying a record, in the reader's order ----
// SetMeshResources, CreateMeshes, then MeshBounds from the main mesh.
void AttachMeshResources(TItem& Item, int32_t Vertices, int32_t Indices);
// Appends a pass with the stored fields and the renderer's material of that name.
void AddStoredPass(TItem& Item, const TRenderPass& Fields, std::string_view Material);
// The property a stored record of that name at that position sets: the last
// of that name, else the one at the same position; null when there is none.
TProperty* StoredPropertyTarget(TProperties& List, std::string_view Name, size_t Position);
// Bounds, footprint and matrices from the loaded fields, then Initialize.
void FinishLoadedItem(TItem& Item);
