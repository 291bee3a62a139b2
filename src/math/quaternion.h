// Rotation quaternions stored scalar first (W, X, Y, Z); identity is (1, 0, 0, 0).
#pragma once

#include <cmath>

#include "math/matrix.h"
#include "math/vector.h"

struct TQuaternion {
  float W, X, Y, Z;
};

static_assert(sizeof(TQuaternion) == 16);

// Rotation by Angle about Axis (any non-zero length); asserts on a zero axis.
TQuaternion GetQuaternion(const TVector3& Axis, float Angle);

// Hamilton product A·B. As matrices, QuaternionToMatrix(A·B) applies B first, then A.
constexpr TQuaternion QuaternionMultiply(const TQuaternion& A, const TQuaternion& B) {
  return {A.W * B.W - A.X * B.X - A.Y * B.Y - A.Z * B.Z,
          A.W * B.X + B.W * A.X + A.Y * B.Z - A.Z * B.Y,
          A.W * B.Y + B.W * A.Y + A.Z * B.X - A.X * B.Z,
          A.W * B.Z + B.W * A.Z + A.X * B.Y - A.Y * B.X};
}

// Q must not be the zero quaternion.
inline TQuaternion QuaternionNormalize(const TQuaternion& Q) {
  const float length = std::sqrt(Q.W * Q.W + Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z);
  return {Q.W / length, Q.X / length, Q.Y / length, Q.Z / length};
}

// Writes the rotation into the upper-left 3x3 of M; row 3 and column 3 keep their values,
// so a translation already in M survives.
constexpr void QuaternionToMatrix(const TQuaternion& Q, TMatrix4& M) {
  const float W = Q.W, X = Q.X, Y = Q.Y, Z = Q.Z;
  M[0][0] = 1 - 2 * (Y * Y + Z * Z);
  M[0][1] = 2 * (X * Y + W * Z);
  M[0][2] = 2 * (X * Z - W * Y);
  M[1][0] = 2 * (X * Y - W * Z);
  M[1][1] = 1 - 2 * (X * X + Z * Z);
  M[1][2] = 2 * (Y * Z + W * X);
  M[2][0] = 2 * (X * Z + W * Y);
  M[2][1] = 2 * (Y * Z - W * X);
  M[2][2] = 1 - 2 * (X * X + Y * Y);
}

// The rotation in an otherwise identity matrix.
constexpr TMatrix4 QuaternionToMatrix(const TQuaternion& Q) {
  TMatrix4 M = MatrixIdentity;
  QuaternionToMatrix(Q, M);
  return M;
}
