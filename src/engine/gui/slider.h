// TSlider, a value bar from 0 to a maximum: the part up to the value in the
// current frame and colour, the rest in the value frame and colour; the mouse
// sets the value on a click, or continuously while dragged with Tracking.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/gui/uv_gui_item.h"

class TSlider : public TUVGUIItem {
 public:
  static const TItemClass Class;

  TSlider(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // The value at the mouse (only with FreeChange); true when it changed.
  virtual bool SetFromMouse(float X, float Y);
  // At least 0; the value is brought down to it.
  void SetMaxValue(int32_t M);
  // Limited to 0 .. MaxValue.
  void SetValue(int32_t V);

  bool UpdateMouse(float X, float Y) override;
  void Draw(TScreen& Screen) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  uint32_t ValueColor = 0, HoverValueColor = 0, CurrentValueColor = 0;
  int32_t ValueFrame = 0;
  int32_t Value = 0;
  int32_t MaxValue = 100;
  bool Vertical = false, FreeChange = false, Tracking = false;
};
