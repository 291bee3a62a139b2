// The aiming pointer in front of the current tank: sized by the power, swung
// when the barrel turns, and shown only for a human player's turn.
#include <cmath>

#include "engine/gui/slider.h"
#include "game/app/game_hud.h"
#include "game/pointer.h"
#include "game/tank.h"

namespace {

constexpr float kAngleEpsilon = 0.00001f;

}  // namespace

void TGameHud::UpdatePointer() {
  TTank* tank = CurrentTank();
  if (!tank || !Pointer_) return;
  const float power = float(tank->Power);
  if (PowerSlider_ && PowerSlider_->MaxValue > 0)
    Pointer_->SetScale({power * 15, power * 10, power * 10});
  else
    Pointer_->SetScale({100, 5000, 5000});
  if (std::fabs(tank->BarrelAngle - PointerAngle_) > kAngleEpsilon)
    Pointer_->Kick(PointerAngle_ - tank->BarrelAngle + Pointer_->Swing);
  if (tank->Barrel) Pointer_->SetOrientation(tank->Barrel->GetWorldOrientation());
  Pointer_->SetPosition(tank->GetMuzzlePoint());
  PointerAngle_ = tank->BarrelAngle;
}

void TGameHud::HidePointer() {
  for (TItem* item : {static_cast<TItem*>(Pointer_), static_cast<TItem*>(AimButtons_)})
    if (item && (item->Flags & item_flag::Visible)) item->Hide();
}

void TGameHud::ShowPointerFor(TTank& Tank) {
  PointerAngle_ = Tank.BarrelAngle;
  if (AimButtons_) AimButtons_->Show();
  if (!Pointer_) return;
  Pointer_->Show();
  Pointer_->Kick(0);
}
