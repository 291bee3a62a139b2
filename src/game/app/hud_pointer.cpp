// The aiming pointer in front of the current tank: swung when the barrel
// turns, and shown only for a human player's turn.
#include <cmath>

#include "engine/gui/gui_item.h"
#include "game/app/game_hud.h"
#include "game/pointer.h"
#include "game/tank.h"

namespace {

constexpr float kAngleEpsilon = 0.00001f;
// The arrow shows the barrel's direction only, a few tank lengths long; the
// power is a number on the top bar.
constexpr TVector3 kPointerScale{3000, 2000, 2000};

}  // namespace

void TGameHud::UpdatePointer() {
  TTank* tank = CurrentTank();
  if (!tank || !Pointer_) return;
  Pointer_->SetScale(kPointerScale);
  if (std::fabs(tank->BarrelAngle - PointerAngle_) > kAngleEpsilon)
    Pointer_->Kick(PointerAngle_ - tank->BarrelAngle + Pointer_->Swing);
  if (tank->Barrel) Pointer_->SetOrientation(tank->Barrel->GetWorldOrientation());
  Pointer_->SetPosition(tank->GetMuzzlePoint());
  PointerAngle_ = tank->BarrelAngle;
}

void TGameHud::HidePointer() {
  AimMark_.reset();
  PlaceAimMarker();
  for (TItem* item : {static_cast<TItem*>(Pointer_), static_cast<TItem*>(AimButtons_)})
    if (item && (item->Flags & item_flag::Visible)) item->Hide();
}

void TGameHud::ShowPointerFor(TTank& Tank) {
  AimMark_.reset();
  PlaceAimMarker();
  PointerAngle_ = Tank.BarrelAngle;
  if (AimButtons_) AimButtons_->Show();
  if (!Pointer_) return;
  Pointer_->Show();
  Pointer_->Kick(0);
}
