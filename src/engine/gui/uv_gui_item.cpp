// Frames of a UV map on GUI items, and the cursor.
#include "engine/gui/uv_gui_item.h"

#include <algorithm>

#include "engine/gui/font_2d.h"
#include "engine/gui/screen.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"

// Each record pairs the class name with the factory that creates an item of that class.
const TItemClass TUVGUIItem::Class = {"TUVGUIItem", CreateItemOf<TUVGUIItem>};
const TItemClass TGUICursor::Class = {"TGUICursor", CreateItemOf<TGUICursor>};

namespace {

// The "UV map" property is typed with the font resource kind. Without a world or resource manager
// the kind is 0.
int32_t FontKind(const TWorld* World) { return World && World->Resources ? World->Resources->Kinds().Font : 0; }

}  // namespace

TUVGUIItem::TUVGUIItem(std::string_view Name, TWorld* World, TItem* Parent) : TGUIItem(Name, World, Parent) {
  // The default map applies until SetProperties reads one.
  DefaultUVArray(UVs);
}

void TUVGUIItem::SetFrame(int32_t N) {
  // An out-of-range N is ignored, not clamped.
  if (N >= 0 && N <= LastFrame) Frame = N;
}

int32_t TUVGUIItem::ClampFrame(int32_t N) const { return std::clamp(N, 0, LastFrame); }

const TUVRect& TUVGUIItem::FrameRect(int32_t N) const { return UVs[size_t(std::clamp(N, 0, LastFrame))]; }

int32_t TUVGUIItem::SetProperties(const TProperties& List) {
  TGUIItem::SetProperties(List);
  UVMap = GetPropertyValue(List, "UV map", -1);
  // A failed read or an empty map falls back to the default array, and LastFrame below is taken
  // from whichever array results.
  if (!ReadUVMap(World ? World->Resources.get() : nullptr, UVMap, UVs) || UVs.empty()) DefaultUVArray(UVs);
  // LastFrame must be set before NormalFrame is clamped to it.
  LastFrame = int32_t(UVs.size()) - 1;
  NormalFrame = ClampFrame(GetPropertyValue(List, "Normal frame", 0));
  // SetFrame is virtual. On a cursor this clamps to the old MinFrame..MaxFrame, and
  // TGUICursor::SetProperties reapplies it afterwards through SetFrameRange.
  SetFrame(NormalFrame);
  return 0;
}

void TUVGUIItem::GetProperties(TProperties& List) const {
  TGUIItem::GetProperties(List);
  AddProperty(List, "Normal frame", ptInteger, NormalFrame);
  // Typed as a font resource, so the stored value is a resource index.
  AddProperty(List, "UV map", ResourcePropertyType(FontKind(World)), UVMap);
}

// ---- Cursor ----

TGUICursor::TGUICursor(std::string_view Name, TWorld* World, TItem* Parent) : TUVGUIItem(Name, World, Parent) {}

void TGUICursor::SetFrameRange(int32_t Min, int32_t Max) {
  // Both ends are clamped to the map and then ordered. With LastFrame 3, (5, 2) becomes 3 and 2,
  // which are swapped to 2..3.
  MinFrame = ClampFrame(Min);
  MaxFrame = ClampFrame(Max);
  if (MinFrame > MaxFrame) std::swap(MinFrame, MaxFrame);
  // Reapplies the current frame so it falls inside the new range.
  SetFrame(Frame);
}

void TGUICursor::SetBounds(float NewMinX, float NewMinY, float NewMaxX, float NewMaxY) {
  // The bounds are ordered whichever way they are given.
  MinX = std::min(NewMinX, NewMaxX);
  MaxX = std::max(NewMinX, NewMaxX);
  MinY = std::min(NewMinY, NewMaxY);
  MaxY = std::max(NewMinY, NewMaxY);
  // Re-places the cursor at its current position so it lies inside the new bounds.
  SetLeftTop(Left, Top);
}

void TGUICursor::SetFrame(int32_t N) {
  TUVGUIItem::SetFrame(std::clamp(N, MinFrame, MaxFrame));
  // NormalFrame always follows the clamped frame.
  NormalFrame = Frame;
}

void TGUICursor::SetLeftTop(float NewLeft, float NewTop) {
  const TRenderer* renderer = World ? World->Renderer : nullptr;
  // Without a renderer the viewport counts as 0 by 0, so an unset maximum becomes -1.
  const float viewWidth = renderer ? float(renderer->View.ViewportWidth) : 0;
  const float viewHeight = renderer ? float(renderer->View.ViewportHeight) : 0;
  // A bound of -1 means the screen edge. Left is kept between minX and maxX - HotX, so the hot
  // spot stays in MinX..MaxX. With HotX 4, no bounds and a width of 640, Left stays in -4..635.
  const float minX = MinX == -1 ? -HotX : MinX - HotX, minY = MinY == -1 ? -HotY : MinY - HotY;
  const float maxX = MaxX == -1 ? viewWidth - 1 : MaxX, maxY = MaxY == -1 ? viewHeight - 1 : MaxY;
  // The 0.5 is added after clamping.
  TUVGUIItem::SetLeftTop(std::min(maxX - HotX, std::max(minX, NewLeft)) + 0.5f,
                         std::min(maxY - HotY, std::max(minY, NewTop)) + 0.5f);
}

bool TGUICursor::UpdateMouse(float X, float Y) {
  // The item is placed so that its hot spot sits on the mouse point.
  SetLeftTop(X - HotX, Y - HotY);
  return TUVGUIItem::UpdateMouse(X, Y);
}

void TGUICursor::Draw(TScreen& Screen) {
  // The frame's UV rectangle, the colour and the passes are set on the screen before the quad is
  // drawn, and children are drawn after it through the base class.
  Screen.SetUV(FrameRect(Frame));
  Screen.SetColor(CurrentColor);
  Screen.RenderPasses = RenderPasses;
  const float left = ActualLeft(), top = ActualTop();
  Screen.DrawRect(left, top, left + ActualWidth(), top + ActualHeight());
  TUVGUIItem::Draw(Screen);
}

int32_t TGUICursor::SetProperties(const TProperties& List) {
  TUVGUIItem::SetProperties(List);
  HotX = GetPropertySingle(List, "Hot X", 0);
  HotY = GetPropertySingle(List, "Hot Y", 0);
  // The range is read last, so the frame restored from "Normal frame" is clamped into it here.
  SetFrameRange(GetPropertyValue(List, "Minimal frame number", 0), GetPropertyValue(List, "Maximal frame number", 0));
  return 0;
}

void TGUICursor::GetProperties(TProperties& List) const {
  TUVGUIItem::GetProperties(List);
  AddProperty(List, "Minimal frame number", ptInteger, MinFrame);
  AddProperty(List, "Maximal frame number", ptInteger, MaxFrame);
  AddSingleProperty(List, "Hot X", HotX);
  AddSingleProperty(List, "Hot Y", HotY);
}
