// Widgets whose border is cut from pieces of one UV map, so that corners stay
// crisp at any size: TFrame (four corners and four sides around an empty
// middle) and TFramedButton (left cap, stretched middle, right cap, with
// hover and pressed pieces).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/gui/uv_gui_item.h"

class TFrame : public TUVGUIItem {
 public:
  static const TItemClass Class;
  using TUVGUIItem::TUVGUIItem;
  const TItemClass& GetClass() const override { return Class; }

  // The eight border pieces, then the children through the empty middle.
  void Draw(TScreen& Screen) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float TopBorder = 8, LeftBorder = 8, RightBorder = 8, BottomBorder = 8;
  int32_t TopLeftFrame = 0, TopFrame = 0, TopRightFrame = 0, LeftFrame = 0, RightFrame = 0, BottomLeftFrame = 0,
          BottomFrame = 0, BottomRightFrame = 0;
};

class TFramedButton : public TUVGUIItem {
 public:
  static const TItemClass Class;
  using TUVGUIItem::TUVGUIItem;
  const TItemClass& GetClass() const override { return Class; }

  // The pressed, hover or normal pieces, by the mouse.
  bool UpdateMouse(float X, float Y) override;
  void Draw(TScreen& Screen) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float LeftWidth = 8, RightWidth = 8;
  int32_t LeftPartFrame = 0, RightPartFrame = 0;
  int32_t HoverFrame = 0, HoverLeftFrame = 0, HoverRightFrame = 0;
  int32_t PressedFrame = 0, PressedLeftFrame = 0, PressedRightFrame = 0;
  // The caps in use; the middle is the current Frame.
  int32_t CurrentLeftFrame = 0, CurrentRightFrame = 0;
};
