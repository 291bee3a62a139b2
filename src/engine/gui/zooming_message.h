// TZoomingMessage, a label that grows from nothing to full size about its
// centre, then fades out and hides itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/gui/text_items.h"

class TZoomingMessage : public TLabel {
 public:
  static const TItemClass Class;
  using TLabel::TLabel;
  const TItemClass& GetClass() const override { return Class; }

  virtual void StartFade();
  virtual void StartZoom();

  bool Process() override;
  // Scales (times the zoom) and colours from the base values.
  void Show() override;
  // Also the base position the zoom centres on.
  void SetLeftTop(float NewLeft, float NewTop) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float FadeSpeed = 0, ZoomSpeed = 0;  // per tick; a zoom speed of 0 shows full size at once
  bool Zooming = false, Fading = false;
  float Zoom = 0, Fade = 0;  // 0 .. 1
  bool Invisible = false;
  float BaseXScale = 0, BaseYScale = 0, BaseLeft = 0, BaseTop = 0;
  uint32_t BaseColor = 0, BaseHoverColor = 0;

 private:
  float WidthAtBaseScale();
};
