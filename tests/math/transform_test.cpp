// Matrix and quaternion conventions: row vectors, translation in row 3, A·B applies A first.
#include <gtest/gtest.h>

#include <numbers>

#include "basics/assertion.h"
#include "math/matrix.h"
#include "math/quaternion.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares all four components, each within 1e-5.
void ExpectNear(const TVector4& Actual, const TVector4& Expected) {
  EXPECT_NEAR(Actual.X, Expected.X, 1e-5f);
  EXPECT_NEAR(Actual.Y, Expected.Y, 1e-5f);
  EXPECT_NEAR(Actual.Z, Expected.Z, 1e-5f);
  EXPECT_NEAR(Actual.W, Expected.W, 1e-5f);
}

void ExpectNear(const TMatrix4& Actual, const TMatrix4& Expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(Actual[i][j], Expected[i][j], 1e-5f) << "[" << i << "][" << j << "]";
}

// Worked by hand: the quarter turn maps (1, 2, 3) to (3, 2, −1), and the move gives (13, 22, 29).
// In the other order, (11, 22, 33) turns to (33, 22, −11).
TEST(MatrixTest, RotationThenTranslationMovesRowVectorAsComputedByHand) {
  // Yaw a quarter turn (+X goes to -Z), then move by (10, 20, 30).
  const TMatrix4 m = MatrixMultiply(MatrixRotationY(kPi / 2), MatrixTranslation(10, 20, 30));
  ExpectNear(TransformPoint(m, MakeVector(1, 2, 3)), {13, 22, 29, 1});
  EXPECT_EQ(m[3][0], 10);  // translation lives in row 3
  // The other order moves first, then turns the moved point.
  ExpectNear(TransformPoint(MatrixMultiply(MatrixTranslation(10, 20, 30), MatrixRotationY(kPi / 2)),
                            MakeVector(1, 2, 3)),
             {33, 22, -11, 1});
}

// A quarter turn about X sends +Y to +Z, and one about Z sends +X to +Y. A W of 0 marks a
// direction, so the translation row has no effect on it.
TEST(MatrixTest, RotationsTurnAxesLeftHanded) {
  ExpectNear(TransformPoint(MatrixRotationY(kPi / 2), MakeVector(1, 0, 0)), {0, 0, -1, 1});
  ExpectNear(TransformPoint(MatrixRotationX(kPi / 2), MakeVector(0, 1, 0)), {0, 0, 1, 1});
  ExpectNear(TransformPoint(MatrixRotationZ(kPi / 2), MakeVector(1, 0, 0)), {0, 1, 0, 1});
  ExpectNear(TransformVector4(MatrixTranslation(5, 6, 7), {1, 2, 3, 0}), {1, 2, 3, 0});  // directions ignore moves
}

// Matrix4To3 keeps the upper-left 3×3 block, so it must agree with the full matrix applied to a
// direction whose W is 0. Matrix3MultiplyTransposed(a, b) must equal a · bᵀ.
TEST(MatrixTest, Matrix3FormsAgreeWithMatrix4) {
  const TMatrix4 m = MatrixMultiply(MatrixRotationX(0.3f), MatrixRotationZ(-1.1f));
  const TMatrix3 m3 = Matrix4To3(m);
  const TVector3 v = MakeVector(0.5f, -2, 4);
  const TVector4 full = TransformVector4(m, {v.X, v.Y, v.Z, 0});
  const TVector3 part = Matrix3Transform(m3, v);
  ExpectNear({part.X, part.Y, part.Z, 0}, full);
  const TMatrix3 viaTranspose = Matrix3Multiply(m3, Matrix3Transpose(Matrix3RotationY(0.7f)));
  const TMatrix3 direct = Matrix3MultiplyTransposed(m3, Matrix3RotationY(0.7f));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(direct[i][j], viaTranspose[i][j], 1e-6f);
}

// The inverse is checked on both sides of the product. The input is built only from rotations and
// a translation, the case MatrixInverseRigid is named for.
TEST(MatrixTest, RigidInverseUndoesTransform) {
  const TMatrix4 m = MatrixMultiply(MatrixMultiply(MatrixRotationX(0.4f), MatrixRotationY(-2.0f)),
                                    MatrixTranslation(-3, 8, 100));
  ExpectNear(MatrixMultiply(m, MatrixInverseRigid(m)), MatrixIdentity);
  ExpectNear(MatrixMultiply(MatrixInverseRigid(m), m), MatrixIdentity);
}

TEST(QuaternionTest, MatrixMatchesAxisRotations) {
  struct Case {
    TVector3 Axis;
    TMatrix4 (*Rotation)(float);
  };
  for (const Case& c : {Case{{1, 0, 0}, MatrixRotationX}, Case{{0, 1, 0}, MatrixRotationY},
                        Case{{0, 0, 1}, MatrixRotationZ}})
    for (float angle : {0.5f, -1.3f, 3.0f}) ExpectNear(QuaternionToMatrix(GetQuaternion(c.Axis, angle)), c.Rotation(angle));
}

// The quaternion product a·b turns by b first, so its matrix equals b's matrix times a's under the
// A·B-applies-A-first rule.
TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
  const TQuaternion a = GetQuaternion({0, 1, 0}, 0.8f), b = GetQuaternion({1, 0, 0}, -0.6f);
  ExpectNear(QuaternionToMatrix(QuaternionMultiply(a, b)),
             MatrixMultiply(QuaternionToMatrix(b), QuaternionToMatrix(a)));
}

TEST(QuaternionTest, ToMatrixKeepsRowAndColumnThree) {
  TMatrix4 m = MatrixTranslation(4, 5, 6);
  m[0][3] = 7;
  // The two-argument form writes only the rotation block. The translation row and the extra
  // m[0][3] survive, and {1, 0, 0, 0} (W first) is the identity rotation.
  QuaternionToMatrix({1, 0, 0, 0}, m);
  TMatrix4 expected = MatrixTranslation(4, 5, 6);
  expected[0][3] = 7;
  ExpectNear(m, expected);
}

TEST(QuaternionTest, AxisLengthDoesNotMatterButZeroAsserts) {
  // (0, 6, 8) has length 10 and normalises to (0, 0.6, 0.8), so both calls give the same
  // quaternion.
  const TQuaternion unit = GetQuaternion({0, 0.6f, 0.8f}, 1.0f), longer = GetQuaternion({0, 6, 8}, 1.0f);
  EXPECT_FLOAT_EQ(unit.W, longer.W);
  EXPECT_FLOAT_EQ(unit.Y, longer.Y);
  EXPECT_FLOAT_EQ(unit.Z, longer.Z);
  const TQuaternion identity = GetQuaternion({0, 1, 0}, 0);
  EXPECT_EQ(identity.W, 1);
  EXPECT_EQ(identity.Y, 0);
  // A zero-length axis must raise EAssertionFailed, whose message names the function and the
  // condition.
  try {
    GetQuaternion({0, 0, 0}, 1);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("GetQuaternion: Axis is zero-length ("));
  }
}

TEST(QuaternionTest, NormalizeGivesUnitLength) {
  const TQuaternion q = QuaternionNormalize({2, -1, 0.5f, 3});
  EXPECT_NEAR(q.W * q.W + q.X * q.X + q.Y * q.Y + q.Z * q.Z, 1, 1e-6f);
  // W/Z stays at 2/3, so normalising scales every component by the same factor. The first
  // initialiser is W.
  EXPECT_NEAR(q.W / q.Z, 2.0f / 3, 1e-6f);
}

TEST(VectorTest, CrossReflectAndSetLength) {
  EXPECT_TRUE(VectorEqual(VectorCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}));
  // Reflecting about a Y normal negates only the Y component. Setting the length of (3, 0, 4),
  // whose length is 5, to 10 doubles it.
  EXPECT_TRUE(VectorEqual(VectorReflect({1, -2, 3}, {0, 1, 0}), {1, 2, 3}));
  const TVector3 v = VectorSetLength({3, 0, 4}, 10);
  EXPECT_FLOAT_EQ(v.X, 6);
  EXPECT_FLOAT_EQ(v.Z, 8);
  // A zero vector has no direction, so it stays zero whatever length is asked for.
  EXPECT_TRUE(VectorEqual(VectorSetLength({0, 0, 0}, 5), {0, 0, 0}));
}

}  // namespace
