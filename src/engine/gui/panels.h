// Rectangle widgets: TPanel (a textured rectangle with an optional outline),
// TSwitchButton (its frame steps through a range on each click) and TButton
// (hover and pressed frames; held down it repeats its click).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/gui/uv_gui_item.h"

class TPanel : public TUVGUIItem {
 public:
  static const TItemClass Class;
  using TUVGUIItem::TUVGUIItem;
  const TItemClass& GetClass() const override { return Class; }

  void Draw(TScreen& Screen) override;
  bool UpdateMouse(float X, float Y) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  uint32_t LinesColor = 0;  // 0: no outline
  uint32_t LinesHoverColor = 0;
  uint32_t CurrentLinesColor = 0;
};

class TSwitchButton : public TPanel {
 public:
  static const TItemClass Class;
  using TPanel::TPanel;
  const TItemClass& GetClass() const override { return Class; }

  virtual void SetFrameRange(int32_t Min, int32_t Max);
  int32_t GetState() const { return Frame - MinFrame; }
  void SetState(int32_t S) { SetFrame(S + MinFrame); }

  // Clamped to MinFrame .. MaxFrame; NormalFrame and State follow.
  void SetFrame(int32_t N) override;
  bool UpdateMouse(float X, float Y) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t MinFrame = 0, MaxFrame = 0;
  int32_t State = 0;
};

class TButton : public TPanel {
 public:
  static const TItemClass Class;
  static constexpr float kMaxRepeatRate = 4;  // clicks per tick

  using TPanel::TPanel;
  const TItemClass& GetClass() const override { return Class; }

  bool UpdateMouse(float X, float Y) override;
  // Held past RepeatDelay ticks, RepeatRate clicks a tick.
  bool Process() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t HoverFrame = 0, PressedFrame = 0;
  int32_t RepeatDelay = 0;  // ticks
  float RepeatRate = 0;     // clicks per tick
  int32_t DelayLeft = 0;
  float RepeatAccumulator = 0;
};
