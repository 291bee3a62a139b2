// TWorld's scene file: the renderer settings, TickLength, Gravity, the lights
// and the item list; item records read through the class registry.
#include "engine/world/scene_file.h"

#include <cstring>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "basics/name_field.h"
#include "engine/render/renderer.h"
#include "engine/world/item_record.h"
#include "engine/world/world.h"
#include "math/color.h"

namespace {

// Old-format lights are skipped in 44-byte records without being read.
constexpr uint32_t kOldLightBytes = 44;
// Nesting deeper than this is damage: reading it would exhaust the stack.
constexpr int32_t kMaxItemDepth = 256;

int ReadBool(TDStream& S, bool& Value) {
  uint8_t byte = 0;
  // Value is set from whatever the read left, so the returned status must be checked.
  const int status = S.Read(&byte, 1);
  Value = byte != 0;
  return status;
}

int WriteBool(TDStream& S, bool Value) {
  const uint8_t byte = Value;
  return S.Write(&byte, 1);
}

// The renderer's settings between the signature and the light count. Each
// group applies as soon as it has been read; without a renderer they are skipped.
int ReadRendererSettings(TDStream& S, TWorld& World) {
  // Fields are read in exactly the order WriteRendererSettings writes them; a read that fails
  // partway leaves the earlier groups already applied.
  TRenderer* renderer = World.Renderer;
  int32_t format = 0, fogMode = 0;
  float fogFirst = 0, fogSecond = 0;
  uint32_t fogColor = 0;
  if (ReadInt32(S, format) || ReadSingle(S, fogFirst) || ReadSingle(S, fogSecond) || ReadInt32(S, fogMode) ||
      ReadUInt32(S, fogColor))
    return kStatusReadFailed;
  if (renderer) {
    // Stored scenes hold the pair exchanged: the first value is the fog's end.
    renderer->FogStart = fogSecond;
    renderer->FogEnd = fogFirst;
    renderer->FogMode = fogMode;
    renderer->FogColor = fogColor;
    renderer->SetFog(fogMode, fogColor, fogSecond, fogFirst);
  }

  uint32_t ambient = 0;
  if (ReadUInt32(S, ambient)) return kStatusReadFailed;
  if (renderer) renderer->SetAmbient(ambient);
  // The world keeps the ambient colour with red and blue swapped; WriteRendererSettings swaps
  // World.Ambient back.
  World.SetAmbient(SwapRedBlue(ambient));

  int32_t fillMode = 0, shadeMode = 0, specularMode = 0;
  if (ReadInt32(S, fillMode)) return kStatusReadFailed;
  if (renderer) renderer->FillMode = fillMode;
  if (ReadInt32(S, shadeMode)) return kStatusReadFailed;
  if (renderer) renderer->SetShadeMode(shadeMode);
  if (ReadInt32(S, specularMode)) return kStatusReadFailed;
  if (renderer) renderer->SetSpecular(specularMode);

  bool clearTarget = false, clearZ = false, clearStencil = false;
  uint32_t clearColor = 0;
  float clearDepth = 0;
  int32_t clearStencilValue = 0;
  if (ReadBool(S, clearTarget) || ReadUInt32(S, clearColor) || ReadBool(S, clearZ) || ReadSingle(S, clearDepth) ||
      ReadBool(S, clearStencil) || ReadInt32(S, clearStencilValue))
    return kStatusReadFailed;
  if (renderer) renderer->SetClearParams(clearTarget, clearZ, clearStencil, clearColor, clearDepth, clearStencilValue);

  // The view is read into a temporary first, so a failed read leaves the renderer's View
  // untouched.
  TRenderView view;
  if (ReadSingle(S, view.Near) || ReadSingle(S, view.Far) || ReadSingle(S, view.FieldOfView) ||
      ReadSingle(S, view.AspectFactor))
    return kStatusReadFailed;
  if (renderer) {
    renderer->View.Near = view.Near;
    renderer->View.Far = view.Far;
    renderer->View.FieldOfView = view.FieldOfView;
    renderer->View.AspectFactor = view.AspectFactor;
  }
  // TickLength and Gravity are read straight into the world, even without a renderer.
  if (ReadInt32(S, World.TickLength) || ReadVector3(S, World.Gravity)) return kStatusReadFailed;
  return kStatusOk;
}

int WriteRendererSettings(TDStream& S, const TWorld& World) {
  // A renderer is required here; SaveScene checks for one before calling.
  const TRenderer& r = *World.Renderer;
  // The pair exchanged, as readers expect it: loading and saving keeps the fog.
  const bool failed =
      WriteInt32(S, kSceneFormatNumber) || WriteSingle(S, r.FogEnd) || WriteSingle(S, r.FogStart) ||
      WriteInt32(S, r.FogMode) || WriteUInt32(S, r.FogColor) || WriteUInt32(S, SwapRedBlue(World.Ambient)) ||
      WriteInt32(S, r.FillMode) || WriteInt32(S, r.ShadeMode) || WriteInt32(S, r.SpecularMode) ||
      WriteBool(S, r.ClearTarget) || WriteUInt32(S, r.ClearColor) || WriteBool(S, r.ClearZ) ||
      WriteSingle(S, r.ClearDepth) || WriteBool(S, r.ClearStencil) || WriteInt32(S, r.ClearStencilValue) ||
      WriteSingle(S, r.View.Near) || WriteSingle(S, r.View.Far) || WriteSingle(S, r.View.FieldOfView) ||
      WriteSingle(S, r.View.AspectFactor) || WriteInt32(S, World.TickLength) || WriteVector3(S, World.Gravity);
  return failed ? kStatusWriteFailed : kStatusOk;
}

int ReadLights(TDStream& S, TWorld& World) {
  int32_t count = 0;
  // The count is checked against the stream's remaining bytes before ClearLights, so a bad count
  // keeps the current lights; a read that fails partway keeps only the lights read so far.
  if (ReadInt32(S, count) || !RecordsFit(S, count, kLightRecordSize)) return kStatusReadFailed;
  World.ClearLights();
  for (int32_t i = 0; i < count; ++i) {
    TLightRecord bytes;
    if (S.Read(bytes.data(), int32_t(bytes.size()))) return kStatusReadFailed;
    World.AddLight(LightFromBytes(bytes));  // beyond the world's limit, ignored
  }
  return kStatusOk;
}

int SkipOldLights(TDStream& S) {
  int32_t count = 0;
  if (ReadInt32(S, count) || !RecordsFit(S, count, kOldLightBytes)) return kStatusReadFailed;
  // The skipped span is count times 44 bytes from the current position.
  return S.Seek(S.Position + count * int32_t(kOldLightBytes)) ? kStatusReadFailed : kStatusOk;
}

}  // namespace

int32_t TWorld::LoadScene(TDStream& S) {
  char tag[4];
  if (S.Read(tag, 4)) return kStatusReadFailed;
  const bool old = std::memcmp(tag, kSceneTag2, 4) == 0;
  // A VSD2 tag reads the settings and skips its lights, and VSD3 reads both; any other four bytes
  // are passed over and an item list is read right after them.
  if (!old && std::memcmp(tag, kSceneTag3, 4) != 0) return LoadItems(S) ? kStatusReadFailed : kStatusOk;
  if (ReadRendererSettings(S, *this) || (old ? SkipOldLights(S) : ReadLights(S, *this))) return kStatusReadFailed;
  return LoadItems(S) ? kStatusReadFailed : kStatusOk;
}

int32_t TWorld::SaveScene(TDStream& S) {
  if (!Renderer || S.Write(kSceneTag3, 4) || WriteRendererSettings(S, *this) || WriteInt32(S, int32_t(Lights.size())))
    return kStatusWriteFailed;
  for (const TLight& light : Lights) {
    const TLightRecord bytes = LightToBytes(light);
    if (S.Write(bytes.data(), int32_t(bytes.size()))) return kStatusWriteFailed;
  }
  return SaveItems(S);
}

int32_t TWorld::SaveItems(TDStream& S) {
  // Null entries and NotSaved items are left out of both the count and the records, so the count
  // matches what follows.
  auto saved = [](const std::unique_ptr<TItem>& item) { return item && !(item->Flags & item_flag::NotSaved); };
  int32_t count = 0;
  for (const auto& item : RootItems) count += saved(item);
  if (WriteInt32(S, count)) return kStatusWriteFailed;
  for (const auto& item : RootItems)
    if (saved(item) && item->SaveToStream(S)) return kStatusWriteFailed;
  return kStatusOk;
}

int32_t TWorld::LoadItems(TDStream& S) {
  // The world is cleared before the count is read, so even a failed load leaves it empty.
  ClearWorld();
  Initialize();
  SkippedItems = 0;
  int32_t count = 0;
  // A count whose minimal records cannot fit in the rest of the stream is rejected before any item
  // is read.
  if (ReadInt32(S, count) || !RecordsFit(S, count, item_record::kMinItemBytes)) return kStatusReadFailed;
  // An item that cannot be read is left out; the ones after it are tried where it stood.
  for (int32_t i = 0; i < count; ++i) AddItem(ReadItem(S));
  return kStatusOk;
}

std::unique_ptr<TItem> TWorld::ReadItem(TDStream& S) {
  const int32_t start = S.Position;
  char tag[4];
  std::string className;
  const bool readable = !S.Read(tag, 4) && !ReadNameField(S, className);
  const TItemClass* itemClass = ItemClassAt(ItemClassIndex(className));
  // The tag and class name are only a peek: the stream returns to the record's start, so
  // LoadFromStream reads the whole record. A failed seek, an unknown tag or class, or nesting at
  // the depth limit counts as a skipped item.
  if (S.Seek(start) || !readable || !item_record::VersionOfTag(tag) || !itemClass || ItemReadDepth >= kMaxItemDepth) {
    ++SkippedItems;
    return nullptr;
  }
  // The guard raises ItemReadDepth for nested reads made by LoadFromStream and restores it on
  // every exit.
  struct TDepth {
    int32_t& Depth;
    explicit TDepth(int32_t& D) : Depth(++D) {}
    ~TDepth() { --Depth; }
  } depth(ItemReadDepth);
  std::unique_ptr<TItem> item = itemClass->Create("", this, nullptr);
  if (item->LoadFromStream(S) == kStatusOk) return item;
  ++SkippedItems;
  return nullptr;
}

// ---- Files ----

int32_t LoadSceneFile(TWorld& World, const std::string& FileName) {
  // The stream closes when it goes out of scope on return.
  TFileDStream stream(FileName, kOpenRead);
  return World.LoadScene(stream);
}

int32_t SaveSceneFile(TWorld& World, const std::string& FileName) {
  return WriteFileAtomically(FileName, [&World](TDStream& stream) { return World.SaveScene(stream); });
}

std::unique_ptr<TItem> ReadItemFile(TWorld& World, const std::string& FileName) {
  TFileDStream stream(FileName, kOpenRead);
  // The item is not added to the world, but a failure still increments SkippedItems.
  return World.ReadItem(stream);
}

int32_t SaveItemFile(const TItem& Item, const std::string& FileName) {
  return WriteFileAtomically(FileName, [&Item](TDStream& stream) { return Item.SaveToStream(stream); });
}
