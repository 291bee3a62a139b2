// TGUIItem: layout, properties, mouse, focus and dragging.
#include "engine/gui/gui_item.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"
#include "engine/input/input_events.h"
#include "engine/render/renderer.h"
#include "engine/world/world.h"

const TItemClass TGUIItem::Class = {"TGUIItem", CreateItemOf<TGUIItem>};

namespace {

// The left and right buttons, the two the controller watches for the GUI.
bool IsWatchedButton(int32_t Key) { return Key == 1 || Key == 2; }

// X beyond this came from a child that took the mouse.
constexpr float kMouseTaken = 5000000;

float Percent(float Parent, float Value) { return std::trunc(Parent * 0.01f * Value + 0.5f); }

// Offset along one axis by the align code.
float AlignedOffset(int32_t Align, float Parent, float Size, float Offset) {
  switch (Align) {
    case gui_align::Offset: return Offset;
    case gui_align::Centre: return std::trunc((Parent - Size) * 0.5f + 0.5f) + Offset;
    case gui_align::Far: return Parent - Size + Offset;
    case gui_align::Percent: return Percent(Parent, Offset) + (Offset - std::trunc(Offset));
    default: return 0;
  }
}

// Move and stretch factors of one axis from its two anchors.
void AnchorFactors(bool Far, bool Near, float& Move, float& Stretch) {
  if (Far && Near) {
    Move = 0, Stretch = 1;
  } else if (Far) {
    Move = 1, Stretch = 0;
  } else if (Near) {
    Move = 0, Stretch = 0;
  } else {
    Move = 0.5f, Stretch = 0;
  }
}

}  // namespace

TGUIItem::TGUIItem(std::string_view Name, TWorld* World, TItem* Parent) : TItem(Name, World, Parent) {
  Flags |= item_flag::ProcessPaused;
}

TGUI* TGUIItem::GetGUI() const {
  for (TItem* item = Parent; item; item = item->Parent)
    if (auto* gui = dynamic_cast<TGUI*>(item)) return gui;
  return nullptr;
}

// Enabled is the item's own setting. Disabled is its effective state, which UpdateChildrenMouse
// recomputes on every mouse update from the ancestors. A disabled ancestor can therefore make this
// item Disabled again after Enable.
void TGUIItem::Disable() {
  Enabled = false;
  Disabled = true;
}

void TGUIItem::Enable() {
  Enabled = true;
  Disabled = false;
}

// The rectangle is pushed in the parent's coordinates, with the right and bottom edges inclusive,
// hence the minus one. Children are drawn from first to last, so later ones appear on top.
// Children that are not GUI items render themselves.
void TGUIItem::Draw(TScreen& Screen) {
  const float left = ActualLeft(), top = ActualTop();
  // Deeper than the screen's origin stack: the children are left out.
  if (!Screen.PushOrigin(left, top, left + ActualWidth() - 1, top + ActualHeight() - 1)) return;
  for (size_t i = 0; i < Children.size(); ++i) {
    TItem* child = Children[i].get();
    if (!child || !(child->Flags & item_flag::Visible)) continue;
    if (TGUIItem* item = AsGUIItem(child))
      item->Draw(Screen);
    else
      child->Render();
  }
  Screen.PopOrigin();
}

// The edges are excluded. With left 10 and width 100, X of 10 and X of 110 are both outside, while
// 10.5 is inside.
bool TGUIItem::HitTest(float X, float Y) const {
  const float left = ActualLeft(), top = ActualTop();
  return left < X && X < left + ActualWidth() && top < Y && Y < top + ActualHeight();
}

// Walks backward so that Delete(i) only shifts entries that have already been visited.
void TGUIItem::ConsumeMouseEvents(TCommandQueue& Queue) {
  for (int32_t i = Queue.Count() - 1; i >= 0; --i) {
    const TCommand& event = Queue[i];
    if (event.Code >= kEventKeyDown && event.Code <= kEventKeyClick && IsWatchedButton(event.Args[0]))
      Queue.Delete(i);
  }
}

TCommandQueue* TGUIItem::Events() const {
  TGUI* gui = GetGUI();
  return gui ? gui->Events : nullptr;
}

void TGUIItem::Post(int32_t Code, bool Wanted) {
  if (!Wanted) return;
  if (TCommandQueue* queue = Events()) PostGUIEvent(*queue, Code, this);
}

// Scans the whole queue as it stands this frame, including events posted earlier in the same
// frame.
bool TGUIItem::HasEvent(int32_t Code) const {
  const TCommandQueue* queue = Events();
  if (!queue) return false;
  for (int32_t i = 0; i < queue->Count(); ++i)
    if ((*queue)[i].Code == Code) return true;
  return false;
}

// Children are visited from last to first, which is topmost first since Draw paints from first to
// last. Once one child takes the mouse, each later child gets kNoMouse, so it loses hover and may
// post mouse out. Coordinates are shifted into this item's rectangle.
bool TGUIItem::UpdateChildrenMouse(float X, float Y) {
  bool childTook = false;
  const bool enabledHere = Enabled && !Disabled;
  const float left = ActualLeft(), top = ActualTop();
  for (size_t i = Children.size(); i-- > 0;) {
    auto* child = AsGUIItem(Children[i].get());
    if (!child || !(child->Flags & item_flag::Visible) || !(child->Flags & item_flag::Processed)) continue;
    // Disabled reaches every descendant of a disabled item.
    child->Disabled = !enabledHere || !child->Enabled;
    if (child->UpdateMouse(childTook ? kNoMouse : X - left, childTook ? kNoMouse : Y - top)) childTook = true;
  }
  return childTook;
}

bool TGUIItem::UpdateMouse(float X, float Y) {
  auto* parent = AsGUIItem(Parent);
  // An enabled transparent item runs no hit test of its own, posts nothing and takes part in no
  // press. It copies hover and press from its GUI parent and reports only what its children
  // report.
  if (Transparent && !Disabled) {
    if (parent) {
      Hovered = parent->Hovered;
      Pressed = parent->Pressed;
    }
    CurrentColor = Hovered ? HoverColor : Color;
    // Its own area lets the mouse through; the items in it (a group's buttons) still take it.
    return UpdateChildrenMouse(X, Y);
  }

  // Children are updated before the item itself. When one of them took the mouse, X becomes
  // kNoMouse, so the hit test fails, and the drag below is skipped because kNoMouse is above
  // kMouseTaken.
  const bool childTook = UpdateChildrenMouse(X, Y);
  if (childTook) X = kNoMouse;

  // A disabled item keeps whatever Hovered and Pressed it had, and it posts no events.
  if (Disabled) {
    CurrentColor = DisabledColor;
    return childTook;
  }

  const bool inside = HitTest(X, Y);
  if (inside) {
    // Mouse in is posted only on the update where the mouse crosses from outside to inside. Mouse
    // out follows the same rule in the other direction.
    Post(gui_event::MouseIn, OnMouseIn && !MouseInside);
    Hovered = true;
    CurrentColor = HoverColor;
  } else {
    Post(gui_event::MouseOut, OnMouseOut && MouseInside);
    // While a movable item is pressed, it stays hovered even when the mouse runs ahead of it. This
    // keeps its colour and still lets button up post Click.
    if (!(Pressed && MoveMode != move_mode::None)) {
      Hovered = false;
      CurrentColor = Color;
    }
  }
  MouseInside = inside;

  // Every matching event in the queue is handled, from last to first. Any left-button press moves
  // focus to the item if it is hovered and takes focus away if it is not. Button down starts a
  // press only over the item and records the drag origin.
  if (const TCommandQueue* queue = Events()) {
    for (int32_t i = queue->Count() - 1; i >= 0; --i) {
      const int32_t code = (*queue)[i].Code;
      if (code == gui_event::ButtonPressed) {
        SetFocus(Hovered);
      } else if (code == gui_event::ButtonDown && Hovered && !Pressed) {
        Post(gui_event::MouseDown, OnMouseDown);
        Pressed = true;
        LastX = X;
        LastY = Y;
      } else if (code == gui_event::ButtonUp && Pressed) {
        Post(gui_event::MouseUp, OnMouseUp);
        Post(gui_event::Click, Hovered && OnClick);
        Pressed = false;
      }
    }
  }

  // Drags only when no child took the mouse. With LastX at 40 and X at 47, the call is Drag(7, …),
  // and the origin then moves to 47.
  if (Pressed && X < kMouseTaken) {
    Drag(X - LastX, Y - LastY);
    LastX = X;
    LastY = Y;
  }
  // A true result makes the parent pass kNoMouse to the siblings below this item.
  return childTook || Hovered;
}

// ---- Layout ----

float TGUIItem::ParentWidth() const {
  // The layout size comes from the nearest GUI-item parent first, then from the renderer's
  // viewport. After that it falls back to the GUI's last window width, which starts at -1 and is
  // clamped to 0. With none of these, the result is 0.
  if (auto* parent = AsGUIItem(Parent)) return parent->ActualWidth();
  if (World && World->Renderer) return float(World->Renderer->View.ViewportWidth);
  const TGUI* gui = GetGUI();
  return gui ? float(std::max(0, gui->LastWidth)) : 0;
}

float TGUIItem::ParentHeight() const {
  if (auto* parent = AsGUIItem(Parent)) return parent->ActualHeight();
  if (World && World->Renderer) return float(World->Renderer->View.ViewportHeight);
  const TGUI* gui = GetGUI();
  return gui ? float(std::max(0, gui->LastHeight)) : 0;
}

float TGUIItem::ActualWidth() const {
  // A percentage width ignores the limits. Otherwise the width is clamped, with the minimum
  // applied first and then the maximum. Width 50 with MinWidth 80 gives 80. If MaxWidth is below
  // MinWidth, MaxWidth wins.
  return WidthInPercents ? Percent(ParentWidth(), Width) : std::min(std::max(Width, MinWidth), MaxWidth);
}

float TGUIItem::ActualHeight() const {
  return HeightInPercents ? Percent(ParentHeight(), Height) : std::min(std::max(Height, MinHeight), MaxHeight);
}

float TGUIItem::ActualLeft() const { return AlignedOffset(HorizontalAlign, ParentWidth(), ActualWidth(), Left); }

float TGUIItem::ActualTop() const { return AlignedOffset(VerticalAlign, ParentHeight(), ActualHeight(), Top); }

void TGUIItem::SetLeftTop(float NewLeft, float NewTop) {
  Left = NewLeft;
  Top = NewTop;
}

// The actual sizes before and after are compared, so a change swallowed by the limits sends
// nothing. Proportion by width sets Height from the new actual width: width 200 with Proportion
// 1.5 gives trunc(133.3 + 0.5), which is 133. Otherwise Width is set from the actual height.
void TGUIItem::SetSize(float NewWidth, float NewHeight) {
  const float oldWidth = ActualWidth(), oldHeight = ActualHeight();
  Width = NewWidth;
  Height = NewHeight;
  if (Proportion != 0) {
    if (ProportionByWidth)
      Height = std::trunc(ActualWidth() / Proportion + 0.5f);
    else
      Width = std::trunc(ActualHeight() * Proportion + 0.5f);
  }
  const float dw = ActualWidth() - oldWidth, dh = ActualHeight() - oldHeight;
  if (dw == 0 && dh == 0) return;
  TCommand message;
  message.Code = gui_event::ParentSize;
  // Both deltas travel as the bits of floats. HandleMessage reads them back with Single. The
  // message goes straight to each child's HandleMessage, not through the queue, and it recurses
  // through the children's own SetSize.
  message.Args[0] = std::bit_cast<int32_t>(dw);
  message.Args[1] = std::bit_cast<int32_t>(dh);
  for (size_t i = 0; i < Children.size(); ++i)
    if (TItem* child = Children[i].get()) child->HandleMessage(message);
}

void TGUIItem::SetAnchors(bool NewLeft, bool NewTop, bool NewRight, bool NewBottom) {
  LeftAnchor = NewLeft;
  TopAnchor = NewTop;
  RightAnchor = NewRight;
  BottomAnchor = NewBottom;
}

void TGUIItem::SetAlign(int32_t Horizontal, int32_t Vertical) {
  HorizontalAlign = Horizontal;
  VerticalAlign = Vertical;
}

// Re-applies the stored size so that the new limits take effect at once and the children hear
// about the change.
void TGUIItem::SetLimits(float NewMinWidth, float NewMinHeight, float NewMaxWidth, float NewMaxHeight) {
  MinWidth = NewMinWidth;
  MinHeight = NewMinHeight;
  MaxWidth = NewMaxWidth;
  MaxHeight = NewMaxHeight;
  SetSize(Width, Height);
}

// Sets the current colour as well, so the new colour shows before the next mouse update.
void TGUIItem::SetColor(uint32_t NewColor) { Color = CurrentColor = NewColor; }

void TGUIItem::SetEnabled(bool Flag) {
  if (Flag)
    Enable();
  else
    Disable();
}

// Items that are not focusable ignore this, including the focus changes UpdateMouse makes on each
// press. Gaining focus first takes it from the previously focused item. Losing focus clears the
// GUI's pointer only when it points here.
void TGUIItem::SetFocus(bool State) {
  if (!Focusable) return;
  TGUI* gui = GetGUI();
  if (State) {
    if (gui && gui->FocusedItem && gui->FocusedItem != this) gui->FocusedItem->SetFocus(false);
    if (gui) gui->FocusedItem = this;
  } else if (gui && gui->FocusedItem == this) {
    gui->FocusedItem = nullptr;
  }
  Focused = State;
}

// Resize goes through SetSize, so limits, proportion and the children's anchors all apply. The
// parent modes switch the parent to plain Move or Resize for a single call and then restore its
// mode, so the drag climbs exactly one level. With no GUI parent, nothing moves.
void TGUIItem::Drag(float DX, float DY) {
  switch (MoveMode) {
    case move_mode::Move: SetLeftTop(Left + DX, Top + DY); break;
    case move_mode::Resize: SetSize(Width + DX, Height + DY); break;
    case move_mode::MoveParent:
    case move_mode::ResizeParent:
      if (auto* parent = AsGUIItem(Parent)) {
        const int32_t kept = parent->MoveMode;
        parent->MoveMode = MoveMode == move_mode::MoveParent ? move_mode::Move : move_mode::Resize;
        parent->Drag(DX, DY);
        parent->MoveMode = kept;
      }
      break;
    default: break;
  }
}

// Example, for a parent that grows 40 wider: with only the right anchor, Left goes up by 40; with
// both anchors, Width goes up by 40; with neither, Left goes up by trunc(20 + 0.5), which is 20.
// Centred and percentage layouts get nothing, since they already follow the parent's size. Every
// message, including this one, then goes on to TItem's handling.
void TGUIItem::HandleMessage(const TCommand& Message) {
  if (Message.Code == gui_event::ParentSize) {
    float moveX, stretchX, moveY, stretchY;
    AnchorFactors(RightAnchor, LeftAnchor, moveX, stretchX);
    AnchorFactors(BottomAnchor, TopAnchor, moveY, stretchY);
    if (HorizontalAlign == gui_align::Centre || WidthInPercents) moveX = stretchX = 0;
    if (VerticalAlign == gui_align::Centre || HeightInPercents) moveY = stretchY = 0;
    const float dw = Message.Single(0), dh = Message.Single(1);
    SetSize(Width + std::trunc(dw * stretchX), Height + std::trunc(dh * stretchY));
    SetLeftTop(Left + std::trunc(dw * moveX + 0.5f), Top + std::trunc(dh * moveY + 0.5f));
  }
  TItem::HandleMessage(Message);
}

// The vector is added to Left and Top rather than replacing them. Z is dropped, and the 3D
// position is reset to the origin.
void TGUIItem::SetPosition(const TVector3& V) {
  Left += V.X;
  Top += V.Y;
  TItem::SetPosition({0, 0, 0});
}

// ---- Properties ----

int32_t TGUIItem::SetProperties(const TProperties& List) {
  // A property missing from List takes the default given here: 0 or false, and Offset for the
  // aligns. Limits and proportion are set before the final SetSize, so the stored size is clamped
  // and proportioned with the new values. The result is always 0.
  TItem::SetProperties(List);
  auto real = [&List](std::string_view name) { return GetPropertySingle(List, name, 0); };
  auto flag = [&List](std::string_view name) { return GetPropertyBool(List, name, false); };
  SetColor(uint32_t(GetPropertyValue(List, "Color", 0)));
  HoverColor = uint32_t(GetPropertyValue(List, "Hover color", 0));
  DisabledColor = uint32_t(GetPropertyValue(List, "Disabled color", 0));
  SetEnabled(flag("Enabled"));
  Transparent = flag("Transparent");
  MoveMode = GetPropertyValue(List, "Move mode", 0);
  SetAnchors(flag("Left anchor"), flag("Top anchor"), flag("Right anchor"), flag("Bottom anchor"));
  WidthInPercents = flag("Width in percents");
  HeightInPercents = flag("Height in percents");
  ProportionByWidth = flag("Proportion by width");
  Proportion = real("Proportion");
  SetLimits(real("Min width"), real("Min height"), real("Max width"), real("Max height"));
  SetAlign(GetPropertyValue(List, "Horizontal align", gui_align::Offset),
           GetPropertyValue(List, "Vertical align", gui_align::Offset));
  OnMouseIn = flag("On mouse in");
  OnMouseOut = flag("On mouse out");
  OnClick = flag("On click");
  OnMouseDown = flag("On mouse down");
  OnMouseUp = flag("On mouse up");
  OnChange = flag("On change");
  SetLeftTop(real("Left"), real("Top"));
  SetSize(real("Width"), real("Height"));
  return 0;
}

// The names match the keys SetProperties reads, so a list written here reads back. The ptGroup and
// ptGroupEnd pairs bracket the Layout and event sections.
void TGUIItem::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  AddSingleProperty(List, "Left", Left);
  AddSingleProperty(List, "Top", Top);
  AddSingleProperty(List, "Width", Width);
  AddSingleProperty(List, "Height", Height);
  AddProperty(List, "Color", ptColor, int32_t(Color));
  AddProperty(List, "Hover color", ptColor, int32_t(HoverColor));
  AddProperty(List, "Disabled color", ptColor, int32_t(DisabledColor));
  AddProperty(List, "Enabled", ptBoolean, Enabled);
  AddProperty(List, "Transparent", ptBoolean, Transparent);
  AddProperty(List, "Move mode", ptInteger, MoveMode);
  AddProperty(List, "Layout", ptGroup, 0);
  AddProperty(List, "Left anchor", ptBoolean, LeftAnchor);
  AddProperty(List, "Top anchor", ptBoolean, TopAnchor);
  AddProperty(List, "Right anchor", ptBoolean, RightAnchor);
  AddProperty(List, "Bottom anchor", ptBoolean, BottomAnchor);
  AddSingleProperty(List, "Min width", MinWidth);
  AddSingleProperty(List, "Min height", MinHeight);
  AddSingleProperty(List, "Max width", MaxWidth);
  AddSingleProperty(List, "Max height", MaxHeight);
  AddProperty(List, "Horizontal align", ptInteger, HorizontalAlign);
  AddProperty(List, "Vertical align", ptInteger, VerticalAlign);
  AddProperty(List, "Width in percents", ptBoolean, WidthInPercents);
  AddProperty(List, "Height in percents", ptBoolean, HeightInPercents);
  AddProperty(List, "Proportion by width", ptBoolean, ProportionByWidth);
  AddSingleProperty(List, "Proportion", Proportion);
  AddProperty(List, "", ptGroupEnd, 0);
  AddProperty(List, "Creation of events", ptGroup, 0);
  AddProperty(List, "On mouse in", ptBoolean, OnMouseIn);
  AddProperty(List, "On mouse out", ptBoolean, OnMouseOut);
  AddProperty(List, "On click", ptBoolean, OnClick);
  AddProperty(List, "On mouse down", ptBoolean, OnMouseDown);
  AddProperty(List, "On mouse up", ptBoolean, OnMouseUp);
  AddProperty(List, "On change", ptBoolean, OnChange);
  AddProperty(List, "", ptGroupEnd, 0);
}
