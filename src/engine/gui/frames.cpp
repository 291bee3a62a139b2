// Nine-piece frames and three-piece buttons.
#include "engine/gui/frames.h"

#include <algorithm>

#include "engine/gui/screen.h"

// Draws frames and framed buttons from pieces of one UV map: each piece sets the screen's UV from
// FrameRect and draws one rectangle in the item's colour and passes, then the base item draws.
// SetProperties reads border widths and piece indices, each index through ClampFrame, and
// GetProperties writes them back with the indices inside a "UV mapping" group; UpdateMouse on the
// button picks which caps and middle the next Draw uses.
const TItemClass TFrame::Class = {"TFrame", CreateItemOf<TFrame>};
const TItemClass TFramedButton::Class = {"TFramedButton", CreateItemOf<TFramedButton>};

namespace {

// Borders wider than the item are cut to its size, so pieces never reach past it.
float Cut(float Border, float Size) { return std::min(Border, Size); }

}  // namespace

// ---- Frame ----

void TFrame::Draw(TScreen& Screen) {
  const float x = ActualLeft(), y = ActualTop(), w = ActualWidth(), h = ActualHeight();
  // With w 10 and side borders 8, l and r stay 8; with w 5 they become 5. Top and bottom are cut
  // to h the same way.
  const float l = Cut(LeftBorder, w), r = Cut(RightBorder, w), t = Cut(TopBorder, h), b = Cut(BottomBorder, h);
  // A middle narrower than nothing would overlap the corners: it gets width (height) 0.
  const float middleRight = std::max(x + l, x + w - r), middleBottom = std::max(y + t, y + h - b);
  // Colour and passes are set once for all eight pieces.
  Screen.SetColor(CurrentColor);
  Screen.RenderPasses = RenderPasses;
  // Each piece sets its own UV before drawing, so no piece inherits the previous one's.
  auto piece = [&](int32_t frame, float left, float top, float right, float bottom) {
    Screen.SetUV(FrameRect(frame));
    Screen.DrawRect(left, top, right, bottom);
  };
  piece(TopLeftFrame, x, y, x + l, y + t);
  piece(TopFrame, x + l, y, middleRight, y + t);
  piece(TopRightFrame, x + w - r, y, x + w, y + t);
  piece(LeftFrame, x, y + t, x + l, middleBottom);
  piece(RightFrame, x + w - r, y + t, x + w, middleBottom);
  piece(BottomLeftFrame, x, y + h - b, x + l, y + h);
  piece(BottomFrame, x + l, y + h - b, middleRight, y + h);
  piece(BottomRightFrame, x + w - r, y + h - b, x + w, y + h);
  // Nothing fills the middle between the borders.
  TUVGUIItem::Draw(Screen);
}

int32_t TFrame::SetProperties(const TProperties& List) {
  TUVGUIItem::SetProperties(List);
  // Missing widths read as 0, not the member defaults of 8.
  TopBorder = GetPropertySingle(List, "Top border width", 0);
  LeftBorder = GetPropertySingle(List, "Left border width", 0);
  RightBorder = GetPropertySingle(List, "Right border width", 0);
  BottomBorder = GetPropertySingle(List, "Bottom border width", 0);
  auto frame = [&](std::string_view name) { return ClampFrame(GetPropertyValue(List, name, 0)); };
  TopLeftFrame = frame("Top left corner frame");
  TopFrame = frame("Top side frame");
  TopRightFrame = frame("Top right corner frame");
  LeftFrame = frame("Left side frame");
  RightFrame = frame("Right side frame");
  BottomLeftFrame = frame("Bottom left corner frame");
  BottomFrame = frame("Bottom side frame");
  BottomRightFrame = frame("Bottom right corner frame");
  return 0;
}

void TFrame::GetProperties(TProperties& List) const {
  TUVGUIItem::GetProperties(List);
  AddSingleProperty(List, "Top border width", TopBorder);
  AddSingleProperty(List, "Left border width", LeftBorder);
  AddSingleProperty(List, "Right border width", RightBorder);
  AddSingleProperty(List, "Bottom border width", BottomBorder);
  // The group opened here is closed by the nameless ptGroupEnd; SetProperties reads the same names
  // without regard to groups.
  AddProperty(List, "UV mapping", ptGroup, 0);
  AddProperty(List, "Top left corner frame", ptInteger, TopLeftFrame);
  AddProperty(List, "Top side frame", ptInteger, TopFrame);
  AddProperty(List, "Top right corner frame", ptInteger, TopRightFrame);
  AddProperty(List, "Left side frame", ptInteger, LeftFrame);
  AddProperty(List, "Right side frame", ptInteger, RightFrame);
  AddProperty(List, "Bottom left corner frame", ptInteger, BottomLeftFrame);
  AddProperty(List, "Bottom side frame", ptInteger, BottomFrame);
  AddProperty(List, "Bottom right corner frame", ptInteger, BottomRightFrame);
  AddProperty(List, "", ptGroupEnd, 0);
}

// ---- Framed button ----

bool TFramedButton::UpdateMouse(float X, float Y) {
  const bool result = TUVGUIItem::UpdateMouse(X, Y);
  // Pressed wins over hover, hover over normal.
  if (Pressed) {
    SetFrame(PressedFrame);
    CurrentLeftFrame = PressedLeftFrame;
    CurrentRightFrame = PressedRightFrame;
  } else if (Hovered) {
    SetFrame(HoverFrame);
    CurrentLeftFrame = HoverLeftFrame;
    CurrentRightFrame = HoverRightFrame;
  } else {
    SetFrame(NormalFrame);
    CurrentLeftFrame = LeftPartFrame;
    CurrentRightFrame = RightPartFrame;
  }
  // Returns the base result; the choice of pieces does not change it.
  return result;
}

void TFramedButton::Draw(TScreen& Screen) {
  const float x = ActualLeft(), y = ActualTop(), w = ActualWidth(), h = ActualHeight();
  // Each cap is cut to w on its own: with w 10 and caps of 8 the right cap starts at x+2, inside
  // the left one.
  const float l = Cut(LeftWidth, w), r = Cut(RightWidth, w);
  Screen.SetColor(CurrentColor);
  Screen.RenderPasses = RenderPasses;
  Screen.SetUV(FrameRect(CurrentLeftFrame));
  Screen.DrawRect(x, y, x + l, y + h);
  Screen.SetUV(FrameRect(Frame));
  // The middle gets width 0 when the caps fill the button.
  Screen.DrawRect(x + l, y, std::max(x + l, x + w - r), y + h);
  Screen.SetUV(FrameRect(CurrentRightFrame));
  Screen.DrawRect(x + w - r, y, x + w, y + h);
  TUVGUIItem::Draw(Screen);
}

int32_t TFramedButton::SetProperties(const TProperties& List) {
  TUVGUIItem::SetProperties(List);
  LeftWidth = GetPropertySingle(List, "Left part width", 0);
  RightWidth = GetPropertySingle(List, "Right part width", 0);
  auto frame = [&](std::string_view name) { return ClampFrame(GetPropertyValue(List, name, 0)); };
  // The current caps go back to the normal ones until the next UpdateMouse picks again.
  LeftPartFrame = CurrentLeftFrame = frame("Left part frame");
  RightPartFrame = CurrentRightFrame = frame("Right part frame");
  HoverFrame = frame("Hover frame");
  HoverLeftFrame = frame("Hover left part frame");
  HoverRightFrame = frame("Hover right part frame");
  PressedFrame = frame("Pressed frame");
  PressedLeftFrame = frame("Pressed left part frame");
  PressedRightFrame = frame("Pressed right part frame");
  return 0;
}

void TFramedButton::GetProperties(TProperties& List) const {
  TUVGUIItem::GetProperties(List);
  AddSingleProperty(List, "Left part width", LeftWidth);
  AddSingleProperty(List, "Right part width", RightWidth);
  // The same UV mapping group as the frame, closed the same way.
  AddProperty(List, "UV mapping", ptGroup, 0);
  AddProperty(List, "Left part frame", ptInteger, LeftPartFrame);
  AddProperty(List, "Right part frame", ptInteger, RightPartFrame);
  AddProperty(List, "Hover frame", ptInteger, HoverFrame);
  AddProperty(List, "Hover left part frame", ptInteger, HoverLeftFrame);
  AddProperty(List, "Hover right part frame", ptInteger, HoverRightFrame);
  AddProperty(List, "Pressed frame", ptInteger, PressedFrame);
  AddProperty(List, "Pressed left part frame", ptInteger, PressedLeftFrame);
  AddProperty(List, "Pressed right part frame", ptInteger, PressedRightFrame);
  AddProperty(List, "", ptGroupEnd, 0);
}
