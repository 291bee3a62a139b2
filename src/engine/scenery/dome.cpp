// The dome items: the dome's shape as properties, and the turning FX dome.
#include "engine/scenery/dome.h"

#include "engine/scenery/dome_tesselator.h"
#include "engine/scenery/item_meshes.h"
#include "engine/scenery/scenery_properties.h"

const TItemClass TDome::Class = {"TDome", CreateItemOf<TDome>};
const TItemClass TFXDome::Class = {"TFXDome", CreateItemOf<TFXDome>};

TDomeTesselator* TDome::Mesh() const { return MainMeshOf<TDomeTesselator>(*this); }

// TFXDome overrides this, so CreateMeshes and SetProperties build the right tesselator type
// without changing.
std::unique_ptr<TDomeTesselator> TDome::NewDomeMesh() const { return std::make_unique<TDomeTesselator>(); }

void TDome::CreateDefaults() {
  TItem::CreateDefaults();
  CreateMeshes();
  ClearPasses();
  // Blends by source alpha with the depth test set to less-or-equal; culling is off below, so both
  // faces show.
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Greater, 0,
                true, true);
  CullMode = cull_mode::None;
}

void TDome::CreateMeshes() { ReplaceItemMesh(*this, NewDomeMesh(), true); }

int32_t TDome::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  const int32_t result = TItem::SetProperties(List);
  const TDomeTesselator* current = Mesh();
  // Properties that are absent keep the current shape's values.
  TDomeGeometry g = current ? current->Geometry() : TDomeGeometry{};
  g.Sectors = GetPropertyValue(List, Sectors, g.Sectors);
  g.Segments = GetPropertyValue(List, Segments, g.Segments);
  g.Radius = GetPropertyValue(List, Radius, g.Radius);
  g.Height = GetPropertyValue(List, Height, g.Height);
  g.UVScale = GetPropertySingle(List, UVScale, g.UVScale);
  g.Color = uint32_t(GetPropertyValue(List, Color, int32_t(g.Color)));
  g.Inner = GetPropertyBool(List, InnerDomeSurface, g.Inner);
  // Shaped first, then offered for sharing.
  std::unique_ptr<TDomeTesselator> mesh = NewDomeMesh();
  // A refused shape falls back to the current geometry; with no current mesh, the new mesh keeps
  // its default.
  if (!mesh->SetGeometry(g) && current) mesh->SetGeometry(current->Geometry());
  ReplaceItemMesh(*this, std::move(mesh), true);
  return result;
}

void TDome::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TItem::GetProperties(List);
  const TDomeGeometry g = Mesh() ? Mesh()->Geometry() : TDomeGeometry{};
  AddProperty(List, Sectors, ptInteger, g.Sectors);
  AddProperty(List, Segments, ptInteger, g.Segments);
  AddProperty(List, Radius, ptInteger, g.Radius);
  AddProperty(List, Height, ptInteger, g.Height);
  AddSingleProperty(List, UVScale, g.UVScale);
  AddProperty(List, Color, ptColor, int32_t(g.Color));
  AddProperty(List, InnerDomeSurface, ptBoolean, g.Inner);
}

// ---- TFXDome ----

std::unique_ptr<TDomeTesselator> TFXDome::NewDomeMesh() const { return std::make_unique<TFXDomeTesselator>(); }

bool TFXDome::Process() {
  const bool result = TDome::Process();
  if (auto* mesh = MainMeshOf<TFXDomeTesselator>(*this)) {
    // The mesh's time is the item's tick count, which turns the texture.
    mesh->Time = ProcessCount;
    mesh->Invalidate(false);
  }
  return result;
}
