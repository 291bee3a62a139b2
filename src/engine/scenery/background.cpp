// The background item: its lattice as properties and its fading colour.
#include "engine/scenery/background.h"

#include <algorithm>
#include <cmath>

#include "engine/scenery/background_tesselator.h"
#include "engine/scenery/item_meshes.h"
#include "engine/scenery/scenery_properties.h"

const TItemClass TBackground::Class = {"TBackground", CreateItemOf<TBackground>};

namespace {

constexpr int32_t kBackgroundOrder = -2000;

}  // namespace

// Null when the main mesh is not a background tesselator; every caller checks.
TBackgroundTesselator* TBackground::Mesh() const { return MainMeshOf<TBackgroundTesselator>(*this); }

void TBackground::CreateDefaults() {
  TFader::CreateDefaults();
  // Its colour follows the fade: the mesh is the item's own.
  ReplaceItemMesh(*this, std::make_unique<TBackgroundTesselator>(), false);
  ClearPasses();
  // The source replaces whatever is behind it, and both comparisons always pass.
  AddRenderPass(blend_factor::One, blend_factor::Zero, compare_func::Always, compare_func::Always, 0, true, false);
  Order = kBackgroundOrder;
  CullMode = cull_mode::None;
}

int32_t TBackground::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  TFader::SetProperties(List);
  if (TBackgroundTesselator* mesh = Mesh()) {
    TBackgroundGeometry g = mesh->Geometry();
    // The stored colour is the fade colour, whose top byte Process later rescales on every tick.
    g.Color = FadeColour;
    g.Columns = GetPropertyValue(List, Columns, g.Columns);
    g.Rows = GetPropertyValue(List, Rows, g.Rows);
    g.Angle = GetPropertyValue(List, Angle, g.Angle);
    g.Zoom = GetPropertySingle(List, Zoom, g.Zoom);
    mesh->SetGeometry(g);
  }
  return 0;
}

void TBackground::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TFader::GetProperties(List);
  const TBackgroundGeometry g = Mesh() ? Mesh()->Geometry() : TBackgroundGeometry{};
  AddProperty(List, Columns, ptInteger, g.Columns);
  AddProperty(List, Rows, ptInteger, g.Rows);
  AddProperty(List, Angle, ptInteger, g.Angle);
  AddSingleProperty(List, Zoom, g.Zoom);
}

bool TBackground::Process() {
  const bool result = TFader::Process();
  if (TBackgroundTesselator* mesh = Mesh()) {
    // For a colour alpha of 128 and FadeLevel 0.5 this gives 64. Levels above 1 are capped at 255,
    // and adding 0.5 before truncating rounds to nearest.
    const float alpha = std::min(255.0f, float(FadeColour >> 24) * FadeLevel);
    mesh->SetColor(uint32_t(std::trunc(alpha + 0.5f)) << 24 | (FadeColour & 0xFFFFFF));
    mesh->Invalidate(false);
  }
  return result;
}
