/*
 * Checks the island, sky dome, prebuilt mesh and endless terrain tesselators: their vertex and
 * index counts, the vertices they write, their index order and their state flags. Fill sizes a
 * buffer from GetVertexCount and lets FillVertices write raw bytes into it. FillIndices also
 * checks that the count returned matches GetIndexCount. Triangles turns each index triple into an
 * unordered set, so that comparisons ignore winding and order. IslandMesh builds an 8 x 4 map of
 * land with chosen water cells and hands its words to the tesselator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "basics/assertion.h"
#include "engine/terrain/big_landscape_tesselator.h"
#include "engine/terrain/island_tesselator.h"
#include "engine/terrain/mesh_tesselator.h"
#include "engine/terrain/sky_dome_tesselator.h"
#include "terrain/map_fixture.h"

namespace {

// The layout of the terrain and sky vertices: position, diffuse colour, one texture set.
struct TColoredVertex {
  float X, Y, Z;
  uint32_t Color;  // Direct3D order: B in bits 0-7, A in 24-31
  float U, V;
};
// 3 position floats, one colour word and 2 texture floats give 24 bytes, which must equal the
// island mesh's Stride.
static_assert(sizeof(TColoredVertex) == 24);

std::vector<TColoredVertex> Fill(TTesselator& mesh, const TRenderView& view = {}) {
  // std::max keeps a negative count from turning into a huge size_t.
  std::vector<TColoredVertex> vertices(size_t(std::max(0, mesh.GetVertexCount())));
  mesh.FillVertices(view, reinterpret_cast<uint8_t*>(vertices.data()));
  return vertices;
}

std::vector<uint16_t> FillIndices(TTesselator& mesh) {
  std::vector<uint16_t> indices(size_t(std::max(0, mesh.GetIndexCount())));
  EXPECT_EQ(mesh.FillIndices(indices.data()), mesh.GetIndexCount());
  return indices;
}

// Two triples with the same corners in any order count as one triangle.
std::set<std::set<int>> Triangles(const std::vector<uint16_t>& indices, int32_t count) {
  std::set<std::set<int>> triangles;
  for (int32_t t = 0; t < count; ++t)
    triangles.insert({indices[size_t(3 * t)], indices[size_t(3 * t + 1)], indices[size_t(3 * t + 2)]});
  return triangles;
}

// 8 x 4 cells: land of height 10 (colour red 63, green 32, blue 1, fourth 5)
// with the chosen cells at 0.
class IslandMesh : public ::testing::Test {
 protected:
  // The mesh reads the same words that FillMap wrote, because MapWords is passed as its word
  // source.
  void Build(std::set<std::pair<int, int>> water) {
    FillMap(Map, [&](int32_t x, int32_t z) { return water.count({x, z}) ? 0u : 10u; }, 63, 32, 1, 5);
    Mesh.SetMap(&Map, &Map.MapWords);
  }
  THCNMap Map{8, 4, 256};
  TIslandTesselator Mesh;
};

TEST_F(IslandMesh, HasOneVertexPerCellAndTwoTrianglesPerQuad) {
  Build({});
  EXPECT_EQ(Mesh.Stride, 24);
  // 8 * 4 cells give 32 vertices. The 7 * 3 quads give 126 indices and 42 triangles.
  EXPECT_EQ(Mesh.GetVertexCount(), 32);
  EXPECT_EQ(Mesh.GetIndexCount(), 7 * 3 * 6);
  EXPECT_EQ(Mesh.PrimitiveCount, 7 * 3 * 2);
  EXPECT_EQ(Mesh.VertexState, mesh_state::Rebuild);
  EXPECT_EQ(Map.FloorHeight, 1);

  const auto vertices = Fill(Mesh);
  EXPECT_EQ(Mesh.VertexState, mesh_state::Valid);
  const TColoredVertex& inner = vertices[2 + 1 * 8];
  // X = 2 * 256 - 7 * 256 / 2 = -384, so vertices are centred on the map. Likewise Z = 256 - 384 =
  // -128.
  EXPECT_FLOAT_EQ(inner.X, 2 * 256 - 7 * 256 / 2.0f);
  EXPECT_FLOAT_EQ(inner.Z, 1 * 256 - 3 * 256 / 2.0f);
  // Height 10 at 64 units per step.
  EXPECT_FLOAT_EQ(inner.Y, 10 * 64);
  // Opaque alpha, then red 63 * 4 = 252, green 32 * 4 = 128 and blue 1 * 4 = 4.
  EXPECT_EQ(inner.Color, 0xFFFC8004u);
  EXPECT_FLOAT_EQ(inner.U, 0.2f);
  EXPECT_FLOAT_EQ(inner.V, 0.1f);
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 4; ++z) {
      // Only edge cells are checked here. They drop to minus the island thickness (2048 by
      // default) and take alpha 0.
      if (x > 0 && x < 7 && z > 0 && z < 3) continue;
      const TColoredVertex& border = vertices[size_t(x + z * 8)];
      EXPECT_FLOAT_EQ(border.Y, -2048) << x << "," << z;
      EXPECT_EQ(border.Color, 0x00FC8004u) << x << "," << z;
    }

  FillIndices(Mesh);
  EXPECT_EQ(Mesh.PrimitiveCount, 42);
  EXPECT_EQ(Mesh.IndexState, mesh_state::Valid);
}

TEST_F(IslandMesh, CoastCutsQuadsAndDropsTheSurfaceBesideWater) {
  Build({{3, 1}, {5, 2}, {6, 2}});
  const auto vertices = Fill(Mesh);
  EXPECT_FLOAT_EQ(vertices[4 + 8].Y, -2048);  // land beside water: skirt
  EXPECT_EQ(vertices[4 + 8].Color >> 24, 0u);
  EXPECT_FLOAT_EQ(vertices[1 + 8].Y, 640);  // land among land
  const auto indices = FillIndices(Mesh);
  const auto triangles = Triangles(indices, Mesh.PrimitiveCount);
  // The triangles of one quad, named by its corner (j, i).
  auto quad = [&](int j, int i) {
    // a is corner (j, i), b is the cell below it, c is the cell to its right and d is the cell
    // diagonally across, using row-major indices of width 8.
    const int a = j + i * 8, b = a + 8, c = a + 1, d = b + 1;
    std::set<std::set<int>> found;
    // The two triangles from each of the two diagonals, so any way the quad might be cut is found.
    for (const std::set<int>& t : {std::set<int>{a, b, d}, {a, d, c}, {b, d, c}, {a, b, c}})
      if (triangles.count(t)) found.insert(t);
    return found;
  };
  EXPECT_EQ(quad(0, 0).size(), 2u);
  // For quad (2, 0), d = 11 is water cell (3, 1), so only triangle a, b, c is kept.
  EXPECT_EQ(quad(2, 0), (std::set<std::set<int>>{{2, 10, 3}}));    // only corner d is water
  EXPECT_EQ(quad(3, 1), (std::set<std::set<int>>{{19, 20, 12}}));  // only corner a
  EXPECT_EQ(quad(2, 1), (std::set<std::set<int>>{{10, 18, 19}}));  // only corner c
  // Both b = 21 and d = 22 are water here.
  EXPECT_TRUE(quad(5, 1).empty());                                 // two water corners
  EXPECT_TRUE(quad(5, 2).empty());
  // 21 quads: 11 whole, 8 cut to one triangle, 2 left out.
  EXPECT_EQ(Mesh.PrimitiveCount, 11 * 2 + 8);
}

TEST_F(IslandMesh, AWaterCellSurroundedByLandKeepsASurfaceVertexAtZero) {
  Build({{3, 1}});
  const TColoredVertex cell = Fill(Mesh)[3 + 8];
  EXPECT_FLOAT_EQ(cell.Y, 0);
  EXPECT_EQ(cell.Color >> 24, 255u);
}

TEST_F(IslandMesh, ScalesAndThicknessShapeTheMeshAndAMapResetsThem) {
  Build({});
  Mesh.XScale = 100;
  Mesh.YScale = 0.5f;
  Mesh.IslandThickness = 500;
  const auto vertices = Fill(Mesh);
  // Cell (1, 1) gives X = 1 * 100 - 7 * 100 / 2 = -250, and Y = 640 * 0.5 = 320.
  EXPECT_FLOAT_EQ(vertices[9].X, 100 - 350);
  EXPECT_FLOAT_EQ(vertices[9].Y, 320);
  // The edge drops by the thickness scaled by YScale: -500 * 0.5 = -250.
  EXPECT_FLOAT_EQ(vertices[0].Y, -250);
  // Calling SetMap again restores the cell size and the default thickness.
  Mesh.SetMap(&Map, &Map.MapWords);
  EXPECT_EQ(Mesh.XScale, 256);
  EXPECT_EQ(Mesh.IslandThickness, 2048);
}

TEST(IslandMeshWithoutMap, IsEmpty) {
  TIslandTesselator mesh;
  // With no map, every count is 0 and the fill calls write nothing, even when given null buffers.
  mesh.SetMap(nullptr, nullptr);
  EXPECT_EQ(mesh.GetVertexCount(), 0);
  EXPECT_EQ(mesh.GetIndexCount(), 0);
  EXPECT_EQ(mesh.FillVertices({}, nullptr), 0);
  EXPECT_EQ(mesh.FillIndices(nullptr), 0);
  EXPECT_FALSE(mesh.ViewChanged({}));
}

TEST(IslandMeshAfterResize, RefusesToFillFromAMapOfOtherDimensions) {
  THCNMap map(8, 4, 256);
  TIslandTesselator mesh;
  mesh.SetMap(&map, &map.MapWords);
  // The map is resized after SetMap, so the fill's dimension check throws.
  map.Create(16, 4, 256);
  std::vector<uint8_t> buffer(size_t(32 * 24));
  EXPECT_THROW(mesh.FillVertices({}, buffer.data()), EAssertionFailed);
}

TEST(SkyDome, LaysRingsFromTheTopDownToTheRim) {
  TSkyDomeTesselator sky;
  // 4 sectors and 3 rings. Each ring has sectors + 1 = 5 vertices, and 4 sectors * 2 ring gaps * 6
  // indices give 48.
  sky.Setup(4, 3, 1000, 500, 1, false, false, true);
  EXPECT_EQ(sky.GetVertexCount(), 3 * 5);
  EXPECT_EQ(sky.GetIndexCount(), 4 * 2 * 6);
  EXPECT_EQ(sky.PrimitiveCount, 4 * 2 * 2);
  const auto vertices = Fill(sky);
  // With 4 sectors, each sector spans 90 degrees. Ring 0 lies at Y = 0 at the 1000 radius.
  const TColoredVertex& rim = vertices[1];  // ring 0, sector 1: theta = 90 degrees
  EXPECT_NEAR(rim.X, 0, 1e-3);
  EXPECT_FLOAT_EQ(rim.Y, 0);
  EXPECT_FLOAT_EQ(rim.Z, 1000);
  EXPECT_NEAR(rim.V, 1.0f, 1e-6);  // the rim maps to radius 0.5 of the table
  // The top ring is ring 2, at the dome height of 500 and at the centre of the texture.
  const TColoredVertex& top = vertices[2 * 5];
  EXPECT_NEAR(top.X, 0, 1e-3);
  EXPECT_FLOAT_EQ(top.Y, 500);
  EXPECT_FLOAT_EQ(top.U, 0.5f);

  sky.Setup(4, 3, 1000, 500, 1, false, true, false);  // inner surface, lying along X
  const TColoredVertex lying = Fill(sky)[1];
  EXPECT_FLOAT_EQ(lying.X, 0);
  EXPECT_NEAR(lying.Y, 0, 1e-3);
  EXPECT_FLOAT_EQ(lying.Z, -1000);

  const auto indices = FillIndices(sky);
  // The first quad joins ring 0 to ring 1, whose first vertex is 5.
  EXPECT_EQ((std::vector<uint16_t>(indices.begin(), indices.begin() + 6)), (std::vector<uint16_t>{0, 5, 1, 5, 6, 1}));
}

TEST(SkyDome, TakesItsColoursFromTheTableAndClampsItsTexture) {
  TSkyDomeTesselator sky;
  // All four entries are the same, so any table lookup must give this colour.
  const uint32_t table[4] = {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030};
  sky.SetColorTable(table, 2, 2);
  sky.Setup(8, 5, 100, 100, 4, true, true, true);
  const auto vertices = Fill(sky);
  EXPECT_EQ(vertices[0].Color, 0xFF102030u);
  // The clamp trips once TexScale x (N - n) / N passes 0.5: from the ring below the top on,
  // texture coordinates stay on the unit circle.
  EXPECT_FLOAT_EQ(vertices[0 + 0 * 9].U, 1.0f);
  EXPECT_FLOAT_EQ(vertices[0 + 3 * 9].U, 0.5f + 0.125f * 4);
}

TEST(SkyDome, OneRingWritesNothing) {
  TSkyDomeTesselator sky;
  // A single ring has no gap between rings, so there are no indices and FillVertices writes
  // nothing.
  sky.Setup(16, 1, 100, 100, 1, false, true, true);
  EXPECT_EQ(sky.GetIndexCount(), 0);
  EXPECT_EQ(sky.FillVertices({}, nullptr), 0);
  sky.Setup(-5, -5, 100, 100, 1, false, true, true);  // nonsense counts clamp to a minimal dome
  EXPECT_GE(sky.Sectors, 1);
  EXPECT_EQ(sky.GetIndexCount(), 0);
}

TEST(PrebuiltMesh, CopiesVerticesMovedByTheOffset) {
  struct TVertex {
    float X, Y, Z, NX, NY, NZ, U, V;
  };
  // 32-byte vertices with normals. Three indices make one triangle.
  const TVertex source[2] = {{1, 2, 3, 0, 1, 0, 0.5f, 0.25f}, {4, 5, 6, 1, 0, 0, 1, 1}};
  const uint16_t indices[3] = {0, 1, 0};
  auto mesh = CreateMeshTesselator("Rock", 2, reinterpret_cast<const uint8_t*>(source), 3, indices);
  EXPECT_EQ(mesh->Stride, int32_t(sizeof(TVertex)));
  EXPECT_EQ(mesh->PrimitiveCount, 1);
  TVertex out[2];
  const TVector3 offset{10, 20, 30};
  mesh->OffsetEnabled = true;
  // An offset that is enabled but has no vector set throws.
  EXPECT_THROW(mesh->FillVertices({}, reinterpret_cast<uint8_t*>(out)), EAssertionFailed);
  mesh->PositionOffset = &offset;
  EXPECT_EQ(mesh->FillVertices({}, reinterpret_cast<uint8_t*>(out)), 2);
  // Positions are moved by the offset (4 + 10 and 6 + 30), while normals and texture coordinates
  // are copied as they are.
  EXPECT_EQ(out[1].X, 14);
  EXPECT_EQ(out[1].Z, 36);
  EXPECT_EQ(out[1].NX, 1);
  EXPECT_EQ(out[0].V, 0.25f);
  EXPECT_EQ(mesh->VertexState, mesh_state::Valid);

  auto other = CreateMeshTesselator("Rock", 2, reinterpret_cast<const uint8_t*>(source), 3, indices);
  // Two new meshes built from equal data either differ or still have ShareKey[0] at -1.
  EXPECT_FALSE(mesh->SameAs(*other) && mesh->ShareKey[0] != -1);
  // Equal share keys make the meshes match, and a differing ShareKey[1] breaks the match again.
  mesh->ShareKey[0] = other->ShareKey[0] = 7;
  EXPECT_TRUE(mesh->SameAs(*other));
  other->ShareKey[1] = 1;
  EXPECT_FALSE(mesh->SameAs(*other));
}

TEST(EndlessTerrain, OneStripReusedRowAfterRowAndRefilledEveryFrame) {
  THCNMap map(16, 16, 256);
  FillMap(map, [](int32_t, int32_t) { return 20u; }, 0, 63, 0);
  TBigLandscapeTesselator land;
  land.SetMap(&map, &map.MapWords);
  land.SetAccuracy(4, 3, 8, 0);
  // 4 rows of 5 vertices. One strip of 10 indices makes 8 triangles over two rows of 5
  // (VertexRange 10), and each batch moves on by one row of 5 vertices.
  EXPECT_EQ(land.GetVertexCount(), 5 * 4);
  EXPECT_EQ(land.GetIndexCount(), 10);
  EXPECT_EQ(land.BatchCount, 2);
  EXPECT_EQ(land.BatchVertexStep, 5);
  EXPECT_EQ(land.PrimitiveCount, 8);
  EXPECT_EQ(land.VertexRange, 10);
  // The strip alternates row 0 (0 to 4) with row 1 (5 to 9).
  EXPECT_EQ(FillIndices(land), (std::vector<uint16_t>{0, 5, 1, 6, 2, 7, 3, 8, 4, 9}));
  // The index state stays Refill after filling, as does VertexState at 475, which is what the test
  // name means by refilled every frame.
  EXPECT_EQ(land.IndexState, mesh_state::Refill);

  TRenderView view;
  view.Camera.FieldOfView = 1.5f;
  // The first view counts as a change, an identical view does not, and a new yaw does.
  EXPECT_TRUE(land.ViewChanged(view));
  EXPECT_FALSE(land.ViewChanged(view));
  view.Camera.Yaw = 0.1f;
  EXPECT_TRUE(land.ViewChanged(view));

  view.Camera.Yaw = 0;
  auto vertices = Fill(land, view);
  EXPECT_EQ(land.VertexState, mesh_state::Refill);
  EXPECT_FLOAT_EQ(vertices[2].X, map.HalfWidth);  // the middle of the nearest row: under the camera
  EXPECT_FLOAT_EQ(vertices[2].Y, 20 * 64);
  // Green 63 * 4 = 252.
  EXPECT_EQ(vertices[2].Color & 0xFFFFFF, 0x00FC00u);
  EXPECT_GT(vertices[17].Z, vertices[12].Z);      // rows run away from the camera
  land.SetAccuracy(4, 3, 8, 2);                   // two halvings towards grey
  vertices = Fill(land, view);
  // Each halving moves a component halfway to 128. Green goes from 252 to 190 to 159, which is
  // (252 + 128 * 3) / 4. Red and blue go from 0 to 64 to 96 (0x60).
  EXPECT_EQ(vertices[2].Color & 0xFFFFFF, uint32_t((252 + 128 * 3) / 4) << 8 | 0x600060u);
}

}  // namespace
