// Screen-to-ground picking along a stepped view ray.
#include "engine/world/ground_pick.h"

#include <cmath>

#include "engine/render/render_types.h"
#include "math/matrix.h"
#include "math/vector.h"

bool PickGround(const TRenderView& View, int32_t& X, int32_t& Y, float CellSize, const TGroundHeight& Height) {
  const float width = float(View.ViewportWidth), height = float(View.ViewportHeight);
  if (width <= 0 || height <= 0 || View.Aspect == 0 || !(CellSize > 0)) return false;

  // The inverse of the renderer's projection: x over the half width at the
  // distance where the half width spans half the field of view.
  const float halfWidth = width / 2;
  TVector3 ray{float(X) - halfWidth, (height / 2 - float(Y)) * (width / height) / View.Aspect,
               halfWidth / std::tan(View.FieldOfView / 2)};
  // The inverse of the camera's rotation: pitch undone first, then yaw.
  const TCamera& camera = View.Camera;
  ray = Matrix3Transform(Matrix3Multiply(Matrix3RotationX(-camera.Pitch), Matrix3RotationY(camera.Yaw)), ray);
  if (ray.Y == 0) return false;
  ray = VectorSetLength(ray, CellSize);

  const double steps = std::trunc(double(View.Far) * 1.4142135624 / CellSize + 0.5) + 1;
  TVector3 point{camera.X, camera.Y, camera.Z};
  for (double step = 0; step < steps; ++step) {
    if (Height(point.X, point.Z) >= point.Y) {
      X = int32_t(std::nearbyint(point.X));
      Y = int32_t(std::nearbyint(point.Z));
      return true;
    }
    point = VectorAdd(point, ray);
  }
  return false;
}
