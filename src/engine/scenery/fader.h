// TFader, an item that fades in when shown and out when hidden (optionally
// flashing: out again as soon as it is in); its subclasses draw by FadeLevel.
#pragma once

#include <cstdint>

#include "engine/world/item.h"

namespace fade_state {
enum : int32_t { Idle = 0, FadingIn, FadingOut };
}

class TFader : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Visible and processed, fading in.
  void Show() override;
  // Fades out; the item is hidden once the level reaches 0.
  void Hide() override;
  bool Process() override;
  // A new colour, shown fully at once.
  virtual void SetFadeColour(uint32_t C);

  int32_t FadeState = fade_state::Idle;
  float FadeLevel = 0;  // 0 .. 1
  uint32_t FadeColour = 0;
  float FadeInSpeed = 0, FadeOutSpeed = 0;  // level change per tick; 0 or below: at once
  bool Flash = false;
};
