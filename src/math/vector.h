// 3- and 4-component single-precision vectors and their inline operations.
// Hot code (terrain, particles, renderer) calls these per vertex: keep it light.
#pragma once

#include <cmath>

struct TVector3 {
  float X, Y, Z;
};

struct TVector4 {
  float X, Y, Z, W;
};

static_assert(sizeof(TVector3) == 12 && sizeof(TVector4) == 16);

constexpr TVector3 MakeVector(float X, float Y, float Z) { return {X, Y, Z}; }

// Also builds raw quaternion values: the four singles in storage order.
constexpr TVector4 MakeVector4(float A, float B, float C, float D) { return {A, B, C, D}; }

constexpr void VectorCopy(const TVector3& Src, TVector3& Dst) { Dst = Src; }

constexpr bool VectorEqual(const TVector3& A, const TVector3& B) {
  return A.X == B.X && A.Y == B.Y && A.Z == B.Z;
}

constexpr TVector3 VectorAdd(const TVector3& A, const TVector3& B) {
  return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

constexpr TVector3 VectorSub(const TVector3& A, const TVector3& B) {
  return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

constexpr TVector3 VectorScale(const TVector3& V, float S) { return {V.X * S, V.Y * S, V.Z * S}; }

constexpr TVector3 VectorMul(const TVector3& A, const TVector3& B) {
  return {A.X * B.X, A.Y * B.Y, A.Z * B.Z};
}

constexpr float VectorDot(const TVector3& A, const TVector3& B) {
  return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

constexpr TVector3 VectorCross(const TVector3& A, const TVector3& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// N is expected to be unit length.
constexpr TVector3 VectorReflect(const TVector3& V, const TVector3& N) {
  return VectorSub(V, VectorScale(N, 2 * VectorDot(V, N)));
}

constexpr float VectorSqrLength(const TVector3& V) { return VectorDot(V, V); }

// V rescaled to length L; a zero vector stays (0, 0, 0).
inline TVector3 VectorSetLength(const TVector3& V, float L) {
  const float length = std::sqrt(VectorSqrLength(V));
  if (!(length > 0)) return {0, 0, 0};
  return VectorScale(V, L / length);
}

constexpr TVector4 VectorToHomogeneous(const TVector3& V) { return {V.X, V.Y, V.Z, 1}; }

constexpr TVector4 Vector4Add(const TVector4& A, const TVector4& B) {
  return {A.X + B.X, A.Y + B.Y, A.Z + B.Z, A.W + B.W};
}

constexpr TVector4 Vector4Sub(const TVector4& A, const TVector4& B) {
  return {A.X - B.X, A.Y - B.Y, A.Z - B.Z, A.W - B.W};
}

constexpr TVector4 Vector4Scale(const TVector4& V, float S) {
  return {V.X * S, V.Y * S, V.Z * S, V.W * S};
}
