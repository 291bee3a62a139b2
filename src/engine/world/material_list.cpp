// TWorld's material list: a count and the renderer's materials in registry
// order, each as its material record.
#include "engine/world/material_list.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/world/world.h"

namespace {

// The smallest material record: the untagged form with no stages (name,
// three colours, stage count).
constexpr uint32_t kMinMaterialBytes = 32 + 3 * 16 + 4;
// This reader answers a failed read with -3, as stored lists have always been handled.
constexpr int32_t kListReadFailed = kStatusWriteFailed;

// Passes that name a material about to be destroyed lose it (drawn without one).
void ForgetMaterials(TWorld& World, const std::vector<std::unique_ptr<TMaterial>>& Doomed) {
  auto forget = [&Doomed](TItem& item) {
    for (TRenderPass& pass : item.RenderPasses)
      if (std::any_of(Doomed.begin(), Doomed.end(), [&pass](const auto& m) { return m.get() == pass.Material; }))
        pass.Material = nullptr;
    return false;
  };
  World.ForEachItem(forget);
  for (TItem* item : World.Templates) {
    std::function<void(TItem&)> visit = [&](TItem& i) {
      forget(i);
      for (auto& child : i.Children)
        if (child) visit(*child);
    };
    visit(*item);
  }
}

}  // namespace

int32_t TWorld::SaveMaterials(TDStream& S) {
  if (!Renderer || S.Write(kMaterialListTag, 4) || WriteInt32(S, Renderer->MaterialCount())) return kStatusWriteFailed;
  for (const auto& material : Renderer->Materials)
    if (material->SaveToStream(S)) return kStatusWriteFailed;
  return kStatusOk;
}

int32_t TWorld::LoadMaterials(TDStream& S) {
  char tag[4];
  if (S.Read(tag, 4)) return kListReadFailed;
  if (std::memcmp(tag, kMaterialListTag, 4) != 0) return kStatusBadSignature;
  int32_t count = 0;
  if (!Renderer || ReadInt32(S, count) || !RecordsFit(S, count, kMinMaterialBytes)) return kListReadFailed;
  auto& materials = Renderer->Materials;
  if (size_t(count) < materials.size()) {
    std::vector<std::unique_ptr<TMaterial>> surplus;
    std::move(materials.begin() + count, materials.end(), std::back_inserter(surplus));
    materials.resize(size_t(count));
    ForgetMaterials(*this, surplus);
  }
  while (materials.size() < size_t(count)) materials.push_back(std::make_unique<TMaterial>("", Renderer));
  // Records replace the materials in place, so passes keep pointing at the same positions.
  for (const auto& material : materials)
    if (material->LoadFromStream(S)) return kListReadFailed;
  return kStatusOk;
}

int32_t LoadMaterialsFile(TWorld& World, const std::string& FileName) {
  TFileDStream stream(FileName, kOpenRead);
  return World.LoadMaterials(stream);
}

int32_t SaveMaterialsFile(TWorld& World, const std::string& FileName) {
  return WriteFileAtomically(FileName, [&World](TDStream& stream) { return World.SaveMaterials(stream); });
}
