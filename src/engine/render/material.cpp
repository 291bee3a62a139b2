// TMaterial: construction, stages and the material record. Stage textures are
// stored by resource name and found again by name when read.
#include "engine/render/material.h"

#include <cstring>

#include "basics/data_stream.h"
#include "basics/name_field.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"

namespace {

// The record's tag for forms 1 to 3, at index form - 1; form 0 has none. SaveToStream writes only
// the last one, so files of the older forms are only read.
constexpr char kTags[3][5] = {"MT00", "MT01", "MT02"};
// A stage is written as 14 int32 fields in kStageFieldOrder. Older forms stored only the first
// kStoredFields of them, and the unread fields keep the zero values of TMaterialStage{}.
constexpr int32_t kStageFields = 14;
// Stage fields stored by each form: untagged, MT00, MT01, MT02.
constexpr int32_t kStoredFields[4] = {11, 13, 13, 14};

// Reads R, G, B, A in order and returns the first nonzero status, so the channels read before a
// failure stay set.
int ReadColor(TDStream& stream, TColorValue& color) {
  for (float* channel : {&color.R, &color.G, &color.B, &color.A})
    if (int status = ReadSingle(stream, *channel)) return status;
  return kStatusOk;
}

int WriteColor(TDStream& stream, const TColorValue& color) {
  for (float channel : {color.R, color.G, color.B, color.A})
    if (int status = WriteSingle(stream, channel)) return status;
  return kStatusOk;
}

// The stage fields in their stored order.
constexpr int32_t TMaterialStage::*kStageFieldOrder[kStageFields] = {
    &TMaterialStage::Texture,   &TMaterialStage::TextureSlot, &TMaterialStage::ColorOp,
    &TMaterialStage::ColorArg1, &TMaterialStage::ColorArg2,   &TMaterialStage::AlphaOp,
    &TMaterialStage::AlphaArg1, &TMaterialStage::AlphaArg2,   &TMaterialStage::AddressMode,
    &TMaterialStage::ResultArg, &TMaterialStage::MagFilter,   &TMaterialStage::MinFilter,
    &TMaterialStage::MipFilter, &TMaterialStage::TexCoordIndex,
};

}  // namespace

// Names longer than kMaxNameLength are cut; shorter ones are kept whole.
TMaterial::TMaterial(std::string_view name, TRenderer* renderer)
    : Name(name.substr(0, kMaxNameLength)), Stages{kDefaultMaterialStage}, Renderer(renderer) {}

void TMaterial::SetStage(int32_t index, const TMaterialStage& stage) {
  if (index < 0) return;
  // New entries from resize are value-initialised, so they are all zero, Texture included, rather
  // than kDefaultMaterialStage: SetStage(3, s) on one stage leaves stages 1 and 2 zeroed.
  if (index >= StageCount()) Stages.resize(size_t(index) + 1);
  Stages[size_t(index)] = stage;
}

int TMaterial::SaveToStream(TDStream& stream) const {
  const TResourceManager* resources = Renderer ? Renderer->ResourceManager : nullptr;
  // Each later write runs only while status is still 0. After a failure the stage loop keeps
  // iterating but writes nothing.
  int status = stream.Write(kTags[2], 4);
  if (!status) status = WriteNameField(stream, Name);
  for (const TColorValue* color : {&Ambient, &Diffuse, &Specular})
    if (!status) status = WriteColor(stream, *color);
  if (!status) status = WriteSingle(stream, Power);
  if (!status) status = WriteInt32(stream, StageCount());
  for (const TMaterialStage& stage : Stages) {
    std::string textureName;
    // An index outside the resource table, including -1, is written as an empty name. Texture and
    // TextureSlot are also written among the 14 fields, but LoadFromStream overwrites both.
    if (resources && stage.Texture >= 0 && stage.Texture < resources->Count())
      textureName = resources->Entry(stage.Texture).Name;
    if (!status) status = WriteNameField(stream, textureName);
    for (int32_t field = 0; field < kStageFields && !status; ++field)
      status = WriteInt32(stream, stage.*kStageFieldOrder[field]);
  }
  return status ? kStatusWriteFailed : kStatusOk;
}

int TMaterial::LoadFromStream(TDStream& stream) {
  char tag[4];
  if (stream.Read(tag, 4)) return kStatusReadFailed;
  int form = 0;  // untagged
  for (int candidate = 0; candidate < 3; ++candidate)
    if (std::memcmp(tag, kTags[candidate], 4) == 0) form = candidate + 1;
  // An unknown tag belongs to the untagged form, so the 4 bytes are read again as the start of the
  // name field.
  if (form == 0 && stream.Seek(stream.Position - 4)) return kStatusReadFailed;

  if (ReadNameField(stream, Name)) return kStatusReadFailed;
  for (TColorValue* color : {&Ambient, &Diffuse, &Specular})
    if (ReadColor(stream, *color)) return kStatusReadFailed;
  // Forms 0 and 1 store no Power, so the current value stays.
  if (form >= 2 && ReadSingle(stream, Power)) return kStatusReadFailed;

  int32_t count = 0;
  if (ReadInt32(stream, count)) return kStatusReadFailed;
  const int32_t storedFields = kStoredFields[form];
  const uint64_t stageBytes = uint64_t(kNameFieldBytes) + uint64_t(storedFields) * 4;
  // The count is checked against the bytes left before any allocation. A form-3 stage needs
  // kNameFieldBytes + 56 bytes, and a count whose stages cannot fit is rejected. 64-bit arithmetic
  // keeps count * stageBytes from overflowing.
  if (count < 0 || uint64_t(count) * stageBytes > stream.Remaining()) return kStatusReadFailed;

  const TResourceManager* resources = Renderer ? Renderer->ResourceManager : nullptr;
  // The old stages are replaced now, so a failure partway leaves the later stages zeroed.
  Stages.assign(size_t(count), TMaterialStage{});
  for (TMaterialStage& stage : Stages) {
    std::string textureName;
    if (ReadNameField(stream, textureName)) return kStatusReadFailed;
    for (int32_t field = 0; field < storedFields; ++field)
      if (ReadInt32(stream, stage.*kStageFieldOrder[field])) return kStatusReadFailed;
    // The untagged form stops after MagFilter, so MinFilter and MipFilter get 2 instead of 0.
    if (storedFields < 13) stage.MinFilter = stage.MipFilter = 2;
    // The stored index is discarded; the texture is found again by its name in the current
    // resource database. An empty name means no texture.
    stage.Texture = resources && !textureName.empty() ? resources->FindByName(textureName) : -1;
    stage.TextureSlot = -1;
  }
  return kStatusOk;
}
