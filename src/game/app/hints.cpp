// Floating point-hints: texts that zoom in at a world position, drift up and
// fade; at most one per hint item.
#include <algorithm>

#include "engine/app/config.h"
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/zooming_message.h"
#include "engine/render/renderer.h"
#include "game/app/game_hud.h"

namespace {

bool Shown(const TItem& Item) { return Item.Flags & item_flag::Visible; }

}  // namespace

void TGameHud::ShowHint(std::string_view Text, const TVector3& Position) {
  if (!App_.Config || App_.Config->OptionIndex("Hints") == 0) return;
  TRenderer* renderer = Renderer();
  if (!renderer) return;
  TVector4 screen;
  renderer->ProjectPoint(screen, Position);
  // Behind the camera the projection is mirrored: no hint there.
  if (screen.W <= 0) return;
  const auto free = std::find_if(Hints_.begin(), Hints_.end(),
                                 [](const TZoomingMessage* hint) { return !Shown(*hint) || hint->Invisible; });
  if (free == Hints_.end()) return;
  TZoomingMessage& hint = **free;
  hint.SetText(Text);
  hint.StartFade();
  hint.Show();
  // Taken: a second hint in the same tick must find another item.
  hint.Invisible = false;
  hint.SetLeftTop(screen.X - hint.ActualWidth() / 2, screen.Y - hint.ActualHeight() / 2);
}

void TGameHud::MoveHints() {
  for (TZoomingMessage* hint : Hints_) {
    if (!Shown(*hint)) continue;
    if (hint->Invisible)
      hint->Hide();
    else
      hint->SetLeftTop(hint->BaseLeft, hint->BaseTop - 1);
  }
}

int32_t TGameHud::HintCount() const {
  return int32_t(std::count_if(Hints_.begin(), Hints_.end(), [](const TZoomingMessage* hint) { return Shown(*hint); }));
}
