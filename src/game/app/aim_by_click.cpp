// Aiming with the mouse: the clicked screen point is carried onto the game's
// plane Z = 0, and the current tank's barrel and power aim at that point.
#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "game/app/game_hud.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/pointer.h"
#include "game/tank.h"
#include "math/matrix.h"

namespace {

constexpr float kPowerPerUnit = 1.0f / 15;  // power per unit of distance beyond the barrel

}  // namespace

void TGameHud::AimByClick(int32_t X, int32_t Y) {
  TTank* tank = CurrentTank();
  TRenderer* renderer = Renderer();
  if (!tank || !renderer) return;
  const TRenderView& view = renderer->View;
  const float w = float(view.ViewportWidth), h = float(view.ViewportHeight);
  const float tangent = std::tan(view.FieldOfView / 2);
  if (w <= 0 || h <= 0 || tangent == 0 || view.Aspect == 0) return;
  const TCamera& camera = view.Camera;
  // The view ray with X to the left, turned into the world: its X comes out
  // mirrored, which the plane intersection below undoes.
  const TVector3 ray{w / 2 - float(X), (h / 2 - float(Y)) * w / h / view.Aspect, w / 2 / tangent};
  const TMatrix4 turn = MatrixMultiply(MatrixRotationX(-camera.Pitch), MatrixRotationY(-camera.Yaw));
  const TVector4 turned = TransformVector4(turn, {ray.X, ray.Y, ray.Z, 0});
  const TVector3 direction = VectorSetLength({turned.X, turned.Y, turned.Z}, 1);
  if (direction.Z == 0) return;
  const float along = camera.Z / direction.Z;
  AimAt(*tank, {camera.X + direction.X * along, camera.Y - direction.Y * along, 0});
  UpdatePointer();
  if (Pointer_) Pointer_->Show();
}

void TGameHud::AimAt(TTank& Tank, const TVector3& Point) {
  const TVector3 muzzle = Tank.GetMuzzlePoint();
  const float dx = Point.X - muzzle.X, dy = Point.Y - muzzle.Y;
  // The tank's angles run from +X towards +Y: the barrel points at the click.
  Tank.AimAngle = std::atan2(dy, dx);
  const float distance = std::sqrt(dx * dx + dy * dy);
  int32_t power = int32_t(std::trunc(std::clamp((distance - float(Tank.BarrelLength)) * kPowerPerUnit + 0.5f, -1e9f, 1e9f)));
  const TACAmmo* ammo = Tank.WeaponIndex >= 0 ? Tank.CurrentAmmo : nullptr;
  if (ammo) power = std::min(power, ammo->MaxPower);
  power = std::max(power, Tank.MinPower);
  Tank.Power = Tank.TargetPower = power;
}
