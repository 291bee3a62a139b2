/*
 * Builds each scenery tesselator (tree, dome, plane, grid and background) from a geometry and
 * checks the vertex, index and primitive counts it reports. It then fills real buffers through
 * TFilled and reads back positions, sway weights, colours and texture coordinates. Degenerate or
 * oversized geometry goes through SetGeometry to show it is mended, turned into an empty mesh, or
 * refused with the previous mesh left in place. SameAs checks show which meshes may be shared
 * between items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/scenery/background_tesselator.h"
#include "engine/scenery/dome_tesselator.h"
#include "engine/scenery/grid_tesselator.h"
#include "engine/scenery/plane_tesselator.h"
#include "engine/scenery/tree_mesh.h"
#include "engine/render/render_types.h"
#include "scenery/filled_mesh.h"

namespace {

// The counts fit rings of eight vertices: the stem's two rings (its top ring starts at vertex 8)
// plus two rings for each of five crown levels (from vertex 16) give 16 + 80 = 96 vertices. The
// 288 indices form 96 triangles.
TEST(TreeMesh, TheDefaultTreeHasAStemAndFiveCrownLevels) {
  TWholeTreeMesh tree;
  EXPECT_EQ(tree.Stride, 36);
  EXPECT_EQ(tree.VertexCount, 96);
  EXPECT_EQ(tree.IndexCount, 288);
  EXPECT_EQ(tree.PrimitiveCount, 96);
  EXPECT_NEAR(tree.TotalHeight(), 1428.53f, 0.01f);
  const TFilled filled(tree);
  EXPECT_EQ(filled.VerticesWritten, 96);
  EXPECT_EQ(filled.IndicesWritten, 288);
  ExpectIndicesWithin(filled);
  // The stem: its foot does not sway, its top ring sits at the stem's height.
  EXPECT_FLOAT_EQ(filled.Position(0).X, 300);
  EXPECT_FLOAT_EQ(filled.Position(0).Y, 0);
  EXPECT_FLOAT_EQ(filled.Weight(0), 0);
  EXPECT_FLOAT_EQ(filled.Position(8).Y, 1000);
  // At the stem's top the expected weight is 1 - 1000 / 1428.53, about 0.300.
  EXPECT_NEAR(filled.Weight(8), 1 - 1000 / 1428.53f, 1e-5f);
  // The first crown level: outer radius below, inner radius above; the
  // weights fall with height, so the top sways most.
  EXPECT_NEAR(filled.Position(16).X, 800, 1e-3f);
  EXPECT_FLOAT_EQ(filled.Position(16).Y, 200);
  EXPECT_NEAR(filled.Position(24).X, 400, 1e-3f);
  EXPECT_FLOAT_EQ(filled.Position(24).Y, 400);
  EXPECT_GT(filled.Weight(16), filled.Weight(95));
  // The second level turns by 35 degrees.
  const TVector3 turned = filled.Position(32);
  // The angle is measured in the XZ plane with Z negated; 35 degrees is about 0.611 radians.
  EXPECT_NEAR(std::atan2(-turned.Z, turned.X), 35.0f / 180 * 3.14159265f, 1e-4f);
  TVector3 low{}, high{};
  tree.CalcBounds(low, high);
  EXPECT_FLOAT_EQ(low.X, -800);
  // The expected top is 4 x 300 + 200 = 1400, and the lowest X is -800, the outer radius seen at
  // vertex 16 negated.
  EXPECT_FLOAT_EQ(high.Y, 4 * 300 + 200);
}

TEST(TreeMesh, WithoutAStemTheRingsStartWithTheCrown) {
  TWholeTreeMesh tree;
  TTreeGeometry g;
  g.Stem = false;
  g.Smooth = 6;
  ASSERT_TRUE(tree.SetGeometry(g));
  // Without stem rings the mesh holds two rings of six for each of the five levels, 60 vertices,
  // and vertex 0 already lies on the first crown ring.
  EXPECT_EQ(tree.VertexCount, 2 * 6 * 5);
  const TFilled filled(tree);
  ExpectIndicesWithin(filled);
  EXPECT_FLOAT_EQ(filled.Position(0).Y, 200);
  EXPECT_NEAR(filled.Position(0).X, 800, 1e-3f);
}

TEST(TreeMesh, ShapesOutsideTheSensibleRangeAreMendedOrRefused) {
  TWholeTreeMesh tree;
  TTreeGeometry g;
  g.Smooth = 0;
  g.Levels = -4;
  ASSERT_TRUE(tree.SetGeometry(g));
  // Smooth 0 is raised to 3, and the negative level count adds no crown, so only two rings of
  // three remain.
  EXPECT_EQ(tree.Geometry().Smooth, 3);
  EXPECT_EQ(tree.VertexCount, 2 * 3);

  // A tree of height 0 does not sway rather than dividing by zero.
  g = TTreeGeometry{};
  g.StemHeight = g.CrownStart = g.LevelStride = g.LevelHeight = 0;
  ASSERT_TRUE(tree.SetGeometry(g));
  EXPECT_EQ(tree.TotalHeight(), 0);
  const TFilled flat(tree);
  // The foot ring (vertices 0 to 7) is skipped; every vertex above it must keep weight 1 when the
  // height is 0.
  for (int32_t i = 8; i < flat.VerticesWritten; ++i) ASSERT_EQ(flat.Weight(i), 1) << i;

  // 16-bit indices cannot reach past 65,536 vertices.
  TTreeGeometry huge;
  huge.Smooth = 6000;
  // At 12 vertices per unit of Smooth (96 for the default 8), 6000 would need 72,000 vertices and
  // is refused, and the earlier geometry g stays. 65536 / 12 = 5461 gives 65,532 vertices, which
  // fits.
  EXPECT_FALSE(tree.SetGeometry(huge));
  EXPECT_EQ(tree.Geometry(), g);
  huge.Smooth = 65536 / 12;
  EXPECT_TRUE(tree.SetGeometry(huge));
}

TEST(TreeMesh, ColouredTreesPaintStemAndCrownInTheRenderersOrder) {
  TColoredTreeMesh tree;
  // The coloured tree's stride is 4 bytes wider than the plain tree's 36.
  EXPECT_EQ(tree.Stride, 40);
  tree.StemColour = 0xFF204060;   // engine order: R 0x60, G 0x40, B 0x20
  tree.CrownColour = 0x80103050;
  const TFilled filled(tree);
  // Vertices 0 to 15 take the stem colour and 16 to 95 the crown colour, each with red and blue
  // swapped.
  EXPECT_EQ(filled.Color(0), 0xFF604020u);
  EXPECT_EQ(filled.Color(15), 0xFF604020u);
  EXPECT_EQ(filled.Color(16), 0x80503010u);
  EXPECT_EQ(filled.Color(95), 0x80503010u);
}

TEST(TreeMesh, EqualShapesAndColoursAreInterchangeable) {
  TColoredTreeMesh a, b;
  // Two default meshes match; changing only the crown colour, or only the level count of a plain
  // tree, is enough to tell them apart.
  EXPECT_TRUE(a.SameAs(b));
  b.CrownColour = 0xFF00FF00;
  EXPECT_FALSE(a.SameAs(b));
  TWholeTreeMesh plain;
  EXPECT_TRUE(plain.SameAs(TWholeTreeMesh{}));
  TTreeGeometry g;
  g.Levels = 3;
  TWholeTreeMesh smaller;
  smaller.SetGeometry(g);
  EXPECT_FALSE(plain.SameAs(smaller));
}

// The rim lies at X 1000 and the top at Y 500, as the dome tests read back.
TDomeGeometry Dome(int32_t sectors, int32_t segments) {
  return {sectors, segments, 1000, 500, 1.0f, 0xFF336699, false};
}

TEST(DomeMesh, AFourByTwoDomeRisesFromItsRimToItsTop) {
  TDomeTesselator dome;
  ASSERT_TRUE(dome.SetGeometry(Dome(4, 2)));
  // Four sectors and two segments give 5 x 3 = 15 vertices in rows of five: the rim is vertices 0
  // to 4 and the top is 10 to 14. They form 4 x 2 x 2 = 16 triangles, 48 indices.
  EXPECT_EQ(dome.VertexCount, 15);
  EXPECT_EQ(dome.IndexCount, 48);
  EXPECT_EQ(dome.PrimitiveCount, 16);
  const TFilled filled(dome);
  ExpectIndicesWithin(filled);
  for (int32_t b = 0; b <= 4; ++b) {
    EXPECT_NEAR(filled.Position(b).Y, 0, 1e-3f) << b;
    EXPECT_NEAR(filled.Position(10 + b).Y, 500, 1e-3f) << b;
    EXPECT_NEAR(filled.Position(10 + b).X, 0, 1e-2f) << b;
  }
  EXPECT_NEAR(filled.Position(0).X, 1000, 1e-3f);
  // The rim maps to a circle of radius one half, the top to the centre.
  EXPECT_NEAR(filled.U(0), 1, 1e-5f);
  EXPECT_NEAR(filled.U(10), 0.5f, 1e-5f);
  EXPECT_EQ(filled.Color(7), 0xFF336699u);
}

TEST(DomeMesh, DomesWithoutSectorsOrSegmentsDrawNothing) {
  for (auto [sectors, segments] : {std::pair{0, 2}, {4, 0}, {-3, 2}, {4, -1}}) {
    TDomeTesselator dome;
    // Zero or negative sectors or segments are accepted but produce an empty mesh.
    ASSERT_TRUE(dome.SetGeometry(Dome(sectors, segments)));
    EXPECT_EQ(dome.VertexCount, 0);
    EXPECT_EQ(dome.IndexCount, 0);
    const TFilled filled(dome);
    EXPECT_EQ(filled.VerticesWritten, 0);
  }
  TDomeTesselator dome;
  dome.SetGeometry(Dome(4, 2));
  // 1001 x 101 = 101,101 vertices cannot be indexed, so the call fails and the 15-vertex mesh
  // stays.
  EXPECT_FALSE(dome.SetGeometry(Dome(1000, 100)));
  EXPECT_EQ(dome.VertexCount, 15);
}

TEST(DomeMesh, TheFXDomeTurnsItsTextureAndIsNeverShared) {
  TFXDomeTesselator fx, other;
  fx.SetGeometry(Dome(4, 2));
  other.SetGeometry(Dome(4, 2));
  // FX domes differ even with equal geometry.
  EXPECT_FALSE(fx.SameAs(other));
  fx.Time = 9;  // 90 degrees: the rim's U no longer leaves the centre line
  const TFilled turned(fx);
  EXPECT_NEAR(turned.U(0), 1, 1e-5f);
  EXPECT_NEAR(turned.V(1), 0.5f, 1e-5f);
  fx.Time = 0;
  const TFilled still(fx);
  // At Time 0 the rim's first vertex maps to U 0.5; at Time 9 it moves to U 1 and vertex 1's V
  // moves to 0.5.
  EXPECT_NEAR(still.U(0), 0.5f, 1e-5f);
}

TEST(PlaneMesh, NoRepeatsMapEveryCornerToTheOffset) {
  TPlaneTesselator plane;
  TPlaneGeometry g;
  g.RepeatsInWidth = 0;
  g.RepeatsInHeight = 4;
  g.Width = 500;
  g.Height = 250;
  plane.SetGeometry(g);
  // A plane is a four-vertex triangle strip without indices.
  EXPECT_EQ(plane.VertexCount, 4);
  EXPECT_EQ(plane.IndexCount, 0);
  EXPECT_EQ(plane.PrimitiveType, PrimitiveTypes[primitive_kind::TriangleStrip]);
  const TFilled filled(plane);
  // With no width repeats every U sits at 0.5, while V spans 4, the height repeats, between vertex
  // 0 and vertex 2.
  for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(filled.U(i), 0.5f) << i;
  EXPECT_FLOAT_EQ(filled.V(0) - filled.V(2), 4);
  // The corners lie at -Width and -Height, so Width and Height act as half extents.
  EXPECT_FLOAT_EQ(filled.Position(0).X, -500);
  EXPECT_FLOAT_EQ(filled.Position(3).Z, -250);
  // A plane without extent has no step either.
  g.Width = 0;
  g.RepeatsInWidth = 3;
  plane.SetGeometry(g);
  EXPECT_EQ(plane.UStep, 0);
}

TEST(PlaneMesh, OnlyStillPlanesAreShared) {
  TPlaneTesselator a, b;
  // Default planes can be shared; once USpeed is set, two planes with the same geometry no longer
  // match.
  EXPECT_TRUE(a.SameAs(b));
  TPlaneGeometry moving;
  moving.USpeed = 0.01f;
  a.SetGeometry(moving);
  b.SetGeometry(moving);
  EXPECT_FALSE(a.SameAs(b));
}

TEST(GridMesh, AFanOfSectorsAroundTheCentre) {
  TGridTesselator grid;
  TGridGeometry g;
  g.Sectors = 8;
  g.Radius = 100;
  g.CenterColor = 0xFFFFFFFF;
  g.SideColor = 0x00FFFFFF;
  ASSERT_TRUE(grid.SetGeometry(g));
  // The fan holds the centre, eight rim vertices and vertex 9, which closes the fan at the same X
  // as vertex 1.
  EXPECT_EQ(grid.VertexCount, 10);
  EXPECT_EQ(grid.PrimitiveCount, 8);
  EXPECT_EQ(grid.PrimitiveType, PrimitiveTypes[primitive_kind::TriangleFan]);
  const TFilled filled(grid);
  // The centre takes CenterColor, the rim SideColor; U runs from 0.5 at the centre to 1 at the
  // rim.
  EXPECT_EQ(filled.Color(0), 0xFFFFFFFFu);
  EXPECT_EQ(filled.Color(5), 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(filled.Position(1).X, 100);
  EXPECT_NEAR(filled.Position(9).X, 100, 1e-3f);
  EXPECT_FLOAT_EQ(filled.U(0), 0.5f);
  EXPECT_FLOAT_EQ(filled.U(1), 1);

  g.Sectors = 0;
  ASSERT_TRUE(grid.SetGeometry(g));
  EXPECT_EQ(grid.VertexCount, 0);
  g.Sectors = 70000;
  // 70,000 sectors would pass the 16-bit index limit, so the geometry is refused.
  EXPECT_FALSE(grid.SetGeometry(g));
}

TEST(BackgroundMesh, TwoByTwoCoversTheScreenWithTwoTriangles) {
  TBackgroundTesselator background;
  EXPECT_EQ(background.Stride, 28);
  // A 2 x 2 lattice at zoom 2 gives four corner vertices and two triangles.
  background.SetGeometry({0xFF808080, 2, 2, 0, 2.0f});
  EXPECT_EQ(background.VertexCount, 4);
  EXPECT_EQ(background.PrimitiveCount, 2);
  TRenderView view;
  view.ViewportWidth = 1024;
  view.ViewportHeight = 768;
  const TFilled filled(background, view);
  ExpectIndicesWithin(filled);
  // The far corner lands on the viewport size, 1024 x 768.
  EXPECT_FLOAT_EQ(filled.Position(3).X, 1024);
  EXPECT_FLOAT_EQ(filled.Position(3).Y, 768);
  EXPECT_FLOAT_EQ(filled.Read(3, TTesselator::coPosition, 4)[3], 0.001f);
  // The texture spans 0 .. 1 / Zoom.
  EXPECT_FLOAT_EQ(filled.U(0), 0);
  // At zoom 2 the texture spans 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(filled.U(3), 0.5f);
  EXPECT_FLOAT_EQ(filled.V(3), 0.5f);
}

TEST(BackgroundMesh, DegenerateLatticesAndZoomsAreGuarded) {
  TBackgroundTesselator background;
  // A lattice one vertex wide has no cells and yields an empty mesh.
  background.SetGeometry({0, 1, 5, 0, 1});
  EXPECT_EQ(background.VertexCount, 0);
  EXPECT_EQ(background.IndexCount, 0);
  background.SetGeometry({0, 2, 2, 0, 0});
  // Zoom 0 is replaced by 1.
  EXPECT_EQ(background.Geometry().Zoom, 1);
  // 300 x 300 = 90,000 vertices is too many; the call fails and the previous 2 x 2 mesh stays.
  EXPECT_FALSE(background.SetGeometry({0, 300, 300, 0, 1}));
  EXPECT_EQ(background.VertexCount, 4);
}

}  // namespace
