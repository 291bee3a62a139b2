// Row-major 4x4 and 3x3 matrices for row vectors: a point p maps to p·M, so the
// translation lies in row 3 and A·B applies A first, then B (Direct3D layout).
#pragma once

#include <cmath>

#include "math/vector.h"

// Elements are indexed M[row][column]; each operator[] returns a pointer to a row, so a matrix
// value can be written as Matrix[r][c] just like the raw array.
struct TMatrix4 {
  float M[4][4];

  constexpr float* operator[](int Row) { return M[Row]; }
  constexpr const float* operator[](int Row) const { return M[Row]; }
};

struct TMatrix3 {
  float M[3][3];

  constexpr float* operator[](int Row) { return M[Row]; }
  constexpr const float* operator[](int Row) const { return M[Row]; }
};

static_assert(sizeof(TMatrix4) == 64 && sizeof(TMatrix3) == 36);

// Rows 0 to 2 are the axes and row 3 is a zero translation, so (P, 1)·MatrixIdentity is (P, 1).
inline constexpr TMatrix4 MatrixIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Element [i][j] is row i of A dotted with column j of B. Because points are row vectors, p·(A·B)
// = (p·A)·B. For example, with A = MatrixScaling(2, 2, 2) and B = MatrixTranslation(1, 0, 0), the
// point (1, 0, 0) first becomes (2, 0, 0) and then (3, 0, 0).
constexpr TMatrix4 MatrixMultiply(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 R{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      R[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j] + A[i][3] * B[3][j];
  return R;
}

constexpr TMatrix4 MatrixScaling(float Sx, float Sy, float Sz) {
  return {{{Sx, 0, 0, 0}, {0, Sy, 0, 0}, {0, 0, Sz, 0}, {0, 0, 0, 1}}};
}

// Row 3 is dotted with the homogeneous 1 of a point, so (P, 1) gains (X, Y, Z), while a vector
// with W = 0 is left unmoved.
constexpr TMatrix4 MatrixTranslation(float X, float Y, float Z) {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {X, Y, Z, 1}}};
}

// (0, 1, 0)·M is (0, c, s), so at A = π/2 the Y axis turns onto +Z.
inline TMatrix4 MatrixRotationX(float A) {
  const float c = std::cos(A), s = std::sin(A);
  return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

// (0, 0, 1)·M is (s, 0, c), so at A = π/2 the Z axis turns onto +X.
inline TMatrix4 MatrixRotationY(float A) {
  const float c = std::cos(A), s = std::sin(A);
  return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

// (1, 0, 0)·M is (c, s, 0), so at A = π/2 the X axis turns onto +Y.
inline TMatrix4 MatrixRotationZ(float A) {
  const float c = std::cos(A), s = std::sin(A);
  return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// (P, 1)·M without the division by W.
constexpr TVector4 TransformPoint(const TMatrix4& M, const TVector3& P) {
  // The result's W is P dotted with column 3 plus M[3][3]. For matrices whose last column is (0,
  // 0, 0, 1), W stays 1.
  return {P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + M[3][0],
          P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + M[3][1],
          P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + M[3][2],
          P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + M[3][3]};
}

// Unlike TransformPoint, this uses V.W, so a vector with W = 0 ignores the translation row.
constexpr TVector4 TransformVector4(const TMatrix4& M, const TVector4& V) {
  return {V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0] + V.W * M[3][0],
          V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1] + V.W * M[3][1],
          V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2] + V.W * M[3][2],
          V.X * M[0][3] + V.Y * M[1][3] + V.Z * M[2][3] + V.W * M[3][3]};
}

// Inverse of a rotation-plus-translation matrix (orthonormal upper 3x3, last column
// (0, 0, 0, 1)): the transposed rotation, then the translation undone.
constexpr TMatrix4 MatrixInverseRigid(const TMatrix4& M) {
  TMatrix4 R{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = M[j][i];
  // The new translation is −t·Rᵀ: entry j is minus the old translation dotted with row j of M. For
  // example, an identity rotation with translation (1, 2, 3) gives (−1, −2, −3).
  for (int j = 0; j < 3; ++j)
    R[3][j] = -(M[3][0] * M[j][0] + M[3][1] * M[j][1] + M[3][2] * M[j][2]);
  // Entries [0..2][3] are already 0 from R{}.
  R[3][3] = 1;
  return R;
}

// Row 3 and column 3 are dropped, which loses both the translation and the W column.
constexpr TMatrix3 Matrix4To3(const TMatrix4& M) {
  return {{{M[0][0], M[0][1], M[0][2]}, {M[1][0], M[1][1], M[1][2]}, {M[2][0], M[2][1], M[2][2]}}};
}

constexpr TMatrix3 Matrix3Multiply(const TMatrix3& A, const TMatrix3& B) {
  TMatrix3 R{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j];
  return R;
}

// A·Bᵀ: element [i][j] is row i of A dotted with row j of B.
constexpr TMatrix3 Matrix3MultiplyTransposed(const TMatrix3& A, const TMatrix3& B) {
  // When B is orthonormal, Bᵀ is its inverse, so the result applies A and then undoes B.
  TMatrix3 R{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = A[i][0] * B[j][0] + A[i][1] * B[j][1] + A[i][2] * B[j][2];
  return R;
}

// For a pure rotation the transpose is the inverse.
constexpr TMatrix3 Matrix3Transpose(const TMatrix3& M) {
  return {{{M[0][0], M[1][0], M[2][0]}, {M[0][1], M[1][1], M[2][1]}, {M[0][2], M[1][2], M[2][2]}}};
}

// These use the same axis directions and row-vector convention as the 4x4 rotations.
inline TMatrix3 Matrix3RotationX(float A) { return Matrix4To3(MatrixRotationX(A)); }
inline TMatrix3 Matrix3RotationY(float A) { return Matrix4To3(MatrixRotationY(A)); }
inline TMatrix3 Matrix3RotationZ(float A) { return Matrix4To3(MatrixRotationZ(A)); }

// V·M.
constexpr TVector3 Matrix3Transform(const TMatrix3& M, const TVector3& V) {
  // No translation is applied, so the result suits directions rather than positions.
  return {V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
          V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
          V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]};
}
