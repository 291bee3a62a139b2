// TEditor, a one-line text entry: a panel whose text is shown by a child label
// (named after the editor plus "_Text"). While focused it takes typed and
// pasted text up to MaxLength, Delete clears it, Enter keeps it and Escape
// restores the text it had when it took the focus; a blinking caret follows
// the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gui/panels.h"

class TLabel;

class TEditor : public TPanel {
 public:
  static const TItemClass Class;
  static constexpr int32_t kBlinkTicks = 16;

  TEditor(std::string_view Name, TWorld* World, TItem* Parent);
  ~TEditor() override;
  const TItemClass& GetClass() const override { return Class; }

  // The label that shows the text: the first label child; null without one.
  TLabel* TextLabel() const;
  std::string_view GetText() const;

  bool UpdateMouse(float X, float Y) override;
  void Draw(TScreen& Screen) override;
  // Blinks the caret; gives the focus up while the editor cannot be used.
  bool Process() override;
  // Taking the focus saves the text; either way typed text so far is dropped.
  void SetFocus(bool State) override;
  void Hide() override;
  void Disable() override;

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t MaxLength = 255;
  uint32_t FocusedColor = 0, FocusedTextColor = 0, FocusedLinesColor = 0;
  uint32_t CaretColor = 0xFFFFFFFF;
  bool Changed = false;
  std::string SavedText;

 private:
  // The editor and every GUI item above it are shown and enabled.
  bool Usable() const;
};
