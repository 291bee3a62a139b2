// 3D lines: the screen-facing ribbon, its clipping at the near depth, and the item.
#include "engine/fx/line_3d.h"

#include <cmath>
#include <cstring>

#include "engine/fx/screen_projection.h"
#include "engine/fx/fx_mesh.h"
#include "engine/world/world.h"
#include "math/color.h"

// Draws a line between two world points as a four-vertex ribbon rebuilt from the view on every
// fill. T3DLine holds the end offset Delta and, whenever Delta, its orientation or its properties
// change, pushes both ends through its world matrix into the mesh with UpdateLine; the mesh keeps
// the colours and size. At draw time the mesh projects both ends, moves an end lying before the
// near depth onto it, and widens the screen segment along its normal.
const TItemClass T3DLine::Class = {"T3DLine", CreateItemOf<T3DLine>};

namespace {

constexpr int32_t kLineOrder = 1000;

// The point of the segment A..B where the projected depth is Z.
TVector4 AtDepth(const TVector4& A, const TVector4& B, float Z) {
  // Fraction of the way from A to B: with A.Z 500, B.Z 3000 and Z 1000, t is 0.2. Callers pass one
  // end on each side of the clip depth, so B.Z never equals A.Z here.
  const float t = (Z - A.Z) / (B.Z - A.Z);
  return Vector4Add(A, Vector4Scale(Vector4Sub(B, A), t));
}

}  // namespace

// ---- T3DLineMesh ----

T3DLineMesh::T3DLineMesh() {
  VertexFormat = kScreenVertexFormat;
  UpdateLayout();
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleStrip];
  VertexCount = VertexRange = 4;
  PrimitiveCount = 2;
}

void T3DLineMesh::SetLine(const TVector4& Start, const TVector4& End, uint32_t C1, uint32_t C2, float S) {
  LineStart = Start;
  LineEnd = End;
  Color1 = C1;
  Color2 = C2;
  Size = S;
  VertexState = mesh_state::Refill;
}

int32_t T3DLineMesh::FillVertices(const TRenderView& View, uint8_t* Dest) {
  // Refilled every frame: the view moves.
  VertexState = mesh_state::Refill;
  // Zeroed first so every early return below leaves nothing to draw.
  VertexCount = PrimitiveCount = VerticesWritten = 0;
  const TMatrix4& m = View.ViewProjection;
  TVector4 a = TransformVector4(m, LineStart), b = TransformVector4(m, LineEnd);
  // Both ends behind the eye (W at most 1) or both before the near depth: nothing is drawn.
  if ((a.W <= 1 && b.W <= 1) || (a.Z <= kNearClip && b.Z <= kNearClip)) return 0;
  // An end nearer than the clip depth moves along the line to it.
  if (a.Z <= kNearClip) a = AtDepth(b, a, kNearClip);
  if (b.Z <= kNearClip) b = AtDepth(a, b, kNearClip);
  const TScreenProjection projection(View);
  TScreenPoint s, e;
  if (!projection.ToScreen(a, s) || !projection.ToScreen(b, e)) return 0;
  const float dx = e.X - s.X, dy = e.Y - s.Y, length = std::hypot(dx, dy);
  // A line seen end-on, or with undefined coordinates, fails this test and is skipped.
  if (!(length > 0)) return 0;
  // Unit normal to the screen segment: dx 3 and dy 4 give length 5 and normal (-0.8, 0.6).
  const float nx = -dy / length, ny = dx / length;
  const uint32_t c1 = RendererColorOrder ? SwapRedBlue(Color1) : Color1;
  const uint32_t c2 = RendererColorOrder ? SwapRedBlue(Color2) : Color2;
  // Half-widths shrink with distance: Size 20000 at an end with Rhw 0.001 gives 20 pixels on each
  // side.
  const float ws = Size * s.Rhw, we = Size * e.Rhw;
  const TScreenVertex strip[4] = {
      {s.X - nx * ws, s.Y - ny * ws, s.Z, s.Rhw, c1, 0, 0.5f},
      {s.X + nx * ws, s.Y + ny * ws, s.Z, s.Rhw, c1, 1, 0.5f},
      {e.X - nx * we, e.Y - ny * we, e.Z, e.Rhw, c2, 0, 0.5f},
      {e.X + nx * we, e.Y + ny * we, e.Z, e.Rhw, c2, 1, 0.5f},
  };
  std::memcpy(Dest, strip, sizeof strip);
  VertexCount = VerticesWritten = 4;
  PrimitiveCount = 2;
  return 4;
}

// ---- T3DLine ----

void T3DLine::CreateDefaults() {
  TItem::CreateDefaults();
  CreateMeshes();
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::One, compare_func::LessEqual, compare_func::Always, 0, false,
                false);
  Order = kLineOrder;
  Sorting = item_sorting::None;
  // A ribbon has no back: its winding on the screen follows the line's direction.
  CullMode = cull_mode::None;
  // Runs after CreateMeshes, so the mesh exists and gets the default end with its own default
  // colours and size.
  SetDelta({0, 0, 1000});
}

T3DLineMesh* T3DLine::Mesh() const { return dynamic_cast<T3DLineMesh*>(MainMesh); }

void T3DLine::CreateMeshes() {
  ReplaceItemMeshes(*this, std::make_unique<T3DLineMesh>());
}

void T3DLine::UpdateLine(uint32_t Color1, uint32_t Color2, float Size) {
  // Delta goes through the same world matrix as the origin, so it is measured along the item's own
  // axes and turns with the item.
  if (T3DLineMesh* mesh = Mesh())
    mesh->SetLine(TransformPoint(WorldMatrix, {0, 0, 0}), TransformPoint(WorldMatrix, Delta), Color1, Color2, Size);
}

void T3DLine::SetDelta(const TVector3& V) {
  Delta = V;
  // Only the end changes; colour and size are read back from the mesh.
  if (const T3DLineMesh* mesh = Mesh()) UpdateLine(mesh->Color1, mesh->Color2, mesh->Size);
}

void T3DLine::SetOrientation(const TQuaternion& Q) {
  TItem::SetOrientation(Q);
  if (const T3DLineMesh* mesh = Mesh()) UpdateLine(mesh->Color1, mesh->Color2, mesh->Size);
}

int32_t T3DLine::SetProperties(const TProperties& List) {
  const int32_t result = TItem::SetProperties(List);
  using namespace line_property;
  // Absent properties read as 0, so a list without DX, DY and DZ puts the end on the start.
  Delta = {GetPropertySingle(List, DX, 0), GetPropertySingle(List, DY, 0), GetPropertySingle(List, DZ, 0)};
  UpdateLine(uint32_t(GetPropertyValue(List, Color1, 0)), uint32_t(GetPropertyValue(List, Color2, 0)),
             GetPropertySingle(List, line_property::Size, 0));
  return result;
}

void T3DLine::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace line_property;
  const T3DLineMesh* mesh = Mesh();
  // Without a mesh, the values reported are a fresh mesh's defaults.
  const T3DLineMesh defaults;
  const T3DLineMesh& line = mesh ? *mesh : defaults;
  AddSingleProperty(List, DX, Delta.X);
  AddSingleProperty(List, DY, Delta.Y);
  AddSingleProperty(List, DZ, Delta.Z);
  AddProperty(List, Color1, ptColor, int32_t(line.Color1));
  AddProperty(List, Color2, ptColor, int32_t(line.Color2));
  AddSingleProperty(List, line_property::Size, line.Size);
}
