// The on-screen aiming buttons: power, barrel angle, weapon choice and fire
// for a human player's tank, and the camera's return to the current tank.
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

constexpr float kAngleStep = std::numbers::pi_v<float> / 360;  // half a degree

}  // namespace

bool TGameHud::OnClick(const TGUIItem& Item) {
  const std::string_view name = Item.Name;
  TTank* tank = CurrentTank();
  TGameWorld* world = World();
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
  const bool aiming = name == "PowerUpBut" || name == "PowerDownBut" || name == "AngleIncBut" ||
                      name == "AngleDecBut";
  const bool choosing = name == "WeaponPrevBut" || name == "WeaponNextBut" || name == "WeaponIcon" ||
                        name == "WeaponLabel" || name == "FireBut";
  if (!aiming && !choosing) return false;
  if (!tank || !world || world->Paused || tank->Controller != tank_controller::Human) return true;
  if (name == "PowerUpBut" || name == "PowerDownBut") {
    tank->TargetPower = tank->Power + (name == "PowerUpBut" ? tank->PowerStep : -tank->PowerStep);
  } else if (aiming) {
    TRenderer* renderer = Renderer();
    const float yaw = renderer ? renderer->View.Camera.Yaw : 0;
    const float step = std::cos(yaw) < 0 ? -kAngleStep : kAngleStep;
    tank->AimAngle += name == "AngleIncBut" ? step : -step;
  } else if (!tank->Fired) {
    if (name == "FireBut") {
      if (App_.GUIState == gui_state::Play) tank->Fire();
    } else {
      tank->SelectWeapon(name != "WeaponPrevBut");
    }
  }
  return true;
}
