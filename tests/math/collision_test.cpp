// Sphere and box volume tests and the volume list of a collision body.
#include <gtest/gtest.h>

#include <numbers>

#include "math/collision.h"

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;
// The zero-angle X rotation serves as the identity orientation for every shape that should not
// turn.
const TMatrix3 kUnturned = Matrix3RotationX(0);

// One body holding one volume: Kind picks the volume type, Centre is the volume's offset inside
// the body, and Extents holds a box's half sizes or, for a sphere, the radius in its X component.
struct Shape {
  int32_t Kind;
  TVector3 Position;
  TMatrix3 Orientation;
  TVector3 Centre;
  TVector3 Extents;
};

// Builds a body at the shape's position and orientation whose volume list holds exactly the one
// volume made from Kind, Centre and Extents.
TCollisionBody MakeBody(const Shape& S) {
  TCollisionBody body;
  body.Position = S.Position;
  body.Orientation = S.Orientation;
  AppendCollisionVolume(body, NewCollisionVolume(S.Kind, S.Centre, S.Extents));
  return body;
}

// The radius goes in the first extent component, and the centre stays at the body origin.
Shape Sphere(TVector3 Position, float Radius) { return {ckSphere, Position, kUnturned, {}, {Radius, 0, 0}}; }
// Half sizes of 1 make a cube two units wide, so two unturned cubes touch faces at a distance of
// 2.
Shape Cube(TVector3 Position, const TMatrix3& Orientation = kUnturned) {
  return {ckBox, Position, Orientation, {}, {1, 1, 1}};
}

TEST(CollisionTest, PairCases) {
  struct Case {
    const char* Name;
    Shape A, B;
    bool Hit;
  };
  // A cube turned an eighth about Z has its top edge at y = √2, running along Z. One turned about
  // X has its bottom edge at −√2, running along X. The two perpendicular edges meet when the
  // centres are 2√2 apart.
  const float ridge = 2 * std::numbers::sqrt2_v<float>;  // two diamond ridges meet at this distance
  // Worked numbers: a cube turned an eighth about Y reaches √2 ≈ 1.414 along X, so a unit sphere
  // at 2.3 overlaps it. A turned cube at 2.3 puts its corner at 0.886, inside the unit cube, while
  // at 2.5 the corner is at 1.086, outside. A sphere at (1.8, 1.8) is 0.8√2 ≈ 1.13 from the corner
  // (1, 1), so it misses. Exactly touching spheres count as a miss, but a touching sphere and face
  // or two touching faces count as a hit.
  const Case cases[] = {
      {"spheres exactly touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), false},
      {"spheres overlapping", Sphere({0, 0, 0}, 1), Sphere({0, 1.99f, 0}, 1), true},
      {"sphere touching box face", Sphere({2, 0, 0}, 1), Cube({0, 0, 0}), true},
      {"box touching sphere (reversed)", Cube({0, 0, 0}), Sphere({0, 0, -2}, 1), true},
      {"sphere clear of box face", Sphere({2.01f, 0, 0}, 1), Cube({0, 0, 0}), false},
      {"sphere off a box corner", Sphere({1.8f, 1.8f, 0}, 1), Cube({0, 0, 0}), false},
      {"sphere against turned box", Sphere({2.3f, 0, 0}, 1), Cube({0, 0, 0}, Matrix3RotationY(kEighthTurn)), true},
      {"boxes touching faces", Cube({0, 0, 0}), Cube({2, 0, 0}), true},
      {"boxes apart", Cube({0, 0, 0}), Cube({0, 2.01f, 0}), false},
      {"turned box corner inside", Cube({0, 0, 0}), Cube({2.3f, 0, 0}, Matrix3RotationY(kEighthTurn)), true},
      {"turned box corner outside", Cube({0, 0, 0}), Cube({2.5f, 0, 0}, Matrix3RotationY(kEighthTurn)), false},
      // Crossed ridges: only the edge-by-edge axis separates these.
      {"crossed ridges apart", Cube({0, 0, 0}, Matrix3RotationZ(kEighthTurn)),
       Cube({0, ridge + 0.1f, 0}, Matrix3RotationX(kEighthTurn)), false},
      {"crossed ridges crossing", Cube({0, 0, 0}, Matrix3RotationZ(kEighthTurn)),
       Cube({0, ridge - 0.1f, 0}, Matrix3RotationX(kEighthTurn)), true},
      {"same box in the same place", Cube({5, 5, 5}, Matrix3RotationY(1)), Cube({5, 5, 5}, Matrix3RotationY(1)), true},
      {"unknown kind never collides", Shape{3, {0, 0, 0}, kUnturned, {}, {1, 1, 1}}, Sphere({0, 0, 0}, 1), false},
  };
  // Each case runs in both argument orders, so Collides must give the same answer whichever body
  // comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(Collides(MakeBody(c.A), MakeBody(c.B)), c.Hit) << c.Name;
    EXPECT_EQ(Collides(MakeBody(c.B), MakeBody(c.A)), c.Hit) << c.Name << " (swapped)";
  }
}

TEST(CollisionTest, VolumeOffsetsTurnWithTheBody) {
  // A quarter turn about Y carries local +Z onto world +X, for spheres and boxes alike.
  const TMatrix3 turned = Matrix3RotationY(kQuarterTurn);
  // The volume sits five units along local +Z. After the body's quarter turn about Y it lies at
  // world (5, 0, 0).
  const TCollisionBody sphere = MakeBody({ckSphere, {0, 0, 0}, turned, {0, 0, 5}, {1, 0, 0}});
  const TCollisionBody box = MakeBody({ckBox, {0, 0, 0}, turned, {0, 0, 5}, {1, 1, 1}});
  for (const TCollisionBody* body : {&sphere, &box}) {
    // The probe at (5, 0, 0) must hit and the probe at the unturned spot (0, 0, 5) must miss,
    // which shows the offset is rotated by the body's orientation rather than simply added to its
    // position.
    EXPECT_TRUE(Collides(*body, MakeBody(Sphere({5, 0, 0}, 0.5f))));
    EXPECT_FALSE(Collides(*body, MakeBody(Sphere({0, 0, 5}, 0.5f))));
  }
}

TEST(CollisionTest, FindCollisionReturnsFirstPairInListOrder) {
  TCollisionBody a;
  AppendCollisionVolume(a, NewCollisionVolume(ckSphere, {100, 0, 0}, {1, 0, 0}));
  // a's first sphere, at x = 100, overlaps nothing. So the expected pair is this second volume
  // with b's box, even though a's later box also overlaps.
  const TCollisionVolume* near1 = AppendCollisionVolume(a, NewCollisionVolume(ckSphere, {0, 0, 0}, {1, 0, 0}));
  AppendCollisionVolume(a, NewCollisionVolume(ckBox, {0, 0, 0}, {1, 1, 1}));
  TCollisionBody b;
  // The fourth argument links the sphere as the box's Next. First, Last and VolumeCount are then
  // filled in by hand instead of through AppendCollisionVolume.
  b.First = NewCollisionVolume(ckBox, {0, 0, 0}, {1, 1, 1}, NewCollisionVolume(ckSphere, {0, 0, 50}, {1, 0, 0}));
  b.Last = b.First->Next.get();
  b.VolumeCount = 2;

  const TCollisionPair pair = FindCollision(a, b);
  EXPECT_EQ(pair.A, near1);
  EXPECT_EQ(pair.B, b.First.get());
  // A body with no volumes yields a pair that tests false, in either position.
  EXPECT_FALSE(FindCollision(a, TCollisionBody{}));
  EXPECT_FALSE(FindCollision(TCollisionBody{}, b));
}

TEST(CollisionTest, CopyKeepsOrderAndFreeEmptiesTheList) {
  TCollisionBody src;
  for (float x : {1.0f, 2.0f, 3.0f}) AppendCollisionVolume(src, NewCollisionVolume(ckSphere, {x, 0, 0}, {1, 0, 0}));
  TCollisionBody dst;
  AppendCollisionVolume(dst, NewCollisionVolume(ckBox, {9, 9, 9}, {1, 1, 1}));
  // dst already holds a box, yet ends with exactly three spheres in src's order, so the copy
  // replaces dst's list instead of appending to it.
  CopyCollisionVolumes(src, dst);
  ASSERT_EQ(dst.VolumeCount, 3);
  float x = 1;
  for (const TCollisionVolume* v = dst.First.get(); v; v = v->Next.get(), ++x) {
    // The nodes must be new ones: none of them may be src's first node.
    EXPECT_NE(v, src.First.get());
    EXPECT_EQ(v->Centre.X, x);
  }
  EXPECT_EQ(dst.Last->Centre.X, 3);

  FreeCollisionVolumes(dst);
  EXPECT_EQ(dst.First, nullptr);
  EXPECT_EQ(dst.Last, nullptr);
  EXPECT_EQ(dst.VolumeCount, 0);
  // After freeing, a single append must make that node both First and Last.
  AppendCollisionVolume(dst, NewCollisionVolume(ckSphere, {}, {1, 0, 0}));
  EXPECT_EQ(dst.First.get(), dst.Last);
}

}  // namespace
