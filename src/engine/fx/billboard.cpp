// Billboards: the projected rectangle, the frame animation and the frame tables.
#include "engine/fx/billboard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/fx/screen_projection.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"
#include "math/color.h"

// This registers the class name together with the factory that makes a TBillboard.
const TItemClass TBillboard::Class = {"TBillboard", CreateItemOf<TBillboard>};

namespace {

constexpr int32_t kBillboardOrder = 1100;
// This is the side length of a new mesh, in thousandths of a world unit, as SizeRect holds it.
constexpr int32_t kDefaultSize = 200000;
// Thousandths of a world unit to pixels per unit of 1/W and of viewport size.
constexpr float kSizeScale = 0.5f * 0.005f;

}  // namespace

// ---- TBillboardMesh ----

TBillboardMesh::TBillboardMesh() {
  // Only Right and Bottom are read as the size; the rectangle starts at the origin.
  SizeRect = {0, 0, kDefaultSize, kDefaultSize};
  // One quad is drawn as two triangles over four vertices.
  VertexCount = 4;
  PrimitiveCount = 2;
  VertexRange = 4;
  // A new mesh has default UV frames, so frame 0 exists before any frame table is read.
  DefaultUVArray(UVFrames);
}

void TBillboardMesh::SetFrame(int32_t I) {
  // FrameCount is the index of the last frame, so FrameCount itself is allowed. Setting the frame
  // already shown changes nothing and forces no refill.
  if (I == CurrentFrame || I < 0 || I > FrameCount) return;
  CurrentFrame = I;
  VertexState = mesh_state::Refill;
}

int32_t TBillboardMesh::FillVertices(const TRenderView& View, uint8_t* Dest) {
  const TScreenProjection projection(View);
  TScreenPoint s;
  // The frame must be in range and also have an entry in UVFrames, and the position must project
  // onto the screen.
  const bool shown = CurrentFrame >= 0 && CurrentFrame <= FrameCount && size_t(CurrentFrame) < UVFrames.size() &&
                     projection.ToScreen(TransformPoint(View.ViewProjection, Position), s);
  // Refilled every frame: the view moves.
  VertexState = mesh_state::Refill;
  if (!shown) {
    // Zeroing the counts means nothing from this mesh is drawn this time.
    VertexCount = PrimitiveCount = VerticesWritten = 0;
    return 0;
  }
  // Square on the screen whatever the viewport's shape.
  const float u = s.Rhw * float(SizeRect.Right) * float(View.ViewportWidth) * kSizeScale;
  const float v = s.Rhw * float(SizeRect.Bottom) * float(View.ViewportHeight) * kSizeScale * projection.Aspect;
  const TUVRect& f = UVFrames[size_t(CurrentFrame)];
  const uint32_t c = RendererColorOrder ? SwapRedBlue(Color) : Color;
  // The corners go left/right across the smaller Y first, then the larger Y. Each corner takes the
  // matching corner of the frame's UV rectangle.
  const TScreenVertex quad[4] = {
      {s.X - u, s.Y - v, s.Z, s.Rhw, c, f.U, f.V},
      {s.X + u, s.Y - v, s.Z, s.Rhw, c, f.U + f.Width, f.V},
      {s.X - u, s.Y + v, s.Z, s.Rhw, c, f.U, f.V + f.Height},
      {s.X + u, s.Y + v, s.Z, s.Rhw, c, f.U + f.Width, f.V + f.Height},
  };
  // Dest must have room for four TScreenVertex values.
  std::copy(std::begin(quad), std::end(quad), reinterpret_cast<TScreenVertex*>(Dest));
  VertexCount = VerticesWritten = 4;
  PrimitiveCount = 2;
  return 4;
}

// ---- TBillboard ----

TBillboard::~TBillboard() {
  // The world light is deleted only when this billboard has one and still has a world.
  if (LightIndex >= 0 && World) World->DeleteLight(LightIndex);
}

void TBillboard::CreateDefaults() {
  // Base defaults come first, then the billboard's own mesh replaces the meshes, then the draw
  // order is set.
  TItem::CreateDefaults();
  CreateMeshes();
  Order = kBillboardOrder;
}

// This is null when the main mesh is not a TBillboardMesh; every caller here checks for that.
TBillboardMesh* TBillboard::Mesh() const { return dynamic_cast<TBillboardMesh*>(MainMesh); }

void TBillboard::CreateMeshes() {
  ReplaceItemMeshes(*this, std::make_unique<TBillboardMesh>());  // white
}

void TBillboard::SetSize(int32_t W, int32_t H) {
  Width = W;
  Height = H;
  // The item keeps the size even when there is no mesh to pass it to.
  if (TBillboardMesh* mesh = Mesh()) mesh->SetSizeRect({0, 0, W, H});
}

void TBillboard::SetColor(uint32_t C) {
  BillboardColor = C;
  if (TBillboardMesh* mesh = Mesh()) {
    mesh->Color = C;
    // The colour is written into each vertex, so the vertices must be refilled.
    mesh->VertexState = mesh_state::Refill;
  }
}

bool TBillboard::Process() {
  TBillboardMesh* mesh = Mesh();
  if (mesh) mesh->Position = GetWorldPosition();
  // With AnimationDelay 2, DelayLeft goes 2, 1, 0, then the frame steps and DelayLeft reloads to
  // 2, so each frame shows for 3 ticks. Once DelayLeft is -1, neither branch runs again.
  if (mesh && DelayLeft == 0) {
    if (mesh->CurrentFrame < mesh->FrameCount) {
      mesh->SetFrame(mesh->CurrentFrame + 1);
    } else {
      mesh->SetFrame(0);
      // Past the last frame the animation wraps to frame 0. Without cycling it stays there.
      if (!CycleAnimation) DelayLeft = -1;  // stops on the first frame
    }
    // The refill is forced even when SetFrame refused an unchanged frame, as with a single-frame
    // table.
    mesh->VertexState = mesh_state::Refill;
    // The delay is reloaded unless the animation has just stopped.
    if (DelayLeft >= 0) DelayLeft = AnimationDelay;
  } else if (DelayLeft > 0) {
    --DelayLeft;
  }
  return TItem::Process();
}

bool TBillboard::ReadUVFrames(TResource* Resource, TUVArray& Frames) {
  Frames.clear();
  auto* table = dynamic_cast<TArrayResource*>(Resource);
  // The class test is exact, so other subclasses of TArrayResource are refused.
  const bool uvRects = table && (&table->GetClass() == &TArrayResource::Class ||
                                 &table->GetClass() == &TFontResource::Class);
  if (!uvRects) return false;
  const std::span<const uint8_t> payload = table->Payload();
  // A negative header count is taken as 0. A header count of 10 with payload for only 6 rectangles
  // gives 6.
  const int32_t count = std::min<int64_t>(std::max(0, table->Count), int64_t(payload.size() / sizeof(TUVRect)));
  if (count <= 0) return false;
  Frames.resize(size_t(count));
  // The payload is copied byte for byte as TUVRect values.
  std::memcpy(Frames.data(), payload.data(), size_t(count) * sizeof(TUVRect));
  return true;
}

int32_t TBillboard::SetProperties(const TProperties& List) {
  const int32_t result = TItem::SetProperties(List);
  using namespace billboard_property;
  SetColor(uint32_t(GetPropertyValue(List, billboard_property::Color, 0)));
  // A negative delay is taken as 0, which steps the frame on every tick.
  AnimationDelay = DelayLeft = std::max(0, GetPropertyValue(List, billboard_property::AnimationDelay, 0));
  SetSize(ToThousandths(GetPropertyValue(List, billboard_property::Width, 0)),
          ToThousandths(GetPropertyValue(List, billboard_property::Height, 0)));
  UVMapping = GetPropertyValue(List, billboard_property::UVMapping, -1);
  TResourceManager* resources = World ? World->Resources.get() : nullptr;
  TUVArray frames;
  // An index out of range, no resources, or a resource that is not a frame table all reset
  // UVMapping to -1 and use the default frames.
  if (UVMapping < 0 || !resources || UVMapping >= resources->Count() ||
      !ReadUVFrames(resources->GetResource(UVMapping), frames)) {
    UVMapping = -1;
    DefaultUVArray(frames);
  }
  // FrameCount is the index of the last frame, one less than the number of frames.
  FrameCount = int32_t(frames.size()) - 1;
  CycleAnimation = GetPropertyBool(List, billboard_property::CycleAnimation, false);
  if (TBillboardMesh* mesh = Mesh()) {
    mesh->UVFrames = std::move(frames);
    mesh->FrameCount = FrameCount;
    // The current frame is pulled back to the new last frame when the table got shorter.
    mesh->CurrentFrame = std::min(mesh->CurrentFrame, FrameCount);
    mesh->VertexState = mesh_state::Refill;
  }
  return result;
}

void TBillboard::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace billboard_property;
  // The colour travels as the int32 with the same bits.
  AddProperty(List, billboard_property::Color, ptColor, int32_t(BillboardColor));
  AddProperty(List, billboard_property::AnimationDelay, ptInteger, AnimationDelay);
  // Integer division drops any part of a unit, so a size between units reads back rounded toward
  // zero.
  AddProperty(List, billboard_property::Width, ptInteger, Width / kThousandthsPerUnit);
  AddProperty(List, billboard_property::Height, ptInteger, Height / kThousandthsPerUnit);
  // The property type is built from the font resource kind, or from 0 when there are no resources.
  const int32_t fontKind = World && World->Resources ? World->Resources->Kinds().Font : 0;
  AddProperty(List, billboard_property::UVMapping, ResourcePropertyType(fontKind), UVMapping);
  AddProperty(List, billboard_property::CycleAnimation, ptBoolean, CycleAnimation);
}
