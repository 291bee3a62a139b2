// The message log: lines, fading, hiding after a while.
#include "engine/gui/messages_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scenery/fader.h"

const TItemClass TMessagesList::Class = {"TMessagesList", CreateItemOf<TMessagesList>};

namespace {

// Scales only the top (alpha) byte by Level, which is clamped to 0..1 and rounded, and keeps the
// colour bytes; for example, 0x80FF0000 at level 0.5 gives alpha 128 × 0.5 = 64, so the result is
// 0x40FF0000.
uint32_t Dimmed(uint32_t Colour, float Level) {
  const float alpha = std::round(float(Colour >> 24) * std::clamp(Level, 0.0f, 1.0f));
  return (Colour & 0x00FFFFFF) | uint32_t(std::min(255.0f, alpha)) << 24;
}

}  // namespace

// Returns the first child that is a TFader. The children are searched on every call, so several
// children that are faders still yield only the first.
TFader* TMessagesList::Fader() const {
  for (const auto& child : Children)
    if (auto* fader = dynamic_cast<TFader*>(child.get())) return fader;
  return nullptr;
}

void TMessagesList::AddItem(std::string_view NewItem) {
  // ListFullHook runs before the new line goes in, while the count is still at ItemLimit
  // (MaxItems, or kMaxLogItems when MaxItems is not positive).
  if (ItemCount >= ItemLimit()) ListFullHook();
  TList::AddItem(NewItem);
  SelectLast();
  // Restarts the hide countdown in Process even when the log is not shown because HideTimeout is
  // negative.
  LastShown = ProcessCount;
  if (HideTimeout >= 0) Show();
}

void TMessagesList::Show() {
  if (TFader* fader = Fader())
    fader->Show();
  else
    TList::Show();
  LastShown = ProcessCount;
}

void TMessagesList::Hide() {
  if (TFader* fader = Fader())
    fader->Hide();
  else
    TList::Hide();
}

bool TMessagesList::Showing() const {
  if (const TFader* fader = Fader())
    return (fader->Flags & item_flag::Visible) && fader->FadeState != fade_state::FadingOut;
  return (Flags & item_flag::Visible) != 0;
}

// Dims from the Base colours saved in SetProperties, so repeated calls never compound the dimming.
// Hovered items keep their CurrentColor, and each child item's colour is dimmed from that child's
// own Color.
void TMessagesList::ApplyFade() {
  const TFader* fader = Fader();
  if (!fader) return;
  const float level = fader->FadeLevel;
  Color = Dimmed(BaseColor, level);
  if (!Hovered) CurrentColor = Color;
  SelectedTextColor = Dimmed(BaseSelectedTextColor, level);
  DisabledTextColor = Dimmed(BaseDisabledTextColor, level);
  for (const auto& child : Children)
    if (TGUIItem* item = AsGUIItem(child.get()); item && !item->Hovered) item->CurrentColor = Dimmed(item->Color, level);
}

bool TMessagesList::Process() {
  const bool result = TList::Process();
  ApplyFade();
  if (const TFader* fader = Fader())
    Flags = (fader->Flags & item_flag::Visible) ? Flags | item_flag::Visible : Flags & ~item_flag::Visible;
  // For example, with HideTimeout 100 and LastShown 50, the log hides at ProcessCount 151. A
  // timeout of 0 or less never hides it.
  if (HideTimeout > 0 && ProcessCount - LastShown > HideTimeout && Showing()) Hide();
  return result;
}

bool TMessagesList::UpdateMouse(float X, float Y) {
  const bool result = TList::UpdateMouse(X, Y);
  // A mouse over the visible log shows it again, and through Show restarts the hide countdown.
  if (Hovered && (Flags & item_flag::Visible)) Show();
  ApplyFade();
  return result;
}

void TMessagesList::ApplyProcessWhilePaused(TItem& Item) const {
  Item.Flags = ProcessWhilePaused ? Item.Flags | item_flag::ProcessPaused : Item.Flags & ~item_flag::ProcessPaused;
}

TItem* TMessagesList::SetChild(int32_t I, std::unique_ptr<TItem> C) {
  TItem* child = TList::SetChild(I, std::move(C));
  // A fader added after SetProperties still receives the ProcessPaused flag from the current
  // setting.
  if (dynamic_cast<TFader*>(child)) ApplyProcessWhilePaused(*child);
  return child;
}

int32_t TMessagesList::SetProperties(const TProperties& List) {
  TList::SetProperties(List);
  HideTimeout = GetPropertyValue(List, "Hide timeout", 0);
  ProcessWhilePaused = GetPropertyBool(List, "Process while paused", false);
  ApplyProcessWhilePaused(*this);
  if (TFader* fader = Fader()) ApplyProcessWhilePaused(*fader);
  // Taken after TList::SetProperties has read the colours; ApplyFade dims from these and
  // GetProperties writes them back.
  BaseColor = Color;
  BaseSelectedTextColor = SelectedTextColor;
  BaseDisabledTextColor = DisabledTextColor;
  return 0;
}

void TMessagesList::GetProperties(TProperties& List) const {
  TList::GetProperties(List);
  // The undimmed colours are the stored ones.
  if (TProperty* colour = FindProperty(List, "Color")) colour->Value = int32_t(BaseColor);
  if (TProperty* colour = FindProperty(List, "Selected text color")) colour->Value = int32_t(BaseSelectedTextColor);
  if (TProperty* colour = FindProperty(List, "Disabled text color")) colour->Value = int32_t(BaseDisabledTextColor);
  AddProperty(List, "Hide timeout", ptInteger, HideTimeout);
  AddProperty(List, "Process while paused", ptBoolean, ProcessWhilePaused);
}
