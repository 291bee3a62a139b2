// The smoke trace.
#include "engine/fx/smoke_trace.h"

#include <algorithm>

#include "basics/numeric.h"
#include "engine/world/world.h"

// Smoke trace items: SetProperties fills the mesh with colour, size, life and fading and re-arms
// removal, and each Process moves the mesh to the item's world position, counts its life down,
// grows it, fades it while Fading is set and finally posts a single removal event to the world.
// The item reaches its state through Mesh(), so each step that needs the mesh is skipped when the
// main mesh is not a TSmokeTraceMesh.
const TItemClass TSmokeTrace::Class = {"TSmokeTrace", CreateItemOf<TSmokeTrace>};

namespace {

constexpr int32_t kTraceOrder = 1100;

}  // namespace

void TSmokeTrace::CreateDefaults() {
  TItem::CreateDefaults();
  CreateMeshes();
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Always, 0,
                false, false);
  Order = kTraceOrder;
  CullMode = cull_mode::None;
}

// Null when the main mesh is of another type; every caller checks it.
TSmokeTraceMesh* TSmokeTrace::Mesh() const { return dynamic_cast<TSmokeTraceMesh*>(MainMesh); }

void TSmokeTrace::CreateMeshes() {
  ReplaceItemMeshes(*this, std::make_unique<TSmokeTraceMesh>());
}

bool TSmokeTrace::Process() {
  const bool result = TItem::Process();
  TSmokeTraceMesh* mesh = Mesh();
  if (!mesh) return result;
  mesh->Position = GetWorldPosition();
  mesh->Life = SaturatedInt(int64_t(mesh->Life) - 1);
  // Both sides grow by Growth thousandths a tick: a 2-unit trace (2000) with Growth 50 is 2500
  // wide after ten ticks. The sums are taken in 64 bits before SaturatedInt.
  mesh->SetSizeRect({0, 0, SaturatedInt(int64_t(mesh->SizeRect.Right) + Growth),
                     SaturatedInt(int64_t(mesh->SizeRect.Bottom) + Growth)});
  if (mesh->Fading) {
    // Alpha 200 with FadeStep 30 reaches 20 after six ticks and 0 on the seventh; the clamp keeps
    // alpha in 0..255 for any step, negative ones included.
    Alpha = int32_t(std::clamp<int64_t>(int64_t(Alpha) - FadeStep, 0, 255));
    mesh->Color = uint32_t(Alpha) << 24 | (mesh->Color & 0x00FFFFFF);
  }
  // Life runs from LifeTime down past zero, so LifeTime 3 posts on the fourth tick; RemovalPosted
  // stops repeat posts while the item is still processed before the event is handled.
  if ((mesh->Life < 0 || (mesh->Fading && Alpha == 0)) && !RemovalPosted && World) {
    RemovalPosted = true;
    World->Events.Post(world_event::RemoveItem, World->ItemRefs.Ref(this));
  }
  mesh->VertexState = mesh_state::Refill;
  return result;
}

int32_t TSmokeTrace::SetProperties(const TProperties& List) {
  const int32_t result = TItem::SetProperties(List);
  using namespace smoke_trace_property;
  const uint32_t color = uint32_t(GetPropertyValue(List, smoke_trace_property::Color, 0));
  // Size comes in whole units and is kept in thousandths; GetProperties divides it back.
  const int32_t size = ToThousandths(GetPropertyValue(List, smoke_trace_property::Size, 0));
  Growth = GetPropertyValue(List, smoke_trace_property::Growth, 0);
  LifeTime = GetPropertyValue(List, smoke_trace_property::LifeTime, 0);
  FadeStep = GetPropertyValue(List, smoke_trace_property::FadeStep, 0);
  Alpha = int32_t(color >> 24);
  if (TSmokeTraceMesh* mesh = Mesh()) {
    mesh->Color = color;
    mesh->SetSizeRect({0, 0, size, size});
    mesh->Life = LifeTime;
    mesh->Fading = GetPropertyBool(List, smoke_trace_property::Fading, false);
    mesh->VertexState = mesh_state::Refill;
  }
  RemovalPosted = false;
  return result;
}

void TSmokeTrace::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace smoke_trace_property;
  const TSmokeTraceMesh* mesh = Mesh();
  AddProperty(List, smoke_trace_property::Color, ptColor, int32_t(mesh ? mesh->Color : 0xFFFFFFFF));
  AddProperty(List, smoke_trace_property::Size, ptInteger, mesh ? mesh->SizeRect.Right / kThousandthsPerUnit : 0);
  AddProperty(List, smoke_trace_property::Growth, ptInteger, Growth);
  AddProperty(List, smoke_trace_property::LifeTime, ptInteger, LifeTime);
  AddProperty(List, smoke_trace_property::FadeStep, ptInteger, FadeStep);
  AddProperty(List, smoke_trace_property::Fading, ptBoolean, mesh && mesh->Fading);
}
