// Particle meshes: projection to the screen, what is left out, the index list
// and the vertices of screen-space particles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/fx/particle_meshes.h"
#include "engine/render/renderer.h"
#include "fx/fx_fixture.h"

namespace {

struct TVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};

class ParticleMeshes : public FxWorld {
 protected:
  // Fills the mesh for the renderer's view and returns the vertices written.
  std::vector<TVertex> Fill(TParticlesMesh& mesh) {
    // One spare slot beyond GetVertexCount; the vector is then cut to the count FillVertices
    // returns, so the checks see only what was written.
    std::vector<TVertex> vertices(size_t(mesh.GetVertexCount()) + 1);
    // The reinterpret_cast relies on TVertex matching the 28-byte vertex FillVertices writes: four
    // floats, a 32-bit colour and two texture floats.
    const int32_t written = mesh.FillVertices(Renderer.View, reinterpret_cast<uint8_t*>(vertices.data()));
    vertices.resize(size_t(written));
    return vertices;
  }
  static void Add(TParticlesMesh& mesh, TVector3 position, float size = 100, uint32_t color = 0xFF112233) {
    // The granted particle is always the newest one, at index Count - 1; if none is granted, the
    // assertion ends only this helper, not the test.
    ASSERT_EQ(mesh.Allocate(1), 1);
    TParticle& p = mesh.Particles[size_t(mesh.Count - 1)];
    // Resets every field, so nothing left in the slot from before carries into the test.
    p = TParticle{};
    p.Position = position;
    p.Size = size;
    p.Color = color;
  }
};

TEST_F(ParticleMeshes, AParticleAtOrBehindTheNearPlaneIsNeitherDrawnNorCounted) {
  T3DParticlesMesh mesh;
  Add(mesh, {0, 0, 1000});
  Add(mesh, {0, 0, -1000});  // behind the camera
  Add(mesh, {0, 0, 5});      // on the near plane: the camera is inside it
  Add(mesh, {0, 0, 2000});
  const std::vector<TVertex> vertices = Fill(mesh);
  // Of the four particles only those at 1000 and 2000 survive, so 2 visible quads give 8 vertices,
  // 4 triangles and 12 indices.
  EXPECT_EQ(vertices.size(), 8u);
  EXPECT_EQ(mesh.VisibleCount, 2);
  EXPECT_EQ(mesh.PrimitiveCount, 4);
  EXPECT_EQ(mesh.VertexRange, 8);
  std::vector<uint16_t> indices(size_t(mesh.GetIndexCount()));
  EXPECT_EQ(mesh.FillIndices(indices.data()), 12);
  for (const TVertex& v : vertices) {
    EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z));
    // Every depth that is drawn lies strictly between 0 and 1, so the culled particles leave no
    // vertex at or beyond the clip range.
    EXPECT_GT(v.Z, 0);
    EXPECT_LT(v.Z, 1);
  }
}

TEST_F(ParticleMeshes, QuadsAreSquareOnTheScreenAroundTheProjectedPoint) {
  T3DParticlesMesh mesh;
  mesh.Offset = {0, 0, 1000};
  Add(mesh, {0, 0, 0}, 200);
  const std::vector<TVertex> v = Fill(mesh);
  ASSERT_EQ(v.size(), 4u);
  // Centred on the viewport's middle, as wide as high, deeper than the near plane.
  EXPECT_FLOAT_EQ((v[0].X + v[2].X) / 2, 400);
  EXPECT_FLOAT_EQ((v[0].Y + v[2].Y) / 2, 300);
  // The corners go round the quad, so 0 to 1 is the width and 1 to 2 is the height.
  EXPECT_NEAR(v[1].X - v[0].X, v[2].Y - v[1].Y, 1e-3f);
  // The particle sits at the mesh's Offset, 1000 units in front of the camera, so Rhw is 1/1000.
  EXPECT_FLOAT_EQ(v[0].Rhw, 1.0f / 1000);
  // The scene's depth at 1000 units.
  const float near = Renderer.View.Near, far = Renderer.View.Far;
  // The formula gives 0 at the near plane and 1 at the far plane, since
  // far/(far-near)*(1-near/far) = 1.
  EXPECT_NEAR(v[0].Z, far / (far - near) * (1 - near / 1000), 1e-6f);
  // Corner 3 carries the texture origin.
  EXPECT_EQ(v[3].U, 0);
  EXPECT_EQ(v[3].V, 0);
  EXPECT_EQ(v[0].Color, 0xFF112233u);
}

TEST_F(ParticleMeshes, TurnedQuadsKeepTheirCentre) {
  T3DAngleParticlesMesh mesh;
  mesh.Offset = {0, 0, 1000};
  Add(mesh, {0, 0, 0}, 200);
  // -765 degrees is two whole turns back and 45 more; whatever the angle, the mean of the corners
  // must stay at the centre.
  mesh.Particles[0].Angle = -765;  // any whole number of degrees
  const std::vector<TVertex> v = Fill(mesh);
  ASSERT_EQ(v.size(), 4u);
  float x = 0, y = 0;
  for (const TVertex& corner : v) {
    // Each corner adds a quarter of its position, so x and y end as the mean of the four corners.
    x += corner.X / 4;
    y += corner.Y / 4;
  }
  EXPECT_NEAR(x, 400, 1e-3f);
  EXPECT_NEAR(y, 300, 1e-3f);
}

TEST_F(ParticleMeshes, IndexListsRunNewestFirstWhenReversed) {
  for (bool reverse : {false, true}) {
    T3DParticlesMesh mesh;
    mesh.ReverseOrder = reverse;
    Add(mesh, {0, 0, 1000});
    Add(mesh, {10, 0, 1000});
    Fill(mesh);
    std::vector<uint16_t> indices(12);
    ASSERT_EQ(mesh.FillIndices(indices.data()), 12);
    // Each particle owns four consecutive vertices and two triangles, 0-1-2 and 0-2-3; when
    // reversed, the second particle's quad leads the list.
    const std::vector<uint16_t> first{0, 1, 2, 0, 2, 3}, second{4, 5, 6, 4, 6, 7};
    const std::vector<uint16_t> head(indices.begin(), indices.begin() + 6);
    EXPECT_EQ(head, reverse ? second : first);
  }
}

TEST_F(ParticleMeshes, TrianglesNeedNoIndices) {
  T3DParticlesMesh mesh;
  // With Quads off each particle is one triangle of 3 vertices, drawn without an index list.
  mesh.Quads = false;
  Add(mesh, {0, 0, 1000});
  EXPECT_EQ(mesh.GetVertexCount(), 3);
  EXPECT_EQ(mesh.GetIndexCount(), 0);
  EXPECT_EQ(Fill(mesh).size(), 3u);
  EXPECT_EQ(mesh.PrimitiveCount, 1);
  EXPECT_EQ(mesh.IndexCount, 0);
}

// The base mesh treats positions as pixels: size 20 spans 10 pixels each way, so X 100 gives
// 90..110 and Y -50 lands at 50, giving 40..60, with Offset.Z as the depth.
TEST_F(ParticleMeshes, ScreenParticlesArePixelsAtTheOffsetsDepth) {
  TParticlesMesh mesh;
  mesh.Offset = {0, 0, 0.25f};
  Add(mesh, {100, -50, 0}, 20);
  const std::vector<TVertex> v = Fill(mesh);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(mesh.VisibleCount, 1);
  EXPECT_FLOAT_EQ(v[0].X, 90);
  EXPECT_FLOAT_EQ(v[0].Y, 40);
  EXPECT_FLOAT_EQ(v[2].X, 110);
  EXPECT_FLOAT_EQ(v[2].Y, 60);
  EXPECT_FLOAT_EQ(v[0].Z, 0.25f);
}

TEST_F(ParticleMeshes, ColoursFollowTheDevicesByteOrder) {
  T3DParticlesMesh mesh;
  Add(mesh, {0, 0, 1000}, 100, 0x80102030);
  // The static flag swaps the red and blue bytes and keeps alpha, so 0x80102030 becomes
  // 0x80302010; it is cleared right after the fill so later tests draw with the default order.
  TTesselator::RendererColorOrder = true;
  const std::vector<TVertex> v = Fill(mesh);
  TTesselator::RendererColorOrder = false;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].Color, 0x80302010u);
}

}  // namespace
