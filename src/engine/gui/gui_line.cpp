// Polylines through GUI points.
#include "engine/gui/gui_line.h"

#include "engine/gui/screen.h"

const TItemClass TGUIPoint::Class = {"TGUIPoint", CreateItemOf<TGUIPoint>};
const TItemClass TGUILine::Class = {"TGUILine", CreateItemOf<TGUILine>};

// Points are placed in the line's own rectangle. The first point moves the pen, and each later
// point draws a segment in that point's CurrentColor. Children that are not points are skipped
// here, though TGUIItem::Draw still draws them afterwards.
void TGUILine::Draw(TScreen& Screen) {
  Screen.RenderPasses = RenderPasses;
  const float left = ActualLeft(), top = ActualTop();
  bool first = true;
  for (size_t i = 0; i < Children.size(); ++i) {
    auto* point = dynamic_cast<TGUIPoint*>(Children[i].get());
    if (!point) continue;
    Screen.SetColor(point->CurrentColor);
    const float x = left + point->ActualLeft(), y = top + point->ActualTop();
    if (first)
      Screen.MoveTo(x, y);
    else
      Screen.LineTo(x, y);
    first = false;
  }
  TGUIItem::Draw(Screen);
}
