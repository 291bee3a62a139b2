// The grid item: its disc as properties, its drifting texture, and following the camera.
#include "engine/scenery/grid.h"

#include "engine/render/renderer.h"
#include "engine/scenery/grid_tesselator.h"
#include "engine/scenery/item_meshes.h"
#include "engine/scenery/scenery_properties.h"
#include "engine/world/world.h"

// Registers the class name with the factory that creates a TGrid.
const TItemClass TGrid::Class = {"TGrid", CreateItemOf<TGrid>};

namespace {

// Used as the grid's Order; it is lower than the plane's -50.
constexpr int32_t kGridOrder = -200;
// Phases wrap at 2 texture units: a phase of 1.9 plus a speed of 0.3 gives 2.2, which wraps to
// 0.2.
constexpr float kPhasePeriod = 2;

}  // namespace

TGridTesselator* TGrid::Mesh() const { return MainMeshOf<TGridTesselator>(*this); }

void TGrid::CreateDefaults() {
  TFollowsCamera::CreateDefaults();
  // Each grid drifts on its own: its mesh is never shared.
  ReplaceItemMesh(*this, std::make_unique<TGridTesselator>(), false);
  ClearPasses();
  // Alpha blending with a LessEqual depth test.
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Always, 0,
                true, true);
  Order = kGridOrder;
  // Both faces are drawn, so the fan's winding does not decide whether the layer shows from below.
  CullMode = cull_mode::None;
}

void TGrid::Render() {
  if (World && World->Renderer) {
    // Without camera following, the layer's height is its Offset.Y.
    TVector3 position{0, Offset.Y, 0};
    if (AttachedToCamera) CameraFollowPosition(World, Offset, FixedY, position);
    // A layer exactly at camera height is skipped as well.
    if (position.Y <= World->Renderer->View.Camera.Y) return;
  }
  TFollowsCamera::Render();
}

int32_t TGrid::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  const int32_t result = TFollowsCamera::SetProperties(List);
  AttachedToCamera = GetPropertyBool(List, scenery_property::AttachedToCamera, AttachedToCamera);
  FixedY = GetPropertyBool(List, scenery_property::FixedY, FixedY);
  if (TGridTesselator* mesh = Mesh()) {
    // Starts from the current geometry, so properties missing from List keep their values.
    TGridGeometry g = mesh->Geometry();
    g.CenterColor = uint32_t(GetPropertyValue(List, GridCenterColor, int32_t(g.CenterColor)));
    g.SideColor = uint32_t(GetPropertyValue(List, GridSideColor, int32_t(g.SideColor)));
    g.Sectors = GetPropertyValue(List, GridSectors, g.Sectors);
    g.Radius = GetPropertySingle(List, GridRadius, g.Radius);
    g.RepeatsInWidth = GetPropertySingle(List, TextureRepeatsInWidth, g.RepeatsInWidth);
    g.RepeatsInHeight = GetPropertySingle(List, TextureRepeatsInHeight, g.RepeatsInHeight);
    g.USpeed = GetPropertySingle(List, TextureUShiftSpeed, g.USpeed);
    g.VSpeed = GetPropertySingle(List, TextureVShiftSpeed, g.VSpeed);
    // SetGeometry also resets the mesh's scroll offsets and speeds from the geometry; a refused
    // sector count leaves the old shape.
    mesh->SetGeometry(g);
  }
  // The drift restarts from 0 once new properties are loaded.
  UBase = UPhase = VBase = VPhase = 0;
  return result;
}

void TGrid::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TFollowsCamera::GetProperties(List);
  // Without a mesh the default geometry is listed.
  TGridGeometry g = Mesh() ? Mesh()->Geometry() : TGridGeometry{};
  if (Mesh()) {
    // The wind may have changed the speeds since the properties were set.
    g.USpeed = Mesh()->Scroll.USpeed;
    g.VSpeed = Mesh()->Scroll.VSpeed;
  }
  AddProperty(List, scenery_property::AttachedToCamera, ptBoolean, AttachedToCamera);
  AddProperty(List, scenery_property::FixedY, ptBoolean, FixedY);
  AddProperty(List, GridCenterColor, ptColor, int32_t(g.CenterColor));
  AddProperty(List, GridSideColor, ptColor, int32_t(g.SideColor));
  // The geometry properties are bracketed by this group and the group end below.
  AddProperty(List, Geometry, ptGroup, 0);
  AddProperty(List, GridSectors, ptInteger, g.Sectors);
  AddSingleProperty(List, GridRadius, g.Radius);
  AddSingleProperty(List, TextureRepeatsInWidth, g.RepeatsInWidth);
  AddSingleProperty(List, TextureRepeatsInHeight, g.RepeatsInHeight);
  AddSingleProperty(List, TextureUShiftSpeed, g.USpeed);
  AddSingleProperty(List, TextureVShiftSpeed, g.VSpeed);
  AddProperty(List, "", ptGroupEnd, 0);
}

bool TGrid::Process() {
  const bool result = TFollowsCamera::Process();
  if (TGridTesselator* mesh = Mesh()) {
    TTextureScroll& scroll = mesh->Scroll;
    // The offsets for this tick are written before the phases advance, so the first tick shows
    // phase 0.
    scroll.UOffset = UBase + UPhase;
    scroll.VOffset = VBase + VPhase;
    // WrapOffset keeps negative drift in range as well: -0.1 becomes 1.9.
    UPhase = WrapOffset(UPhase + scroll.USpeed, kPhasePeriod);
    VPhase = WrapOffset(VPhase + scroll.VSpeed, kPhasePeriod);
    mesh->Invalidate(false);
  }
  return result;
}

void TGrid::SetTextureSpeed(float U, float V) {
  // Without a mesh the speeds are dropped.
  if (TGridTesselator* mesh = Mesh()) {
    mesh->Scroll.USpeed = U;
    mesh->Scroll.VSpeed = V;
  }
}
