// Aiming with the mouse: the clicked screen point is carried onto the game's
// plane Z = 0, and the current tank's barrel and power are set for a shell to
// come down at that point, as it would without wind; a marker shows the point.
#include <cmath>
#include <utility>

#include "engine/gui/gui_item.h"
#include "engine/render/renderer.h"
#include "engine/app/gui_vesk_app.h"
#include "game/app/game_hud.h"
#include "game/game_world.h"
#include "game/pointer.h"
#include "game/tank.h"

namespace {

// The point of the plane Z = 0 that the view shows at screen point (X, Y); none
// when the view looks along the plane or the point lies behind the camera.
std::optional<TVector3> PlanePointAt(const TRenderView& View, float X, float Y) {
  // As TRenderer::ProjectPoint maps clip space to the screen.
  const float halfWidth = float(View.ViewportWidth / 2), halfHeight = float(View.ViewportHeight / 2);
  if (halfWidth <= 0 || halfHeight <= 0) return std::nullopt;
  const float nx = (X - halfWidth) / halfWidth, ny = (halfHeight - Y) / halfHeight;
  // (x, y, 0) goes to clip (x row0 + y row1 + row3); its screen point is (X, Y)
  // where clip.X = nx clip.W and clip.Y = ny clip.W: two lines in x and y.
  const TMatrix4& m = View.ViewProjection;
  const double a1 = m[0][0] - nx * m[0][3], b1 = m[1][0] - nx * m[1][3], c1 = m[3][0] - nx * m[3][3];
  const double a2 = m[0][1] - ny * m[0][3], b2 = m[1][1] - ny * m[1][3], c2 = m[3][1] - ny * m[3][3];
  const double determinant = a1 * b2 - a2 * b1;
  if (determinant == 0) return std::nullopt;
  const double x = (b1 * c2 - b2 * c1) / determinant, y = (a2 * c1 - a1 * c2) / determinant;
  const double w = x * m[0][3] + y * m[1][3] + m[3][3];
  if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0)) return std::nullopt;
  return TVector3{float(x), float(y), 0};
}

}  // namespace

void TGameHud::AimByClick(int32_t X, int32_t Y) {
  TTank* tank = CurrentTank();
  TRenderer* renderer = Renderer();
  if (!tank || !renderer) return;
  // The click is on the picture shown, not on the camera of the next one.
  const TRenderView& view = renderer->ShownView.ViewportWidth > 0 ? renderer->ShownView : renderer->View;
  const std::optional<TVector3> point = PlanePointAt(view, float(X), float(Y));
  if (!point) return;
  AimAt(*tank, *point);
  AimMark_ = *point;
  PlaceAimMarker();
  UpdatePointer();
  if (Pointer_) Pointer_->Show();
}

void TGameHud::AimAt(TTank& Tank, const TVector3& Point) {
  // The solution of the computer players, in the frame of gravity alone and
  // without their aim error: the person allows for the wind.
  const float gravity = Tank.World ? std::sqrt(VectorSqrLength(Tank.World->Gravity)) : 0;
  const float error = std::exchange(Tank.AimError, 0.0f);
  // The solution starts from the muzzle where the barrel points now; once more
  // from the muzzle at the angle found, where the shell will leave it.
  for (int32_t pass = 0; pass < 2; ++pass) Tank.SolveShot(Point, -gravity, 0);
  Tank.AimError = error;
  Tank.UpdateAngles();
  Tank.Power = Tank.TargetPower = Tank.ReachablePower(Tank.TargetPower);
}

void TGameHud::PlaceAimMarker() {
  if (!AimMarker_) return;
  TRenderer* renderer = Renderer();
  TVector4 screen{};
  if (AimMark_ && renderer) renderer->ProjectPoint(screen, *AimMark_);
  const TTank* tank = CurrentTank();
  const bool shown = AimMark_ && renderer && screen.W > 0 && tank && !tank->Fired && App_.GUIState == gui_state::Play;
  if (!shown) {
    if (AimMarker_->Flags & item_flag::Visible) AimMarker_->Hide();
    return;
  }
  AimMarker_->SetLeftTop(screen.X - AimMarker_->ActualWidth() / 2, screen.Y - AimMarker_->ActualHeight() / 2);
  if (!(AimMarker_->Flags & item_flag::Visible)) AimMarker_->Show();
}
