// The zooming message: grow, fade, hide.
#include "engine/gui/zooming_message.h"

#include <algorithm>
#include <cmath>

const TItemClass TZoomingMessage::Class = {"TZoomingMessage", CreateItemOf<TZoomingMessage>};

namespace {

// The colour with its alpha scaled by Keep (0 .. 1).
uint32_t Faded(uint32_t Colour, float Keep) {
  // Alpha is scaled and rounded. Alpha 255 with Keep 0.5 gives trunc(128.0) = 128. Keep is clamped
  // to 0..1 first.
  const auto alpha = uint32_t(std::trunc(std::clamp(Keep, 0.0f, 1.0f) * float(Colour >> 24) + 0.5f));
  return (Colour & 0x00FFFFFF) | alpha << 24;
}

}  // namespace

float TZoomingMessage::WidthAtBaseScale() {
  // Measures the text at the base scale, then restores XScale.
  const float kept = XScale;
  XScale = BaseXScale;
  const float width = TextWidth();
  XScale = kept;
  return width;
}

void TZoomingMessage::StartFade() {
  Fading = true;
  // Without a zoom speed, fading starts at full size.
  if (ZoomSpeed <= 0) Zoom = 1;
  Fade = 0;
  Width = WidthAtBaseScale();
  XScale = BaseXScale * Zoom;
}

void TZoomingMessage::StartZoom() {
  Zooming = true;
  Fade = 0;
  // Without a zoom speed the message would never grow: it starts at full size.
  Zoom = ZoomSpeed <= 0 ? 1 : 0;
  Width = WidthAtBaseScale();
  XScale = BaseXScale * Zoom;
}

bool TZoomingMessage::Process() {
  const bool result = TLabel::Process();
  if (Fading) {
    // Fade is checked before it is advanced, so hiding comes one tick after Fade reaches 1. A
    // FadeSpeed of 0.25 hides on the fifth tick, and a FadeSpeed of 0 never hides.
    if (Fade >= 1) {
      Fade = 1;
      Fading = false;
      Hide();
    } else {
      Fade += FadeSpeed;
    }
  }
  if (Zooming) {
    if (Zoom >= 1) {
      Zoom = 1;
      Zooming = false;
      // Zoom has finished, so fading begins with Fade at 0. With no zoom speed this happens on the
      // first Process after StartZoom.
      StartFade();
    } else {
      Zoom += ZoomSpeed;
    }
  }
  if (Zooming || Fading) {
    XScale = BaseXScale * Zoom;
    YScale = BaseYScale * Zoom;
    // The position is offset by half the part of the size not yet grown. At Zoom 0.5 the offset is
    // a quarter of ActualWidth and ActualHeight from the base position.
    const float shrink = std::max(1 - Zoom, 0.0f) * 0.5f;
    // Left and Top are written directly, not through SetLeftTop, so the base position stays put.
    Left = ActualWidth() * shrink + BaseLeft;
    Top = ActualHeight() * shrink + BaseTop;
    Color = CurrentColor = Faded(BaseColor, 1 - Fade);
    // The message counts as invisible once the alpha reaches 0.
    Invisible = (Color >> 24) == 0;
    HoverColor = Faded(BaseHoverColor, 1 - Fade);
  }
  return result;
}

void TZoomingMessage::Show() {
  TLabel::Show();
  XScale = BaseXScale * Zoom;
  YScale = BaseYScale * Zoom;
  Color = CurrentColor = BaseColor;
  HoverColor = BaseHoverColor;
}

void TZoomingMessage::SetLeftTop(float NewLeft, float NewTop) {
  TLabel::SetLeftTop(NewLeft, NewTop);
  // Left and Top set from outside become the base the zoom centres on.
  BaseLeft = NewLeft;
  BaseTop = NewTop;
}

int32_t TZoomingMessage::SetProperties(const TProperties& List) {
  TLabel::SetProperties(List);
  FadeSpeed = GetPropertySingle(List, "Fade speed", 0);
  ZoomSpeed = GetPropertySingle(List, "Zoom speed", 0);
  // Takes the values TLabel just loaded as the base values and stops any zoom or fade in progress.
  BaseColor = Color;
  BaseHoverColor = HoverColor;
  BaseXScale = XScale;
  BaseYScale = YScale;
  Zooming = Fading = false;
  Zoom = Fade = 0;
  return 0;
}

void TZoomingMessage::GetProperties(TProperties& List) const {
  TLabel::GetProperties(List);
  AddSingleProperty(List, "Fade speed", FadeSpeed);
  AddSingleProperty(List, "Zoom speed", ZoomSpeed);
}
