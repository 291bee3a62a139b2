// TGUIItem, the base of every widget: a rectangle in pixels relative to the
// parent GUI item, laid out by aligns, anchors, percentages, a proportion and
// size limits; normal, hover and disabled colours; enabling, dragging, focus;
// and the GUI events it posts as the mouse enters, leaves, presses and clicks.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/world/item.h"

class TGUI;
class TScreen;

namespace move_mode {
enum : int32_t { None = 0, Move = 1, Resize = 2, MoveParent = 3, ResizeParent = 4 };
}

namespace gui_align {
enum : int32_t { Offset = -1, Centre = 0, Far = 1, Percent = 2 };
}

// Mouse coordinates that no item contains: later siblings and the parent see
// them once a child has taken the mouse.
inline constexpr float kNoMouse = 10000000;

class TGUIItem : public TItem {
 public:
  static const TItemClass Class;

  TGUIItem(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // The nearest TGUI above the item; null when there is none.
  virtual TGUI* GetGUI() const;
  virtual void Disable();
  virtual void Enable();
  // Subclasses draw themselves, then call this: the children, in the item's rectangle.
  virtual void Draw(TScreen& Screen);
  // X, Y in the parent's coordinates, strictly inside the rectangle.
  virtual bool HitTest(float X, float Y) const;
  // Removes the raw key events of the mouse buttons from Events.
  virtual void ConsumeMouseEvents(TCommandQueue& Events);
  // Hover, press, drag and their events; true when the mouse is over the item or a child.
  virtual bool UpdateMouse(float X, float Y);
  virtual void SetLeftTop(float NewLeft, float NewTop);
  // Stores the size, keeps the proportion, tells the children how much it changed.
  virtual void SetSize(float NewWidth, float NewHeight);
  virtual void SetAnchors(bool NewLeft, bool NewTop, bool NewRight, bool NewBottom);
  virtual void SetAlign(int32_t Horizontal, int32_t Vertical);
  virtual void SetLimits(float NewMinWidth, float NewMinHeight, float NewMaxWidth, float NewMaxHeight);
  virtual void SetColor(uint32_t NewColor);
  virtual void SetEnabled(bool Flag);
  virtual void SetFocus(bool State);
  virtual void Drag(float DX, float DY);

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The parent's size change (70635) moves and stretches the item by its anchors.
  void HandleMessage(const TCommand& Message) override;
  // The item stays at the 3D origin; X and Y move Left and Top.
  void SetPosition(const TVector3& V) override;

  float ActualWidth() const;
  float ActualHeight() const;
  float ActualLeft() const;
  float ActualTop() const;

  uint32_t CurrentColor = 0xFFFFFFFF;
  uint32_t Color = 0xFFFFFFFF;
  uint32_t HoverColor = 0;
  uint32_t DisabledColor = 0;
  bool Enabled = true;
  bool Disabled = false;
  bool Transparent = false;
  bool LeftAnchor = true, TopAnchor = true, RightAnchor = false, BottomAnchor = false;
  float MinWidth = 0, MinHeight = 0, MaxWidth = 10000, MaxHeight = 10000;
  int32_t MoveMode = move_mode::None;
  int32_t HorizontalAlign = gui_align::Offset, VerticalAlign = gui_align::Offset;
  bool WidthInPercents = false, HeightInPercents = false;
  bool Hovered = false;
  float Proportion = 0;
  float Left = 0, Top = 0, Width = 100, Height = 100;
  bool ProportionByWidth = false;
  float LastX = 0, LastY = 0;
  bool Focusable = false;
  bool Focused = false;
  bool Pressed = false;
  bool OnMouseIn = false, OnMouseOut = false, OnClick = false, OnMouseDown = false, OnMouseUp = false,
       OnChange = false;
  // The mouse was inside at the last update: "mouse in" and "mouse out" mark its changes.
  bool MouseInside = false;

 protected:
  // The GUI's event queue, or null.
  TCommandQueue* Events() const;
  // Posts the event with this item when Enabled (one of the On... flags) and a queue exists.
  void Post(int32_t Code, bool Wanted);
  // Whether the frame's events hold one of that code.
  bool HasEvent(int32_t Code) const;
  // The visible children from the last to the first, each with the mouse in its
  // parent's coordinates until one takes it; true when one did.
  bool UpdateChildrenMouse(float X, float Y);
  // The size the parent lays the item out in: its actual size, or the viewport's.
  float ParentWidth() const;
  float ParentHeight() const;
};

// The item as a GUI item, or null.
inline TGUIItem* AsGUIItem(TItem* Item) { return dynamic_cast<TGUIItem*>(Item); }
