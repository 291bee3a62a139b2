// The on-screen aiming buttons and the aiming keys: power, barrel angle, weapon
// choice and fire for a human player's tank, and the camera's return to the
// current tank.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/app/gui_vesk_app.h"
#include "engine/gui/gui_item.h"
#include "engine/render/renderer.h"
#include "game/app/game_hud.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;
// The buttons of the aiming controls, by TGameHud::TAimControl.
constexpr std::string_view kAimControlButtons[] = {"PowerUpBut", "PowerDownBut", "AngleIncBut", "AngleDecBut"};

}  // namespace

TTank* TGameHud::AimableTank() const {
  TTank* tank = CurrentTank();
  const TGameWorld* world = World();
  if (!tank || !world || world->Paused || tank->Fired || tank->Controller != tank_controller::Human) return nullptr;
  return App_.GUIState == gui_state::Play ? tank : nullptr;
}

void TGameHud::StepAim(TTank& Tank, TAimControl Control, int32_t Steps) {
  if (Steps == 0) return;
  if (Control == PowerUp || Control == PowerDown) {
    const int64_t wanted = int64_t(Tank.Power) + (Control == PowerUp ? Steps : -int64_t(Steps));
    Tank.Power = Tank.TargetPower = Tank.ReachablePower(int32_t(std::clamp<int64_t>(wanted, 0, Tank.PowerLimit)));
  } else {
    // The barrel's angle runs from +X towards +Y: left on the screen is the
    // growing angle while the camera looks along +Z.
    TRenderer* renderer = Renderer();
    const float yaw = renderer ? renderer->View.Camera.Yaw : 0;
    const float left = std::cos(yaw) < 0 ? -kDegree : kDegree;
    Tank.AimAngle += float(Steps) * (Control == TurnLeft ? left : -left);
    Tank.UpdateAngles();
  }
  Tank.AimStatus = aim_status::None;
  AimMark_.reset();  // the aim is no longer the click's
}

void TGameHud::SteerHeld(uint32_t Now, const std::array<bool, AimControls>& Keys) {
  TTank* tank = AimableTank();
  for (size_t i = 0; i < HeldControls_.size(); ++i) {
    const TGUIItem* button = AimControlButtons_[i];
    const bool buttonHeld = button && (button->Flags & item_flag::Visible) && button->Pressed && button->MouseInside;
    const int32_t steps = HeldControls_[i].Steps(tank && (Keys[i] || buttonHeld), Now);
    if (tank) StepAim(*tank, TAimControl(i), steps);
  }
}

bool TGameHud::OnClick(const TGUIItem& Item) {
  const std::string_view name = Item.Name;
  TTank* tank = CurrentTank();
  if (name == "CameraCenterBut") {
    if (tank) {
      const TVector3 position = tank->GetPosition();
      App_.Orbit.X = position.X;
      App_.Orbit.Y = position.Y;
      App_.Orbit.Z = position.Z;
      TCamera camera = App_.CurrentCamera;
      App_.OrbitToCamera(App_.Orbit, camera);
      App_.FlyTo(camera);
    }
    return true;
  }
  const auto control = std::find(std::begin(kAimControlButtons), std::end(kAimControlButtons), name);
  const bool choosing = name == "WeaponPrevBut" || name == "WeaponNextBut" || name == "WeaponIcon" ||
                        name == "WeaponLabel" || name == "FireBut";
  if (control == std::end(kAimControlButtons) && !choosing) return false;
  TTank* aimable = AimableTank();
  if (!aimable) return true;
  if (control != std::end(kAimControlButtons)) {
    // A button held over a frame has stepped already; one pressed and released
    // between two frames steps once now.
    const auto index = size_t(control - std::begin(kAimControlButtons));
    if (!HeldControls_[index].WasHeld()) StepAim(*aimable, TAimControl(index), 1);
  } else if (name == "FireBut") {
    aimable->Fire();
  } else {
    aimable->SelectWeapon(name != "WeaponPrevBut");
  }
  return true;
}
