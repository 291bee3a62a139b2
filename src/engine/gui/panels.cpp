// Panels, switch buttons and push buttons.
#include "engine/gui/panels.h"

#include <algorithm>

#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"

const TItemClass TPanel::Class = {"TPanel", CreateItemOf<TPanel>};
const TItemClass TSwitchButton::Class = {"TSwitchButton", CreateItemOf<TSwitchButton>};
const TItemClass TButton::Class = {"TButton", CreateItemOf<TButton>};

// ---- Panel ----

void TPanel::Draw(TScreen& Screen) {
  const float left = ActualLeft(), top = ActualTop();
  const float right = left + ActualWidth(), bottom = top + ActualHeight();
  // The fill is textured with the current frame's UV rectangle.
  Screen.SetUV(FrameRect(Frame));
  Screen.SetColor(CurrentColor);
  Screen.RenderPasses = RenderPasses;
  Screen.DrawRect(left, top, right, bottom);
  // A zero lines colour draws no outline. The outline uses the whole texture and is one polyline:
  // MoveTo, then four LineTo calls that close back at the top-left corner.
  if (CurrentLinesColor != 0) {
    Screen.SetColor(CurrentLinesColor);
    Screen.SetUV({0, 0, 1, 1});
    Screen.MoveTo(left, top);
    Screen.LineTo(right, top);
    Screen.LineTo(right, bottom);
    Screen.LineTo(left, bottom);
    Screen.LineTo(left, top);
  }
  TUVGUIItem::Draw(Screen);
}

bool TPanel::UpdateMouse(float X, float Y) {
  const bool result = TUVGUIItem::UpdateMouse(X, Y);
  // Reads Hovered as the base UpdateMouse has just set it, so it must come after that call.
  CurrentLinesColor = Hovered ? LinesHoverColor : LinesColor;
  return result;
}

int32_t TPanel::SetProperties(const TProperties& List) {
  TUVGUIItem::SetProperties(List);
  // Both are set, so the outline shows in its normal colour before the first mouse update.
  LinesColor = CurrentLinesColor = uint32_t(GetPropertyValue(List, "Lines color", 0));
  LinesHoverColor = uint32_t(GetPropertyValue(List, "Lines hover color", 0));
  return 0;
}

void TPanel::GetProperties(TProperties& List) const {
  TUVGUIItem::GetProperties(List);
  AddProperty(List, "Lines color", ptColor, int32_t(LinesColor));
  AddProperty(List, "Lines hover color", ptColor, int32_t(LinesHoverColor));
}

// ---- Switch button ----

void TSwitchButton::SetFrameRange(int32_t Min, int32_t Max) {
  // Both ends are clamped to valid frames and then ordered; for example, Min 5 and Max 2 give the
  // range 2..5. SetFrame then pulls the current frame into the new range.
  MinFrame = ClampFrame(Min);
  MaxFrame = ClampFrame(Max);
  if (MinFrame > MaxFrame) std::swap(MinFrame, MaxFrame);
  SetFrame(Frame);
}

void TSwitchButton::SetFrame(int32_t N) {
  TPanel::SetFrame(std::clamp(N, MinFrame, MaxFrame));
  // State and NormalFrame always equal the clamped frame, so TPanel's normal frame is the switch
  // position.
  NormalFrame = State = Frame;
}

bool TSwitchButton::UpdateMouse(float X, float Y) {
  const bool result = TPanel::UpdateMouse(X, Y);
  if (Hovered && HasEvent(gui_event::ButtonPressed)) {
    // Steps and wraps; with the range 2..4 a press gives 2→3→4→2. Change is posted before the new
    // frame is set.
    State = State >= MaxFrame ? MinFrame : State + 1;
    Post(gui_event::Change, OnChange);
    SetFrame(State);
  }
  return result;
}

int32_t TSwitchButton::SetProperties(const TProperties& List) {
  TPanel::SetProperties(List);
  // With both properties absent the range is 0..0, a single position.
  SetFrameRange(GetPropertyValue(List, "Minimal frame number", 0), GetPropertyValue(List, "Maximal frame number", 0));
  return 0;
}

void TSwitchButton::GetProperties(TProperties& List) const {
  TPanel::GetProperties(List);
  AddProperty(List, "Minimal frame number", ptInteger, MinFrame);
  AddProperty(List, "Maximal frame number", ptInteger, MaxFrame);
}

// ---- Push button ----

bool TButton::UpdateMouse(float X, float Y) {
  const bool result = TPanel::UpdateMouse(X, Y);
  // Pressed takes priority over hovered, and hovered over normal.
  SetFrame(Pressed ? PressedFrame : Hovered ? HoverFrame : NormalFrame);
  return result;
}

bool TButton::Process() {
  const bool result = TPanel::Process();
  // Each release resets the countdown, so every new press waits the full RepeatDelay again.
  if (!Pressed) {
    DelayLeft = RepeatDelay;
    return result;
  }
  // For example, with RepeatDelay 10 clicks start on the tenth held tick. The fraction builds up
  // in the accumulator, so a RepeatRate of 0.5 gives one click every second tick and 2.5 gives 2
  // and 3 clicks on alternate ticks.
  if (--DelayLeft < 1) {
    RepeatAccumulator += RepeatRate;
    for (; RepeatAccumulator >= 1; RepeatAccumulator -= 1) Post(gui_event::Click, OnClick);
  }
  return result;
}

int32_t TButton::SetProperties(const TProperties& List) {
  TPanel::SetProperties(List);
  HoverFrame = ClampFrame(GetPropertyValue(List, "Hover frame", 0));
  PressedFrame = ClampFrame(GetPropertyValue(List, "Pressed frame", 0));
  RepeatDelay = GetPropertyValue(List, "Repeating delay", 0);
  // The clamp to 0..kMaxRepeatRate keeps a tick at 4 clicks at most, because the accumulator keeps
  // less than 1 between ticks.
  RepeatRate = std::clamp(GetPropertySingle(List, "Repeats per tick", 0), 0.0f, kMaxRepeatRate);
  DelayLeft = RepeatDelay;
  return 0;
}

void TButton::GetProperties(TProperties& List) const {
  TPanel::GetProperties(List);
  AddProperty(List, "Hover frame", ptInteger, HoverFrame);
  AddProperty(List, "Pressed frame", ptInteger, PressedFrame);
  AddProperty(List, "Repeating delay", ptInteger, RepeatDelay);
  AddSingleProperty(List, "Repeats per tick", RepeatRate);
}
