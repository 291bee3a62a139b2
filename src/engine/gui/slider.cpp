// The slider: value from the mouse and the two-part bar.
#include "engine/gui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"

const TItemClass TSlider::Class = {"TSlider", CreateItemOf<TSlider>};

TSlider::TSlider(std::string_view Name, TWorld* World, TItem* Parent) : TUVGUIItem(Name, World, Parent) {}

void TSlider::SetMaxValue(int32_t M) {
  // A negative maximum becomes 0, and the current value is clamped again into the new range.
  MaxValue = std::max(0, M);
  SetValue(Value);
}

void TSlider::SetValue(int32_t V) { Value = std::clamp(V, 0, MaxValue); }

bool TSlider::SetFromMouse(float X, float Y) {
  // Without "Free change" the mouse never moves the value.
  if (!FreeChange) return false;
  const float size = Vertical ? ActualHeight() : ActualWidth();
  const float along = Vertical ? ActualTop() + ActualHeight() - Y : X - ActualLeft();
  // Rounds to the nearest step, and vertical sliders count from the bottom. For example, a width
  // of 200, MaxValue 10 and X 73 px from the left give 73/200 × 10 + 0.5 = 4.15, so 4. A zero size
  // gives 0, and positions outside are clamped by SetValue.
  const int32_t v = size == 0 ? 0 : int32_t(std::trunc(along / size * float(MaxValue) + 0.5f));
  const int32_t old = Value;
  SetValue(v);
  return Value != old;
}

bool TSlider::UpdateMouse(float X, float Y) {
  // Taken before the base update clears Pressed, so a release is still recognised.
  const bool wasPressed = Pressed;
  const bool result = TUVGUIItem::UpdateMouse(X, Y);
  CurrentValueColor = Hovered ? HoverValueColor : ValueColor;
  // A release over the slider sets the value, also when press and release came in one frame.
  const bool released = Hovered && (wasPressed || Pressed) && HasEvent(gui_event::ButtonUp);
  // Tracking sets the value on every move while pressed. Change is posted only when the value
  // actually changed.
  if ((released || (Pressed && Tracking)) && SetFromMouse(X, Y)) Post(gui_event::Change, OnChange);
  return result;
}

void TSlider::Draw(TScreen& Screen) {
  // The value as a fraction; a MaxValue of 0 gives 0 instead of dividing by zero.
  const float f = MaxValue == 0 ? 0 : float(Value) / float(MaxValue);
  const float left = ActualLeft(), top = ActualTop(), width = ActualWidth(), height = ActualHeight();
  const TUVRect& frame = FrameRect(Frame);
  const TUVRect& value = FrameRect(ValueFrame);
  Screen.RenderPasses = RenderPasses;
  if (!Vertical) {
    // For example, with width 100 and f 0.25, the frame texture fills the first 25 px. The value
    // part fills the rest, using the last 0.75 of the value frame's width.
    const float split = left + f * width;
    Screen.SetUV(frame);
    Screen.SetColor(CurrentColor);
    Screen.DrawRect(left, top, split, top + height);
    Screen.SetUV({value.U + f * value.Width, value.V, (1 - f) * value.Width, value.Height});
    Screen.SetColor(CurrentValueColor);
    Screen.DrawRect(split, top, left + width, top + height);
  } else {
    // The split is measured from the bottom: with height 100 and f 0.25 it lies at top + 75. The
    // value part below it shows the lower f of the value frame.
    const float split = top + height - f * height;
    Screen.SetUV({frame.U, frame.V, frame.Width, (1 - f) * frame.Height});
    Screen.SetColor(CurrentColor);
    Screen.DrawRect(left, top, left + width, split);
    Screen.SetUV({value.U, value.V + (1 - f) * value.Height, value.Width, f * value.Height});
    Screen.SetColor(CurrentValueColor);
    Screen.DrawRect(left, split, left + width, top + height);
  }
  TUVGUIItem::Draw(Screen);
}

int32_t TSlider::SetProperties(const TProperties& List) {
  TUVGUIItem::SetProperties(List);
  ValueColor = CurrentValueColor = uint32_t(GetPropertyValue(List, "Value color", 0));
  HoverValueColor = uint32_t(GetPropertyValue(List, "Hover value color", 0));
  ValueFrame = ClampFrame(GetPropertyValue(List, "Value frame", 0));
  Vertical = GetPropertyBool(List, "Vertical", false);
  FreeChange = GetPropertyBool(List, "Free change", false);
  Tracking = GetPropertyBool(List, "Tracking", false);
  // The maximum first, so that the value is kept within it.
  SetMaxValue(GetPropertyValue(List, "Max value", 0));
  // SetValue clamps this into 0..MaxValue, as set just above.
  SetValue(GetPropertyValue(List, "Value", 0));
  return 0;
}

void TSlider::GetProperties(TProperties& List) const {
  TUVGUIItem::GetProperties(List);
  AddProperty(List, "Value color", ptColor, int32_t(ValueColor));
  AddProperty(List, "Hover value color", ptColor, int32_t(HoverValueColor));
  AddProperty(List, "Value frame", ptInteger, ValueFrame);
  AddProperty(List, "Value", ptInteger, Value);
  AddProperty(List, "Max value", ptInteger, MaxValue);
  AddProperty(List, "Vertical", ptBoolean, Vertical);
  AddProperty(List, "Free change", ptBoolean, FreeChange);
  AddProperty(List, "Tracking", ptBoolean, Tracking);
}
