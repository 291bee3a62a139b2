// The screen's display list and its carrier items.
#include "engine/gui/screen.h"

#include <algorithm>

#include "engine/gui/plane_meshes.h"
#include "engine/gui/text_meshes.h"
#include "engine/render/renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"

const TItemClass TScreen::Class = {"TScreen", CreateItemOf<TScreen>};

namespace {

// Maps a drawable kind to its mesh class. LineStart and SelectFont have none, so GetPooledItem
// returns null for them.
TMeshClass MeshClassOf(int32_t Kind) {
  switch (Kind) {
    case plane_kind::LinePoint: return CreateMeshOf<TLineMesh>;
    case plane_kind::Quad: return CreateMeshOf<TTetragonMesh>;
    case plane_kind::Text: return CreateMeshOf<TTextMesh>;
    case plane_kind::ColoredText: return CreateMeshOf<TColoredTextMesh>;
    default: return nullptr;
  }
}

// The carrier's passes follow the primitive's; equal lists are not copied again.
void TakePasses(TItem& Item, const TRenderPasses& Passes) {
  // Compares the lists field by field, so identical passes are not reassigned every frame.
  const bool same = Item.RenderPasses.size() == Passes.size() &&
                    std::equal(Passes.begin(), Passes.end(), Item.RenderPasses.begin(), [](const auto& a, const auto& b) {
                      return a.SrcBlend == b.SrcBlend && a.DestBlend == b.DestBlend && a.Fog == b.Fog &&
                             a.DepthWrite == b.DepthWrite && a.DepthFunc == b.DepthFunc && a.AlphaFunc == b.AlphaFunc &&
                             a.AlphaRef == b.AlphaRef && a.Material == b.Material;
                    });
  if (!same) Item.RenderPasses = Passes;
}

void RenderCarrier(TItem* Item) {
  // A carrier is rendered only when it has a manager, which GetPooledItem assigns only when there
  // is a World.
  if (Item && Item->Manager) Item->Render();
}

}  // namespace

TScreen::TScreen(std::string_view Name, TWorld* World, TItem* Parent) : TItem(Name, World, Parent) {
  // For example, an 800×600 viewport makes the base origin (0, 0, 799, 599). Without a renderer it
  // becomes (0, 0, -1, -1).
  Order = kScreenOrder;
  BeginFrame();
  const TRenderer* renderer = World ? World->Renderer : nullptr;
  const int32_t width = renderer ? renderer->View.ViewportWidth : 0;
  const int32_t height = renderer ? renderer->View.ViewportHeight : 0;
  PushOrigin(0, 0, float(width - 1), float(height - 1));
}

TScreen::~TScreen() { ClearPools(); }

int32_t TScreen::GetFont(TResourceManager* Manager, int32_t FontResource, int32_t CharMapResource, float XScale,
                         float YScale) {
  // -1 stands for any missing resource, and is also the failure result.
  if (FontResource == -1 || CharMapResource == -1 || !Manager) return -1;
  // A matching font is returned without changing CurrentFont; only a newly loaded font becomes
  // current.
  for (size_t i = 0; i < Fonts.size(); ++i) {
    const T2DFont& font = *Fonts[i];
    if (font.FontResource == FontResource && font.CharMapResource == CharMapResource && font.XScale == XScale &&
        font.YScale == YScale)
      return int32_t(i);
  }
  // Both indices are range-checked and type-checked before anything is loaded.
  const bool inRange = FontResource >= 0 && FontResource < Manager->Count() && CharMapResource >= 0 &&
                       CharMapResource < Manager->Count();
  if (!inRange || !dynamic_cast<TFontResource*>(Manager->GetResource(FontResource)) ||
      !dynamic_cast<TCharMapResource*>(Manager->GetResource(CharMapResource)))
    return -1;
  auto font = std::make_unique<T2DFont>();
  font->Load(Manager, FontResource, CharMapResource);
  font->SetScale(XScale, YScale);
  Fonts.push_back(std::move(font));
  CurrentFont = int32_t(Fonts.size()) - 1;
  return CurrentFont;
}

void TScreen::AddPrimitive(int32_t Kind, std::string_view Text, int32_t Font, float X, float Y, float U, float V) {
  // Entries past the count are reused. Each primitive captures the current Color, RenderPasses and
  // origin offset when it is added.
  if (PrimitiveCount_ == int32_t(Primitives_.size())) Primitives_.emplace_back();
  TPlanePrimitive& p = Primitives_[size_t(PrimitiveCount_++)];
  const TScreenOrigin& origin = CurrentOrigin();
  p.Kind = Kind;
  p.X = X + origin.Left;
  p.Y = Y + origin.Top;
  p.U = U;
  p.V = V;
  p.Color = Color;
  p.Data.assign(Text);
  p.Font = Font;
  p.Passes = RenderPasses;
}

TItem* TScreen::GetPooledItem(int32_t Kind) {
  const TMeshClass meshClass = MeshClassOf(Kind);
  if (!meshClass) return nullptr;
  // Pools are indexed by Kind, which is below plane_kind::Count because MeshClassOf accepted it.
  TPool& pool = Pools_[size_t(Kind)];
  if (pool.Used < int32_t(pool.Items.size())) {
    // A reused polyline takes all its points at once (SetPoints), so its old ones stay until then.
    return pool.Items[size_t(pool.Used++)].get();
  }
  // A new carrier takes the screen's Order and passes and one mesh with the "Default" material.
  // Pool items stay owned by the screen until ClearPools.
  auto item = NewItem<TItem>("", World);
  item->Order = Order;
  item->RenderPasses = RenderPasses;
  item->AddMesh(meshClass());
  item->SetPassMaterialName(0, "Default");
  if (World) World->AssignManager(item.get());
  pool.Items.push_back(std::move(item));
  ++pool.Used;
  return pool.Items.back().get();
}

bool TScreen::PushOrigin(float Left, float Top, float Right, float Bottom) {
  // Depth_ -1 means an empty stack, so at most kMaxOrigins entries fit. Only the outer Left and
  // Top are added; for example, an outer (10, 20, …) with a push of (5, 5, 50, 50) gives (15, 25,
  // 60, 70).
  if (Depth_ + 1 >= kMaxOrigins) return false;
  TScreenOrigin origin{Left, Top, Right, Bottom};
  if (Depth_ >= 0) {
    const TScreenOrigin& outer = Origins_[size_t(Depth_)];
    origin.Left += outer.Left;
    origin.Right += outer.Left;
    origin.Top += outer.Top;
    origin.Bottom += outer.Top;
  }
  Origins_[size_t(++Depth_)] = origin;
  return true;
}

void TScreen::PopOrigin() {
  // The bottom entry is never popped, so CurrentOrigin always has an entry after the first push.
  if (Depth_ > 0) --Depth_;
}

void TScreen::SetColor(uint32_t NewColor) { Color = NewColor; }

void TScreen::SetUV(const TUVRect& Rect) { UV = Rect; }

// The start point carries the top-left of the UV rectangle, and LineTo and DrawRect points carry
// its bottom-right.
void TScreen::MoveTo(float X, float Y) { AddPrimitive(plane_kind::LineStart, {}, -1, X, Y, UV.U, UV.V); }

void TScreen::LineTo(float X, float Y) {
  AddPrimitive(plane_kind::LinePoint, {}, -1, X, Y, UV.U + UV.Width, UV.V + UV.Height);
}

void TScreen::Line(float X1, float Y1, float X2, float Y2) {
  MoveTo(X1, Y1);
  LineTo(X2, Y2);
}

// Sorting the corners makes the start the top-left; for example, DrawRect(50, 40, 10, 20) records
// start (10, 20) and quad end (50, 40). Render pairs the Quad with this start.
void TScreen::DrawRect(float Left, float Top, float Right, float Bottom) {
  MoveTo(std::min(Left, Right), std::min(Top, Bottom));
  AddPrimitive(plane_kind::Quad, {}, -1, std::max(Left, Right), std::max(Top, Bottom), UV.U + UV.Width,
               UV.V + UV.Height);
}

void TScreen::SetFont(int32_t Index) {
  // An index out of range selects no font (-1), which stops DrawText. The choice is also recorded
  // in the list, so Render replays it in order.
  CurrentFont = Index >= 0 && Index < int32_t(Fonts.size()) ? Index : -1;
  AddPrimitive(plane_kind::SelectFont, {}, CurrentFont, 0, 0, 0, 0);
}

// A font with no glyphs counts as no font.
bool TScreen::DrawsText() const { return CurrentFont >= 0 && !Fonts[size_t(CurrentFont)]->Glyphs.empty(); }

void TScreen::DrawText(std::string_view Text, float X, float Y) {
  if (DrawsText() && !Text.empty()) AddPrimitive(plane_kind::Text, Text, CurrentFont, X, Y, 0, 0);
}

void TScreen::DrawColoredText(std::string_view Text, float X, float Y) {
  if (DrawsText() && !Text.empty()) AddPrimitive(plane_kind::ColoredText, Text, CurrentFont, X, Y, 0, 0);
}

void TScreen::BeginFrame() {
  // The pools are kept, so carriers from earlier frames are reused.
  PrimitiveCount_ = 0;
  Depth_ = -1;
}

void TScreen::ClearPools() {
  for (TPool& pool : Pools_) {
    pool.Items.clear();
    pool.Used = 0;
  }
  PrimitiveCount_ = 0;
}

void TScreen::Render() {
  // Resetting only the counts hands out carriers in the same order each frame. A scene that
  // repeats itself therefore meets unchanged meshes, which skip refilling.
  for (TPool& pool : Pools_) pool.Used = 0;
  const TPlanePrimitive* start = nullptr;
  const TRenderPasses* linePasses = nullptr;  // the open polyline's; its points gather in LinePoints_
  // Sends the gathered points to one pooled line carrier with the passes of its first LinePoint.
  auto closeLine = [&] {
    if (!linePasses) return;
    if (TItem* line = GetPooledItem(plane_kind::LinePoint)) {
      TakePasses(*line, *linePasses);
      static_cast<TLineMesh*>(line->MainMesh)->SetPoints(LinePoints_.data(), int32_t(LinePoints_.size()));
      RenderCarrier(line);
    }
    linePasses = nullptr;
  };
  for (int32_t i = 0; i < PrimitiveCount_; ++i) {
    const TPlanePrimitive& p = Primitives_[size_t(i)];
    switch (p.Kind) {
      case plane_kind::LineStart:
        // A new MoveTo ends any open polyline. start is never cleared, so a later LinePoint or
        // Quad still pairs with the last MoveTo.
        closeLine();
        start = &p;
        break;
      case plane_kind::LinePoint:
        // A LinePoint without any earlier MoveTo is dropped. For example, MoveTo A, LineTo B,
        // LineTo C become one polyline A, B, C.
        if (!start) break;
        if (!linePasses) {
          linePasses = &p.Passes;
          LinePoints_.clear();
          LinePoints_.push_back({start->X, start->Y, start->Color});
        }
        LinePoints_.push_back({p.X, p.Y, p.Color});
        break;
      case plane_kind::Quad: {
        closeLine();
        // The quad takes its colour and top-left UV from the start and its passes and far corner
        // from the Quad.
        TItem* quad = start ? GetPooledItem(plane_kind::Quad) : nullptr;
        if (!quad) break;
        TakePasses(*quad, p.Passes);
        auto* mesh = static_cast<TTetragonMesh*>(quad->MainMesh);
        mesh->SetUVRect(start->U, start->V, p.U, p.V);
        mesh->SetRect(start->Color, start->X, start->Y, p.X, p.Y);
        RenderCarrier(quad);
        break;
      }
      case plane_kind::Text:
      case plane_kind::ColoredText: {
        closeLine();
        // The font index is checked again, so a list recorded before the fonts changed cannot
        // index past them.
        if (p.Font < 0 || p.Font >= int32_t(Fonts.size())) break;
        TItem* text = GetPooledItem(p.Kind);
        if (!text) break;
        const T2DFont& font = *Fonts[size_t(p.Font)];
        TakePasses(*text, p.Passes);
        auto* mesh = static_cast<TTextMesh*>(text->MainMesh);
        mesh->SetFont(font.Glyphs, font.CharMap);
        mesh->SetScale(font.XScale, font.YScale);
        mesh->SetText(p.Data);
        mesh->SetPlace(text_align::Left, p.X, p.Y);
        mesh->SetColor(p.Color);
        RenderCarrier(text);
        break;
      }
      case plane_kind::SelectFont:
        // Leaves CurrentFont at the last valid selection in the list.
        if (p.Font >= 0 && p.Font < int32_t(Fonts.size())) CurrentFont = p.Font;
        break;
      default: break;
    }
  }
  // A polyline still open at the end of the list is emitted here.
  closeLine();
}
