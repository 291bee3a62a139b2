// Quaternion construction from an axis and an angle.
#include "math/quaternion.h"

#include "basics/assertion.h"

TQuaternion GetQuaternion(const TVector3& Axis, float Angle) {
  const float length = std::sqrt(VectorSqrLength(Axis));
  RC_ASSERT(length > 0, "GetQuaternion: Axis is zero-length");
  const float s = std::sin(Angle / 2) / length;
  return {std::cos(Angle / 2), Axis.X * s, Axis.Y * s, Axis.Z * s};
}
