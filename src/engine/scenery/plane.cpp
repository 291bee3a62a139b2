// The plane item: its shape as properties and its drifting texture.
#include "engine/scenery/plane.h"

#include "engine/scenery/item_meshes.h"
#include "engine/scenery/plane_tesselator.h"
#include "engine/scenery/scenery_properties.h"

// Registers the class name with the factory that creates a TPlane.
const TItemClass TPlane::Class = {"TPlane", CreateItemOf<TPlane>};

namespace {

// After the island (the depth test then skips the sea behind and under it) and
// before what stands on the island, whose parts under water the sea hides.
constexpr int32_t kPlaneOrder = -50;

}  // namespace

TPlaneTesselator* TPlane::Mesh() const { return MainMeshOf<TPlaneTesselator>(*this); }

void TPlane::CreateDefaults() {
  TItem::CreateDefaults();
  // The default mesh goes through the world's sharing, like later ones.
  CreateMeshes();
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Always, 0,
                true, true);
  Order = kPlaneOrder;
}

void TPlane::CreateMeshes() { ReplaceItemMesh(*this, std::make_unique<TPlaneTesselator>(), true); }

int32_t TPlane::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  TItem::SetProperties(List);
  // Starting from the current geometry keeps the values of properties missing from List.
  const TPlaneTesselator* current = Mesh();
  TPlaneGeometry g = current ? current->Geometry() : TPlaneGeometry{};
  g.Color = uint32_t(GetPropertyValue(List, Color, int32_t(g.Color)));
  g.Width = GetPropertySingle(List, Width, g.Width);
  g.Height = GetPropertySingle(List, Height, g.Height);
  g.RepeatsInWidth = GetPropertySingle(List, TextureRepeatsInWidth, g.RepeatsInWidth);
  g.RepeatsInHeight = GetPropertySingle(List, TextureRepeatsInHeight, g.RepeatsInHeight);
  g.USpeed = GetPropertySingle(List, TextureUShiftSpeed, g.USpeed);
  g.VSpeed = GetPropertySingle(List, TextureVShiftSpeed, g.VSpeed);
  // A fresh mesh is built rather than the held one changed, since other planes may share it; the
  // world may hand back an equal one.
  auto mesh = std::make_unique<TPlaneTesselator>();
  mesh->SetGeometry(g);
  ReplaceItemMesh(*this, std::move(mesh), true);
  return 0;
}

void TPlane::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TItem::GetProperties(List);
  const TPlaneGeometry g = Mesh() ? Mesh()->Geometry() : TPlaneGeometry{};
  AddProperty(List, Color, ptColor, int32_t(g.Color));
  AddSingleProperty(List, Width, g.Width);
  AddSingleProperty(List, Height, g.Height);
  AddSingleProperty(List, TextureRepeatsInWidth, g.RepeatsInWidth);
  AddSingleProperty(List, TextureRepeatsInHeight, g.RepeatsInHeight);
  AddSingleProperty(List, TextureUShiftSpeed, g.USpeed);
  AddSingleProperty(List, TextureVShiftSpeed, g.VSpeed);
}

bool TPlane::Process() {
  const bool result = TItem::Process();
  TPlaneTesselator* mesh = Mesh();
  // Only moving planes are touched; a still plane's mesh may be shared and stays as it is.
  if (mesh && mesh->Scroll.Moving()) {
    TTextureScroll& scroll = mesh->Scroll;
    // Wrapped at 1: an offset of 0.9 plus a speed of 0.2 gives about 0.1.
    scroll.UOffset = WrapOffset(scroll.UOffset + scroll.USpeed, 1);
    scroll.VOffset = WrapOffset(scroll.VOffset + scroll.VSpeed, 1);
    mesh->Invalidate(false);
  }
  return result;
}

// 0 without a mesh.
uint32_t TPlane::GetColor() const { return Mesh() ? Mesh()->Geometry().Color : 0; }

void TPlane::SetColor(uint32_t C) {
  TPlaneTesselator* mesh = Mesh();
  if (!mesh) return;
  // RefCount above 1 means other holders, which a change in place would recolour too.
  if (mesh->RefCount > 1) {
    // Other planes hold this mesh: this one takes a mesh of its new colour.
    TPlaneGeometry g = mesh->Geometry();
    g.Color = C;
    auto recoloured = std::make_unique<TPlaneTesselator>();
    recoloured->SetGeometry(g);
    ReplaceItemMesh(*this, std::move(recoloured), true);
    return;
  }
  // As the only holder, the colour changes in place and the scroll state carries on.
  mesh->SetColor(C);
  mesh->Invalidate(false);
}

// 0 without a mesh, like GetHeight.
float TPlane::GetWidth() const { return Mesh() ? Mesh()->Geometry().Width : 0; }

float TPlane::GetHeight() const { return Mesh() ? Mesh()->Geometry().Height : 0; }
