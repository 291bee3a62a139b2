// TItem's scene records: the "AD05".."AD07" item record with its render
// passes, collision volumes and property block, followed by the children.
#include <cstring>

#include "basics/data_stream.h"
#include "basics/name_field.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/item.h"
#include "engine/world/item_record.h"
#include "engine/world/world.h"

namespace {

// WriteProperty cuts longer texts to this length, so that length << 8 | ptText still fits the
// 32-bit type word.
constexpr int32_t kMaxTextLength = 0xFFFFFF;  // the type word keeps 24 bits for it

// Reads in list order and returns the first nonzero status at once, leaving the later floats
// unread.
int ReadSingles(TDStream& S, std::initializer_list<float*> Values) {
  for (float* value : Values)
    if (int status = ReadSingle(S, *value)) return status;
  return kStatusOk;
}

int WriteSingles(TDStream& S, std::initializer_list<float> Values) {
  for (float value : Values)
    if (int status = WriteSingle(S, value)) return status;
  return kStatusOk;
}

int ReadByte(TDStream& S, uint8_t& Value) { return S.Read(&Value, 1); }
int WriteByte(TDStream& S, uint8_t Value) { return S.Write(&Value, 1); }

// The 22 stored bytes of a pass.
int ReadPassFields(TDStream& S, TRenderPass& Pass) {
  // Five 32-bit fields and two flag bytes make the 22 bytes; any nonzero flag byte reads as true.
  uint8_t fog = 0, depthWrite = 0;
  if (ReadInt32(S, Pass.SrcBlend) || ReadInt32(S, Pass.DestBlend) || ReadByte(S, fog) || ReadByte(S, depthWrite) ||
      ReadInt32(S, Pass.DepthFunc) || ReadInt32(S, Pass.AlphaFunc) || ReadInt32(S, Pass.AlphaRef))
    return kStatusReadFailed;
  Pass.Fog = fog != 0;
  Pass.DepthWrite = depthWrite != 0;
  return kStatusOk;
}

// The field order must match ReadPassFields exactly, since nothing in the record marks where one
// field ends and the next begins.
int WritePassFields(TDStream& S, const TRenderPass& Pass) {
  if (WriteInt32(S, Pass.SrcBlend) || WriteInt32(S, Pass.DestBlend) || WriteByte(S, Pass.Fog) ||
      WriteByte(S, Pass.DepthWrite) || WriteInt32(S, Pass.DepthFunc) || WriteInt32(S, Pass.AlphaFunc) ||
      WriteInt32(S, Pass.AlphaRef))
    return kStatusWriteFailed;
  return kStatusOk;
}

// The value of a stored property, by its type code, into Prop.
int ReadPropertyValue(TDStream& S, const TWorld* World, TProperty& Prop) {
  // The caller has already read the type word into Prop, so the code chosen here decides how many
  // bytes follow.
  switch (Prop.Code()) {
    case ptCount:
    case ptInteger:
    case ptReal:
    case ptColor: return ReadInt32(S, Prop.Value);
    case ptShortText: return ReadNameField(S, Prop.Text);
    case ptResource: {
      std::string name;
      if (int status = ReadNameField(S, name)) return status;
      // A resource is stored by name and looked up again in the loading world, so indices need not
      // agree between worlds; an unknown name becomes -1.
      Prop.Value = FindWorldResource(World, name);
      return kStatusOk;
    }
    case ptBoolean: {
      uint8_t value = 0;
      if (int status = ReadByte(S, value)) return status;
      Prop.Value = value != 0;
      return kStatusOk;
    }
    case ptText: {
      // The length comes from the type word and is checked against the bytes left before the
      // string is allocated, so a damaged length fails instead of reserving up to 16 MB.
      const uint32_t length = Prop.Extra();
      if (length > S.Remaining()) return kStatusReadFailed;
      std::string text(length, '\0');
      if (int status = S.Read(text.data(), int32_t(length))) return status;
      Prop.Text = std::move(text);
      return kStatusOk;
    }
    default: return kStatusOk;  // group marks and unknown codes carry no value
  }
}

int WriteProperty(TDStream& S, const TWorld* World, const TProperty& Prop) {
  const uint32_t code = Prop.Code();
  // A text that is too long is written cut to this length, and the type word below carries the cut
  // length.
  const std::string_view text = std::string_view(Prop.Text).substr(0, kMaxTextLength);
  // A text's stored length is always the length written after it.
  const uint32_t type = code == ptText ? uint32_t(text.size()) << 8 | ptText : Prop.Type;
  if (WriteNameField(S, Prop.Name) || WriteUInt32(S, type)) return kStatusWriteFailed;
  switch (code) {
    case ptCount:
    case ptInteger:
    case ptReal:
    case ptColor: return WriteInt32(S, Prop.Value);
    case ptShortText: return WriteNameField(S, Prop.Text);
    // An index with no resource is written as an empty name, which FindWorldResource reads back as
    // -1.
    case ptResource: return WriteNameField(S, WorldResourceName(World, Prop.Value));
    case ptBoolean: return WriteByte(S, Prop.Value != 0);
    case ptText: return S.Write(text.data(), int32_t(text.size()));
    default: return kStatusOk;
  }
}

}  // namespace

// ---- Shared record pieces ----

int32_t item_record::VersionOfTag(const char* Tag) {
  // Only four bytes are compared, since a tag is stored without a terminator; "AD06" matches at i
  // = 1 and gives version 6.
  for (int32_t i = 0; i < 3; ++i)
    if (std::memcmp(Tag, kTags[i], 4) == 0) return 5 + i;
  return 0;
}

int ReadVector3(TDStream& S, TVector3& V) { return ReadSingles(S, {&V.X, &V.Y, &V.Z}); }
int WriteVector3(TDStream& S, const TVector3& V) { return WriteSingles(S, {V.X, V.Y, V.Z}); }
int ReadQuaternion(TDStream& S, TQuaternion& Q) { return ReadSingles(S, {&Q.W, &Q.X, &Q.Y, &Q.Z}); }
int WriteQuaternion(TDStream& S, const TQuaternion& Q) { return WriteSingles(S, {Q.W, Q.X, Q.Y, Q.Z}); }

int32_t FindWorldResource(const TWorld* World, std::string_view Name) {
  // An empty name returns -1 before any lookup, so it can never match a resource.
  if (Name.empty() || !World || !World->Resources) return -1;
  return World->Resources->FindByName(Name);
}

std::string WorldResourceName(const TWorld* World, int32_t Index) {
  if (!World || !World->Resources || Index < 0 || Index >= World->Resources->Count()) return {};
  return World->Resources->Entry(Index).Name;
}

std::string StoredClassName(const TItem& Item) {
  // Falls back to the item's own class when it has no world or ClassIndex names no registered
  // class.
  const TItemClass* itemClass = Item.World ? Item.World->ItemClassAt(Item.ClassIndex) : nullptr;
  return itemClass ? itemClass->Name : Item.GetClass().Name;
}

std::string MeshResourceName(const TItem& Item, int32_t Which) {
  // Which is 0 for the vertex array and 1 for the index array, matching the order in which
  // SaveToStream writes them.
  return Item.MainMesh ? WorldResourceName(Item.World, Item.MainMesh->ShareKey[Which]) : std::string();
}

void AttachMeshResources(TItem& Item, int32_t Vertices, int32_t Indices) {
  // The meshes are built from the resources before the bounds are taken; without a main mesh,
  // MeshBounds keeps its previous value.
  Item.SetMeshResources(Vertices, Indices);
  Item.CreateMeshes();
  if (Item.MainMesh) Item.MainMesh->CalcBounds(Item.MeshBounds[0], Item.MeshBounds[1]);
}

void AddStoredPass(TItem& Item, const TRenderPass& Fields, std::string_view Material) {
  // The new pass is the last one, so its index is size - 1; with no world or no renderer it gets a
  // null material.
  Item.AddRenderPass(Fields.SrcBlend, Fields.DestBlend, Fields.DepthFunc, Fields.AlphaFunc, Fields.AlphaRef,
                     Fields.DepthWrite, Fields.Fog);
  const TRenderer* renderer = Item.World ? Item.World->Renderer : nullptr;
  Item.SetPassMaterial(int32_t(Item.RenderPasses.size()) - 1, renderer ? renderer->FindMaterial(Material) : nullptr);
}

TProperty* StoredPropertyTarget(TProperties& List, std::string_view Name, size_t Position) {
  // Searching from the back makes the last duplicate name win; when the name is absent, the same
  // position is used, so stored record 2 sets List[2] whatever its name.
  for (auto it = List.rbegin(); it != List.rend(); ++it)
    if (it->Name == Name) return &*it;
  return Position < List.size() ? &List[Position] : nullptr;
}

void FinishLoadedItem(TItem& Item) {
  Item.ComputeBounds();
  Item.UpdateFootprint();
  // Passing the loaded Position back through SetPosition rebuilds the matrices; Initialize runs
  // last, once every other field has been set.
  Item.SetPosition(Item.Position);
  Item.Initialize();
}

// ---- TItem ----

int32_t TItem::SaveToStream(TDStream& S) const {
  // Null children are not counted, so the stored count equals the child records written at the
  // end.
  int32_t childCount = 0, volumeCount = 0;
  for (const auto& child : Children) childCount += child != nullptr;
  for (const TCollisionVolume* v = CollisionBody.First.get(); v; v = v->Next.get()) ++volumeCount;
  // The newest tag "AD07" is always written, so Flags and the quaternion are always present; once
  // failed is true, each later || skips its write.
  bool failed = S.Write(item_record::kTags[2], 4) || WriteNameField(S, StoredClassName(*this)) ||
                WriteNameField(S, Name) || WriteInt32(S, Flags) || WriteVector3(S, Scale) ||
                WriteVector3(S, GetPosition()) || WriteQuaternion(S, Orientation);
  for (const TVector3& corner : Footprint) failed = failed || WriteVector3(S, corner);
  failed = failed || WriteInt32(S, childCount) || WriteNameField(S, MeshResourceName(*this, 0)) ||
           WriteNameField(S, MeshResourceName(*this, 1)) || WriteInt32(S, int32_t(RenderPasses.size()));
  for (const TRenderPass& pass : RenderPasses)
    failed = failed || WritePassFields(S, pass) || WriteNameField(S, pass.Material ? pass.Material->Name : "");
  failed = failed || WriteInt32(S, volumeCount);
  for (const TCollisionVolume* v = CollisionBody.First.get(); v; v = v->Next.get())
    failed = failed || WriteInt32(S, v->Kind) || WriteVector3(S, v->Centre) || WriteVector3(S, v->Extents);
  failed = failed || SavePropertiesToStream(S);
  // A child's nonzero status counts as a failure and stops later writes.
  for (const auto& child : Children) failed = failed || (child && child->SaveToStream(S));
  return failed ? kStatusWriteFailed : kStatusOk;
}

int32_t TItem::LoadFromStream(TDStream& S) {
  char tag[4];
  if (S.Read(tag, 4)) return kStatusReadFailed;
  const int32_t version = item_record::VersionOfTag(tag);
  std::string className;
  // VersionOfTag gives 0 for an unknown tag, and that record is rejected here.
  if (version == 0 || ReadNameField(S, className)) return kStatusReadFailed;
  ClassIndex = World ? World->ItemClassIndex(className) : -1;
  // The class must be registered in World; with no world ClassIndex is -1, which also guarantees
  // World is non-null further down.
  if (ClassIndex < 0 || ReadNameField(S, Name)) return kStatusReadFailed;
  // "AD05" records store no flags, so Flags keeps its current value.
  if (version >= 6 && ReadInt32(S, Flags)) return kStatusReadFailed;
  if (ReadVector3(S, Scale) || ReadVector3(S, Position)) return kStatusReadFailed;
  // Version 7 stores a quaternion; earlier versions store three angles, read into LegacyAngles.
  if (version >= 7 ? ReadQuaternion(S, Orientation) : ReadVector3(S, LegacyAngles)) return kStatusReadFailed;
  for (TVector3& corner : Footprint)
    if (ReadVector3(S, corner)) return kStatusReadFailed;
  int32_t childCount = 0;
  // The count is checked against the smallest item size before use, so a damaged count is rejected
  // instead of driving huge resizes.
  if (ReadInt32(S, childCount) || !RecordsFit(S, childCount, item_record::kMinItemBytes)) return kStatusReadFailed;

  std::string vertices, indices;
  if (ReadNameField(S, vertices) || ReadNameField(S, indices)) return kStatusReadFailed;
  AttachMeshResources(*this, FindWorldResource(World, vertices), FindWorldResource(World, indices));

  int32_t passCount = 0;
  if (ReadInt32(S, passCount) || !RecordsFit(S, passCount, item_record::kPassBytes)) return kStatusReadFailed;
  // Existing passes are dropped first, so loading replaces them rather than adding to them; the
  // collision volumes are handled the same way below.
  ClearPasses();
  for (int32_t i = 0; i < passCount; ++i) {
    TRenderPass pass;
    std::string material;
    if (ReadPassFields(S, pass) || ReadNameField(S, material)) return kStatusReadFailed;
    AddStoredPass(*this, pass, material);
  }

  int32_t volumeCount = 0;
  if (ReadInt32(S, volumeCount) || !RecordsFit(S, volumeCount, item_record::kVolumeBytes)) return kStatusReadFailed;
  FreeCollisionVolumes(CollisionBody);
  for (int32_t i = 0; i < volumeCount; ++i) {
    int32_t kind = 0;
    TVector3 centre, extents;
    if (ReadInt32(S, kind) || ReadVector3(S, centre) || ReadVector3(S, extents)) return kStatusReadFailed;
    AppendCollisionVolume(CollisionBody, NewCollisionVolume(kind, centre, extents));
  }

  // The version is passed on but not used by LoadPropertiesFromStream.
  if (LoadPropertiesFromStream(S, version)) return kStatusReadFailed;

  // A child that cannot be read leaves its place empty.
  Children.resize(size_t(childCount));
  // A child that fails to read leaves its slot null.
  for (int32_t i = 0; i < childCount; ++i)
    if (std::unique_ptr<TItem> child = World->ReadItem(S)) SetChild(i, std::move(child));
  // Runs only after the passes, volumes, properties and children are in place.
  FinishLoadedItem(*this);
  return kStatusOk;
}

int32_t TItem::SavePropertiesToStream(TDStream& S) const {
  TProperties list;
  // The properties are written in the order GetProperties produces them, preceded by their count.
  GetProperties(list);
  if (WriteInt32(S, int32_t(list.size()))) return kStatusWriteFailed;
  for (const TProperty& prop : list)
    if (WriteProperty(S, World, prop)) return kStatusWriteFailed;
  return kStatusOk;
}

int32_t TItem::LoadPropertiesFromStream(TDStream& S, int32_t) {
  // The stored values overwrite the item's current list, and SetProperties writes it back, so
  // properties missing from the stream keep their current values.
  TProperties list;
  GetProperties(list);
  int32_t count = 0;
  if (ReadInt32(S, count) || !RecordsFit(S, count, item_record::kMinPropertyBytes)) return kStatusReadFailed;
  for (int32_t n = 0; n < count; ++n) {
    std::string name;
    if (ReadNameField(S, name)) return kStatusReadFailed;
    // A record with no target is read into this throwaway so that the stream stays in step.
    TProperty discarded;
    TProperty* target = StoredPropertyTarget(list, name, size_t(n));
    if (!target) target = &discarded;
    // The stored type word replaces the target's type, and the value is then read by that stored
    // code.
    if (ReadUInt32(S, target->Type) || ReadPropertyValue(S, World, *target)) return kStatusReadFailed;
  }
  SetProperties(list);
  return kStatusOk;
}
