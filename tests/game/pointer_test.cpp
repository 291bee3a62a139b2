/*
 * These tests check the arrow mesh, the pointer item built on it, and the pointer's swing.
 * TPointerMesh lays rings of vertices along +X from a TPointerGeometry, and TFilled reads back the
 * written vertices and indices. SameAs compares geometries, and TPointer items with equal geometry
 * share one mesh. The last tests kick a pointer and follow the swing's decay through Process,
 * WorldMatrix and WorldMatrix2.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "game/game_world.h"
#include "game/pointer.h"
#include "game/pointer_mesh.h"
#include "scenery/filled_mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Reads the three normal floats of one vertex from the filled buffer.
TVector3 NormalOf(const TFilled& Filled, int32_t Vertex) {
  const auto n = Filled.Read(Vertex, TTesselator::coNormal, 3);
  return {n[0], n[1], n[2]};
}

// Every component of every vertex is a number and every normal has unit length.
void ExpectSaneVertices(const TFilled& Filled) {
  // Only the vertices actually written are checked, not the whole buffer.
  for (int32_t v = 0; v < Filled.VerticesWritten; ++v) {
    const TVector3 p = Filled.Position(v), n = NormalOf(Filled, v);
    ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << v;
    ASSERT_TRUE(std::isfinite(Filled.Weight(v)) && std::isfinite(Filled.U(v)) && std::isfinite(Filled.V(v))) << v;
    ASSERT_NEAR(n.X * n.X + n.Y * n.Y + n.Z * n.Z, 1, 1e-4f) << v;
  }
}

// The default arrow has 6 rings of 8 vertices, which makes 48. The 5 gaps between rings, 4 sides
// each, 2 triangles each, give 40 triangles and 120 indices. A stride of 36 bytes fits the nine
// floats read back per vertex: position, normal, weight, U and V.
TEST(PointerMesh, TheDefaultArrowIsADiamondShaftUnderAPointedHead) {
  TPointerMesh mesh;
  EXPECT_EQ(mesh.Stride, 36);
  EXPECT_EQ(mesh.VertexCount, 48);
  EXPECT_EQ(mesh.PrimitiveCount, 40);
  EXPECT_EQ(mesh.IndexCount, 120);
  EXPECT_FLOAT_EQ(mesh.TotalLength(), 600);
  const TFilled filled(mesh);
  ASSERT_EQ(filled.VerticesWritten, 48);
  ASSERT_EQ(filled.IndicesWritten, 120);
  ExpectIndicesWithin(filled);
  ExpectSaneVertices(filled);

  // Ring 0 at the base: its first corner at 45 degrees, radius 50.
  const float corner = 50 * std::cos(kPi / 4);
  // 50 * cos(45°) is about 35.36, so vertex 0 lies at (0, 35.36, -35.36).
  const TVector3 base = filled.Position(0);
  EXPECT_NEAR(base.X, 0, 1e-4f);
  EXPECT_NEAR(base.Y, corner, 1e-3f);
  EXPECT_NEAR(base.Z, -corner, 1e-3f);
  EXPECT_FLOAT_EQ(filled.Weight(0), 1);
  EXPECT_FLOAT_EQ(filled.U(0), 0);
  EXPECT_FLOAT_EQ(filled.U(2), 1);  // the next facet
  // Rings along +X: shaft end, shoulder, head start (big radius), head end, tip.
  const float ringS[] = {0, 500, 500, 530, 530, 630};
  // Each ring is taken at its X position in ringS with its radius in ringR. The weight falls as 1
  // - s / 600: for example 1 - 500 / 600 ≈ 0.167 at the shaft end. V runs as 1 - s.
  const float ringR[] = {50, 50, 50, 100, 100, 0};
  for (int32_t ring = 0; ring < 6; ++ring) {
    const TVector3 p = filled.Position(ring * 8 + 1);
    EXPECT_NEAR(p.X, ringS[ring], 1e-3f) << ring;
    EXPECT_NEAR(std::hypot(p.Y, p.Z), ringR[ring], 1e-3f) << ring;
    EXPECT_NEAR(filled.Weight(ring * 8), 1 - ringS[ring] / 600, 1e-6f) << ring;
    EXPECT_NEAR(filled.V(ring * 8), 1 - ringS[ring], 1e-3f) << ring;
  }
  // The first quad joins ring 0 to ring 1.
  const uint16_t first[] = {0, 1, 8, 1, 9, 8};
  // The first quad is two triangles, 0-1-8 and 1-9-8, joining two neighbouring corners of ring 0
  // to the same corners of ring 1.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(filled.Indices[size_t(i)], first[i]) << i;
  TVector3 low, high;
  // The reported bounds reach -100 in Y, which is the big radius, and 600 in X.
  mesh.CalcBounds(low, high);
  EXPECT_EQ(low.Y, -100);
  EXPECT_EQ(high.X, 600);
}

// Vertex counts are 8 per ring with segments + 5 rings, so 0, 1 and 3 segments give 40, 48 and 64.
// With 3 segments the shaft rings sit at X 0, 166.7, 333.3 and 500. With 0 segments only ring 0
// remains, at X 0.
TEST(PointerMesh, ShaftSegmentsSplitTheMainLengthEvenlyAndNoneLeaveItAtTheBase) {
  for (const int32_t segments : {0, 1, 3}) {
    TPointerMesh mesh;
    TPointerGeometry g;
    g.Segments = segments;
    mesh.Setup(g);
    const TFilled filled(mesh);
    ASSERT_EQ(filled.VerticesWritten, 4 * 2 * (segments + 5));
    for (int32_t ring = 0; ring <= segments; ++ring)
      EXPECT_NEAR(filled.Position(ring * 8).X, segments ? 500.0f * float(ring) / float(segments) : 0, 1e-3f)
          << segments << " " << ring;
    // The shoulder follows at the main length whatever the segments.
    EXPECT_NEAR(filled.Position((segments + 1) * 8).X, 500, 1e-3f) << segments;
  }
}

// Setup must clamp the sides to at least 3 and the segments to at least 0. It must also keep the
// vertex count within 65536, so that the uint16_t indices can address every vertex.
TEST(PointerMesh, DegenerateShapesGiveFiniteUnitNormalsAndIndicesThatFit) {
  TPointerGeometry flat;  // no length at all, and a shoulder that does not widen
  flat.MainLength = flat.SmoothStride = flat.ArrowAttack = flat.ArrowStride = flat.ArrowLength = 0;
  flat.BigRadius = flat.Radius;
  TPointerGeometry huge;
  huge.Sides = 100000;
  huge.Segments = 100000;
  TPointerGeometry few;
  few.Sides = -2;
  few.Segments = -7;
  for (const TPointerGeometry& g : {flat, huge, few}) {
    TPointerMesh mesh;
    mesh.Setup(g);
    EXPECT_GE(mesh.Geometry().Sides, 3);
    EXPECT_GE(mesh.Geometry().Segments, 0);
    ASSERT_LE(mesh.VertexCount, 65536);
    const TFilled filled(mesh);
    ExpectIndicesWithin(filled);
    ExpectSaneVertices(filled);
  }
}

// Changing any one of the twelve geometry fields must make SameAs false.
TEST(PointerMesh, OnlyArrowsEqualInEveryParameterAreTheSame) {
  const TPointerMesh base;
  EXPECT_TRUE(base.SameAs(TPointerMesh{}));
  using TChange = void (*)(TPointerGeometry&);
  const TChange changes[] = {
      [](TPointerGeometry& g) { g.Sides = 6; },          [](TPointerGeometry& g) { g.Segments = 2; },
      [](TPointerGeometry& g) { g.MainLength = 400; },   [](TPointerGeometry& g) { g.SmoothStride = 5; },
      [](TPointerGeometry& g) { g.ArrowAttack = 40; },   [](TPointerGeometry& g) { g.ArrowStride = 10; },
      [](TPointerGeometry& g) { g.ArrowLength = 90; },   [](TPointerGeometry& g) { g.Radius = 40; },
      [](TPointerGeometry& g) { g.BigRadius = 90; },     [](TPointerGeometry& g) { g.StartAngle = 0; },
      [](TPointerGeometry& g) { g.UScale = 2; },         [](TPointerGeometry& g) { g.VScale = 0.001f; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    TPointerGeometry g;
    changes[i](g);
    TPointerMesh other;
    other.Setup(g);
    EXPECT_FALSE(base.SameAs(other)) << i;
  }
}

class Pointers : public ::testing::Test {
 protected:
  TProperties PropertiesOf(const TItem& Item) {
    TProperties list;
    Item.GetProperties(list);
    return list;
  }
  // Single-precision properties keep their float bits in the int32 Value, so the value is written
  // with bit_cast and not converted.
  void SetSingle(TProperties& List, std::string_view Name, float Value) {
    TProperty* property = FindProperty(List, Name);
    ASSERT_NE(property, nullptr) << Name;
    property->Value = std::bit_cast<int32_t>(Value);
  }

  TGameWorld World{nullptr};
};

// The "Smooth" property shows up as the geometry's Sides, and "Start angle" defaults to 45. A twin
// given the same properties gets the very same mesh pointer, while changing "U scale" alone gives
// it a different one.
TEST_F(Pointers, PropertiesShapeTheArrowAndEqualArrowsShareOneMesh) {
  std::unique_ptr<TItem> created = World.CreateItem("TPointer", "Pointer");
  auto* pointer = dynamic_cast<TPointer*>(created.get());
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->CullMode, cull_mode::None);
  TProperties list = PropertiesOf(*pointer);
  EXPECT_NEAR(std::bit_cast<float>(FindProperty(list, "Start angle")->Value), 45, 1e-4f);
  SetSingle(list, "Start angle", 0);
  SetSingle(list, "Arrow length", 250);
  FindProperty(list, "Smooth")->Value = 6;
  pointer->SetProperties(list);
  const TPointerGeometry& g = pointer->Mesh()->Geometry();
  EXPECT_EQ(g.Sides, 6);
  EXPECT_EQ(g.StartAngle, 0);
  EXPECT_EQ(g.ArrowLength, 250);
  EXPECT_EQ(pointer->CullMode, cull_mode::None);

  auto twin = NewItem<TPointer>("Twin", &World);
  twin->SetProperties(PropertiesOf(*pointer));
  EXPECT_EQ(twin->Mesh(), pointer->Mesh());
  SetSingle(list, "U scale", 3);
  twin->SetProperties(list);
  EXPECT_NE(twin->Mesh(), pointer->Mesh());
}

// Each Process multiplies the swing by the attenuation of 0.9 and sets it to zero once it is below
// 0.0034906585 (0.2 degrees). 0.1 * 0.9^31 ≈ 0.00382 is still above that limit, while 0.1 * 0.9^32
// ≈ 0.00343 is below it.
TEST_F(Pointers, AKickedPointerSwingsLessEachTickUntilItStops) {
  auto pointer = NewItem<TPointer>("Pointer", &World);
  pointer->SetPosition({100, 200, 0});
  pointer->Attenuation = 0.9f;
  pointer->OscillationSpeed = 0;  // the swing at its widest every tick
  pointer->Kick(0.1f);
  float expected = 0.1f;
  int32_t ticks = 0;
  while (pointer->Swing != 0 && ticks < 100) {
    const float before = pointer->Swing;
    pointer->Process();
    ++ticks;
    // The matrix turns by the swing the tick started with.
    const TMatrix4 turned = MatrixMultiply(MatrixRotationZ(before), pointer->WorldMatrix);
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 4; ++c) ASSERT_NEAR(pointer->WorldMatrix2.M[r][c], turned.M[r][c], 1e-3f) << ticks;
    expected *= 0.9f;
    if (expected >= 0.0034906585f) ASSERT_NEAR(pointer->Swing, expected, 1e-6f) << ticks;
  }
  // 0.1 * 0.9^n falls below 0.2 degrees at the 32nd tick.
  EXPECT_EQ(ticks, 32);
  EXPECT_EQ(pointer->Swing, 0);
  // Moving the pointer keeps its (now still) tip in line.
  pointer->SetPosition({300, 200, 0});
  // Row 3 holds the translation, so its X follows the new position of 300.
  EXPECT_FLOAT_EQ(pointer->WorldMatrix2.M[3][0], 300);
}

// Even an attenuation of 1, above 1 or negative must shrink the swing below 0.5 after one Process,
// and bring it to zero within 20000 ticks.
TEST_F(Pointers, AnAttenuationOfOneOrMoreStillLetsTheSwingDieAway) {
  for (const float attenuation : {1.0f, 1.5f, -3.0f}) {
    auto pointer = NewItem<TPointer>("Pointer", &World);
    pointer->Attenuation = attenuation;
    pointer->Kick(0.5f);
    pointer->Process();
    EXPECT_LT(std::abs(pointer->Swing), 0.5f) << attenuation;
    for (int32_t tick = 0; tick < 20000 && pointer->Swing != 0; ++tick) pointer->Process();
    EXPECT_EQ(pointer->Swing, 0) << attenuation;
  }
}

}  // namespace
