// The pointer item: its shape as properties and its damped swing.
#include "game/pointer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scenery/item_meshes.h"
#include "game/pointer_mesh.h"

const TItemClass TPointer::Class = {"TPointer", CreateItemOf<TPointer>};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSwingEnd = 0.0034906585f;  // 0.2 degrees: below this the swing stops
// A factor of 1 or more would keep the swing or let it grow without end.
constexpr float kMaxAttenuation = 0.999f;

// The shape's real-valued properties, in the order the item lists them.
struct TPointerSingle {
  std::string_view Name;
  float TPointerGeometry::*Field;
};
// One table drives both SetProperties and GetProperties, so the real-valued shape properties are
// read and listed under the same names and in the same order; each entry pairs a display name with
// a pointer to the TPointerGeometry field it fills.
constexpr TPointerSingle kPointerSingles[] = {
    {pointer_property::MainLength, &TPointerGeometry::MainLength},
    {pointer_property::SmoothStride, &TPointerGeometry::SmoothStride},
    {pointer_property::ArrowAttack, &TPointerGeometry::ArrowAttack},
    {pointer_property::ArrowStride, &TPointerGeometry::ArrowStride},
    {pointer_property::ArrowLength, &TPointerGeometry::ArrowLength},
    {pointer_property::Radius, &TPointerGeometry::Radius},
    {pointer_property::BigRadius, &TPointerGeometry::BigRadius},
    {pointer_property::StartAngle, &TPointerGeometry::StartAngle},
    {pointer_property::UScale, &TPointerGeometry::UScale},
    {pointer_property::VScale, &TPointerGeometry::VScale},
};

}  // namespace

TPointerMesh* TPointer::Mesh() const { return MainMeshOf<TPointerMesh>(*this); }

// Builds the default arrow and replaces the render passes with one alpha-blended pass; with
// culling off, back faces of the lathe are drawn as well.
void TPointer::CreateDefaults() {
  TItem::CreateDefaults();
  MeshClass = CreateMeshOf<TPointerMesh>;
  CreateMeshes();
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Greater, 0,
                true, true);
  CullMode = cull_mode::None;
}

void TPointer::CreateMeshes() { ReplaceItemMesh(*this, std::make_unique<TPointerMesh>(), true); }

int32_t TPointer::SetProperties(const TProperties& List) {
  using namespace pointer_property;
  const int32_t result = TItem::SetProperties(List);
  OscillationSpeed = GetPropertySingle(List, pointer_property::OscillationSpeed, OscillationSpeed);
  Attenuation = GetPropertySingle(List, pointer_property::Attenuation, Attenuation);
  const TPointerMesh* current = Mesh();
  // Properties absent from the list keep the current mesh's values, or the defaults when there is
  // no mesh, since each current value is passed as the fallback.
  TPointerGeometry g = current ? current->Geometry() : TPointerGeometry{};
  for (const TPointerSingle& single : kPointerSingles) {
    // The angle is stored in degrees.
    const float scale = single.Field == &TPointerGeometry::StartAngle ? 180 / kPi : 1;
    g.*single.Field = GetPropertySingle(List, single.Name, g.*single.Field * scale) / scale;
  }
  // Sides and Segments go to Setup unchecked; Setup clamps them.
  g.Sides = GetPropertyValue(List, Smooth, g.Sides);
  g.Segments = GetPropertyValue(List, Segments, g.Segments);
  // A new mesh is built for each call rather than altering the current one.
  auto mesh = std::make_unique<TPointerMesh>();
  mesh->Setup(g);
  ReplaceItemMesh(*this, std::move(mesh), true);
  CullMode = cull_mode::None;
  return result;
}

void TPointer::GetProperties(TProperties& List) const {
  using namespace pointer_property;
  TItem::GetProperties(List);
  AddSingleProperty(List, pointer_property::OscillationSpeed, OscillationSpeed);
  AddSingleProperty(List, pointer_property::Attenuation, Attenuation);
  // The geometry entries are bracketed by a Geometry group entry and an empty-named group end.
  const TPointerGeometry g = Mesh() ? Mesh()->Geometry() : TPointerGeometry{};
  AddProperty(List, Geometry, ptGroup, 0);
  for (const TPointerSingle& single : kPointerSingles) {
    const float scale = single.Field == &TPointerGeometry::StartAngle ? 180 / kPi : 1;
    AddSingleProperty(List, single.Name, g.*single.Field * scale);
  }
  AddProperty(List, Smooth, ptInteger, g.Sides);
  AddProperty(List, Segments, ptInteger, g.Segments);
  AddProperty(List, "", ptGroupEnd, 0);
}

void TPointer::Kick(float S) {
  Swing = S;
  // With Phase 0, cos(Phase) is 1, so the next UpdateSwing tilts by the full S.
  Phase = 0;
  Amplitude = 1;
}

void TPointer::SetOrientation(const TQuaternion& Q) {
  // WorldMatrix2 is derived from WorldMatrix, so it is rebuilt here; otherwise it would lag until
  // the next Process.
  TItem::SetOrientation(Q);
  UpdateSwing();
}

void TPointer::UpdateSwing() {
  // The swing is a rotation about Z of cos(Phase) × Amplitude × Swing radians, combined with the
  // item's matrix.
  WorldMatrix2 = MatrixMultiply(MatrixRotationZ(std::cos(Phase) * Amplitude * Swing), WorldMatrix);
}

bool TPointer::Process() {
  const bool result = TItem::Process();
  // Kept within a turn so that the phase keeps its precision on long runs.
  Phase = std::fmod(Phase + OscillationSpeed, 2 * kPi);
  UpdateSwing();
  // Example: with Attenuation 0.99, a kick of 0.5 radians falls below kSwingEnd after about 494
  // ticks; a negative factor also flips the swing's sign each tick.
  Swing *= std::clamp(Attenuation, -kMaxAttenuation, kMaxAttenuation);
  if (std::abs(Swing) < kSwingEnd) Swing = 0;
  return result;
}
