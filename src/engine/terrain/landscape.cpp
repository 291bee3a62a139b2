// Landscape items: attaching a height map, craters, and the island and
// endless terrain settings as item properties.
#include "engine/terrain/landscape.h"

#include <array>

#include "engine/terrain/big_landscape_tesselator.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/island_tesselator.h"
#include "engine/world/item_mesh.h"

// These are the class names the item registry uses.
const TItemClass TIslandLandcape::Class = {"TIslandLandcape", CreateItemOf<TIslandLandcape>};
const TItemClass TBigLandscape::Class = {"TBigLandscape", CreateItemOf<TBigLandscape>};

namespace {

// CreateLandscapeMesh gives this order to every landscape item.
constexpr int32_t kLandscapeOrder = -100;
// TItem::Flags bit the endless terrain sets.
constexpr int32_t kBigLandscapeFlag = 1 << 2;

}  // namespace

// ---- TLandscape ----

void TLandscape::SetMap(THCNMap* M) {
  Map = M;
  // With Width 256, CellSize 256 and HalfWidth 32768, MaxX is 32768. Without a map, both are 0.
  MaxX = M ? float(M->Width) * float(M->CellSize) - M->HalfWidth : 0;
  MaxZ = M ? float(M->Depth) * float(M->CellSize) - M->HalfDepth : 0;
  if (World)
    for (int32_t i = 0; i < int32_t(World->Lights.size()); ++i) World->SetLight(i, TLight(World->Lights[size_t(i)]));
  auto* mesh = dynamic_cast<TLandscapeTesselator*>(MainMesh);
  if (!mesh) return;
  // A new map resets the mesh's settings: apply the item's again afterwards.
  TProperties saved;
  GetProperties(saved);
  // Detaching (a null map) also passes no words.
  mesh->SetMap(Map, Map ? &Map->MapWords : nullptr);
  SetProperties(saved);
}

void TLandscape::MakeCrater(float Radius, float X, float Z) {
  // The main mesh is invalidated before the map is dug.
  if (MainMesh) MainMesh->Invalidate(true);
  if (Map) Map->MakeCrater(Radius, X, Z);
}

void TLandscape::CreateLandscapeMesh(std::unique_ptr<TLandscapeTesselator> Mesh) {
  // AddItemMesh takes ownership of the mesh.
  AddItemMesh(*this, std::move(Mesh));
  Order = kLandscapeOrder;
}

// ---- TIslandLandcape ----

TIslandTesselator* TIslandLandcape::Mesh() const { return dynamic_cast<TIslandTesselator*>(MainMesh); }

void TIslandLandcape::CreateDefaults() {
  TLandscape::CreateDefaults();
  CreateLandscapeMesh(std::make_unique<TIslandTesselator>());
}

int32_t TIslandLandcape::SetProperties(const TProperties& List) {
  const int32_t result = TLandscape::SetProperties(List);
  using namespace landscape_property;
  if (TIslandTesselator* mesh = Mesh()) {
    // These must use the same names GetProperties writes, because SetMap saves the properties and
    // then applies them again after the mesh resets its scales.
    mesh->XScale = GetPropertySingle(List, IslandXScale, 0);
    mesh->YScale = GetPropertySingle(List, IslandYScale, 0);
    mesh->ZScale = GetPropertySingle(List, IslandZScale, 0);
    mesh->TexScale = GetPropertySingle(List, TextureScale, 0);
    mesh->IslandThickness = GetPropertySingle(List, IslandThickness, 0);
    // The map is given the same thickness as the mesh.
    if (Map) Map->Thickness = mesh->IslandThickness;
    // The mesh is invalidated so the new scales reach its vertices.
    mesh->Invalidate(false);
  }
  return result;
}

void TIslandLandcape::GetProperties(TProperties& List) const {
  TLandscape::GetProperties(List);
  const TIslandTesselator* mesh = Mesh();
  if (!mesh) return;
  using namespace landscape_property;
  AddSingleProperty(List, IslandXScale, mesh->XScale);
  AddSingleProperty(List, IslandYScale, mesh->YScale);
  AddSingleProperty(List, IslandZScale, mesh->ZScale);
  AddSingleProperty(List, TextureScale, mesh->TexScale);
  AddSingleProperty(List, IslandThickness, mesh->IslandThickness);
}

// ---- TBigLandscape ----

TBigLandscapeTesselator* TBigLandscape::Mesh() const { return dynamic_cast<TBigLandscapeTesselator*>(MainMesh); }

void TBigLandscape::CreateDefaults() {
  TLandscape::CreateDefaults();
  CreateLandscapeMesh(std::make_unique<TBigLandscapeTesselator>());
  // The flag is set only after the mesh exists.
  Flags |= kBigLandscapeFlag;
}

int32_t TBigLandscape::SetProperties(const TProperties& List) {
  const int32_t result = TLandscape::SetProperties(List);
  TProperties inherited;
  TLandscape::GetProperties(inherited);
  // The settings begin right after the inherited properties. If the base writes 3 properties, the
  // list needs at least 8, and the settings sit at indices 3 to 7.
  const size_t first = inherited.size();
  constexpr std::array<uint32_t, 5> kTypes = {ptInteger, ptInteger, ptReal, ptCount, ptCount};
  // Returning -1 here comes after the inherited properties have already been applied.
  if (List.size() < first + kTypes.size()) return -1;
  for (size_t i = 0; i < kTypes.size(); ++i)
    if (List[first + i].Code() != kTypes[i]) return -1;
  if (TBigLandscapeTesselator* mesh = Mesh()) {
    // Index first+2 holds the texture scale, so depth of view and smoothing sit at +3 and +4.
    // SetAccuracy clamps all four values.
    mesh->SetAccuracy(List[first].Value, List[first + 1].Value, List[first + 3].Value, List[first + 4].Value);
    mesh->TexScale = List[first + 2].Single();
  }
  return result;
}

void TBigLandscape::GetProperties(TProperties& List) const {
  TLandscape::GetProperties(List);
  const TBigLandscapeTesselator* mesh = Mesh();
  if (!mesh) return;
  using namespace landscape_property;
  // These are written in the order SetProperties checks: two integers, one real, two counts.
  AddProperty(List, XAccuracy, ptInteger, mesh->XAccuracy);
  AddProperty(List, ZAccuracy, ptInteger, mesh->ZAccuracy);
  AddSingleProperty(List, TextureMagnifyFactor, mesh->TexScale);
  AddProperty(List, DepthOfView, ptCount, mesh->DepthOfView);
  AddProperty(List, SmoothAmount, ptCount, mesh->SmoothAmount);
}

void TBigLandscape::SetCell(int32_t A, int32_t B) {
  // Depth of view and smoothing stay as they are, and SetAccuracy clamps A and B to between 1 and
  // 254.
  if (TBigLandscapeTesselator* mesh = Mesh()) mesh->SetAccuracy(A, B, mesh->DepthOfView, mesh->SmoothAmount);
}
