// TMessagesList, the message log: a list that shows its newest line, fades
// in and out through a TFader child when it has one, and hides once no line
// came and no mouse passed for HideTimeout ticks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/gui/text_list.h"

class TFader;

class TMessagesList : public TList {
 public:
  static const TItemClass Class;
  // A log without "Max items" keeps this many lines: it may run for days.
  static constexpr int32_t kMaxLogItems = 256;

  using TList::TList;
  const TItemClass& GetClass() const override { return Class; }

  // Colours and children dimmed by the fader's level.
  virtual void ApplyFade();
  // The fader child; null when the log has none.
  TFader* Fader() const;

  // Selects the new line and shows the log.
  void AddItem(std::string_view Item) override;
  void Show() override;
  void Hide() override;
  bool Process() override;
  bool UpdateMouse(float X, float Y) override;
  // A fader child follows "Process while paused" also when it comes after the properties.
  TItem* SetChild(int32_t I, std::unique_ptr<TItem> C) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t HideTimeout = 0;  // ticks; 0: never hides by itself
  bool ProcessWhilePaused = false;
  int32_t LastShown = 0;  // ProcessCount when last shown
  uint32_t BaseColor = 0, BaseSelectedTextColor = 0, BaseDisabledTextColor = 0;

 protected:
  int32_t ItemLimit() const override { return MaxItems > 0 ? MaxItems : kMaxLogItems; }

 private:
  // Shown and not on its way out.
  bool Showing() const;
  void ApplyProcessWhilePaused(TItem& Item) const;
};
