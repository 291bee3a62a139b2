// Billboards, 3D lines and smoke traces: what their meshes write for a view,
// the frame animation, the frame tables they accept and their properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/fx/billboard.h"
#include "engine/fx/line_3d.h"
#include "engine/fx/smoke_trace.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"
#include "fx/fx_fixture.h"

namespace {

struct TVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};

class FxItems : public FxWorld {
 protected:
  std::vector<TVertex> Fill(TTesselator& mesh) {
    std::vector<TVertex> vertices(size_t(mesh.GetVertexCount()));
    const int32_t written = mesh.FillVertices(Renderer.View, reinterpret_cast<uint8_t*>(vertices.data()));
    vertices.resize(size_t(written));
    return vertices;
  }
  // A UV table of Frames rectangles in the database; its header may claim more.
  int32_t AddTable(int32_t frames, int32_t claimed, bool font = false) {
    std::shared_ptr<TArrayResource> table =
        font ? std::make_shared<TFontResource>(World.Resources.get(), 0, 0, -1)
             : std::make_shared<TArrayResource>(World.Resources.get(), 0, 0, -1);
    table->SetSize(frames * 16);
    for (int32_t i = 0; i < frames; ++i) {
      const TUVRect rect{0.25f * float(i), 0, 0.25f, 1};
      std::memcpy(table->Data() + 16 * i, &rect, 16);
    }
    table->Count = claimed;
    return World.Resources->AddResource("Frames" + std::to_string(World.Resources->Count()), table);
  }
};

TEST_F(FxItems, ABillboardFacesTheScreenAndHidesBehindTheCamera) {
  TBillboardMesh mesh;
  mesh.Position = {0, 0, 1000};
  mesh.Color = 0x80FF0000;
  const std::vector<TVertex> v = Fill(mesh);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ((v[0].X + v[3].X) / 2, 400);
  EXPECT_FLOAT_EQ((v[0].Y + v[3].Y) / 2, 300);
  EXPECT_NEAR(v[1].X - v[0].X, v[2].Y - v[0].Y, 1e-3f);  // square
  EXPECT_EQ(v[3].U, 1);
  EXPECT_EQ(v[3].V, 1);
  EXPECT_EQ(v[0].Color, 0x80FF0000u);
  EXPECT_EQ(mesh.PrimitiveCount, 2);

  for (float z : {-1000.0f, 0.0f, 5.0f}) {
    mesh.Position = {0, 0, z};
    EXPECT_TRUE(Fill(mesh).empty()) << z;
    EXPECT_EQ(mesh.VertexCount, 0);
  }
  EXPECT_EQ(mesh.GetVertexCount(), 4);  // room is kept for when it shows again
}

TEST_F(FxItems, AFourFrameAnimationWithDelayTwoShowsEachFrameThreeTicks) {
  const int32_t table = AddTable(4, 4);
  for (bool cycle : {false, true}) {
    auto billboard = NewItem<TBillboard>("flash", &World);
    SetProperty(*billboard, "UV Mapping", table);
    SetProperty(*billboard, "Animation delay", 2);
    SetProperty(*billboard, "Cycle animation", cycle);
    ASSERT_EQ(billboard->FrameCount, 3);
    std::vector<int32_t> frames;
    for (int32_t tick = 0; tick < 18; ++tick) {
      billboard->Process();
      frames.push_back(billboard->Mesh()->CurrentFrame);
    }
    const std::vector<int32_t> once{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int32_t> cycled{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2};
    EXPECT_EQ(frames, cycle ? cycled : once);
    EXPECT_EQ(billboard->DelayLeft < 0, !cycle);
  }
}

TEST_F(FxItems, ABillboardTakesOnlyFrameTablesAndReadsNoFurtherThanTheirPayload) {
  struct TCase {
    int32_t Resource;
    int32_t FrameCount;  // index of the last frame
  };
  auto text = std::make_shared<TTextResource>(World.Resources.get(), 0, 64, -1);
  text->SetSize(64);
  text->Count = 4;
  const int32_t textIndex = World.Resources->AddResource("Text", text);
  const TCase cases[] = {
      {AddTable(4, 4), 3},          // a frame table
      {AddTable(2, 4, true), 1},    // a font whose header claims more than it holds
      {AddTable(4, 2), 1},          // a header that claims less
      {AddTable(0, 0), 0},          // an empty table: the whole texture
      {textIndex, 0},               // no frame table at all
      {9999, 0},                    // no resource
  };
  for (const TCase& c : cases) {
    auto billboard = NewItem<TBillboard>("b", &World);
    SetProperty(*billboard, "UV Mapping", c.Resource);
    EXPECT_EQ(billboard->FrameCount, c.FrameCount) << c.Resource;
    EXPECT_EQ(billboard->Mesh()->UVFrames.size(), size_t(c.FrameCount + 1));
  }
  TBillboardMesh mesh;
  mesh.SetFrame(-1);
  mesh.SetFrame(1);  // past the last frame
  EXPECT_EQ(mesh.CurrentFrame, 0);
}

TEST_F(FxItems, BillboardPropertiesAreWholeUnits) {
  auto billboard = NewItem<TBillboard>("b", &World);
  SetProperty(*billboard, "Width", 300);
  SetProperty(*billboard, "Height", 150);
  SetProperty(*billboard, "Billboard color", 0xC0FFFFFFu);
  EXPECT_EQ(billboard->Mesh()->SizeRect, (TSizeRect{0, 0, 300000, 150000}));
  EXPECT_EQ(billboard->Mesh()->Color, 0xC0FFFFFFu);
  EXPECT_EQ(GetPropertyValue(PropertiesOf(*billboard), "Width", 0), 300);
  EXPECT_EQ(billboard->Order, 1100);

  // Sizes from a damaged file beyond the integers saturate.
  SetProperty(*billboard, "Width", 268436266);
  EXPECT_EQ(billboard->Mesh()->SizeRect, (TSizeRect{0, 0, INT32_MAX, 150000}));
  SetProperty(*billboard, "Width", -268436266);
  EXPECT_EQ(billboard->Mesh()->SizeRect, (TSizeRect{0, 0, INT32_MIN, 150000}));
}

TEST_F(FxItems, ALineNearerThanTheClipDepthIsCutThereAndAWholeNearLineIsNotDrawn) {
  T3DLineMesh mesh;
  // Along the view axis the projected depth is W - Near scaled by Far / (Far - Near).
  mesh.SetLine({0, 0, 2000, 1}, {0, 0, 3000, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 100);
  EXPECT_TRUE(Fill(mesh).empty());  // no length on the screen
  EXPECT_EQ(mesh.VertexCount, 0);

  mesh.SetLine({100, 0, 10, 1}, {100, 0, 900, 1}, 0xFF0000FF, 0xFF00FF00, 100);
  EXPECT_TRUE(Fill(mesh).empty());  // wholly nearer than the clip depth

  for (bool reversed : {false, true}) {
    TVector4 near{-200, 0, 100, 1}, far{200, 0, 3000, 1};
    if (reversed) std::swap(near, far);
    mesh.SetLine(near, far, 0xFF0000FF, 0xFF00FF00, 100);
    const std::vector<TVertex> v = Fill(mesh);
    ASSERT_EQ(v.size(), 4u) << reversed;
    const TVertex& cut = reversed ? v[2] : v[0];
    // The cut end lies on the line where the projected depth is the clip depth.
    const float w = 1 / cut.Rhw;
    const float depthW = T3DLineMesh::kNearClip * (Renderer.View.Far - Renderer.View.Near) / Renderer.View.Far +
                         Renderer.View.Near;
    EXPECT_NEAR(w, depthW, 0.5f);
    for (const TVertex& vertex : v) EXPECT_TRUE(std::isfinite(vertex.X) && std::isfinite(vertex.Y));
  }
}

TEST_F(FxItems, ALineFollowsItsItemAndReadsItsProperties) {
  auto line = NewItem<T3DLine>("laser", &World);
  EXPECT_EQ(line->Order, 1000);
  ASSERT_EQ(line->RenderPasses.size(), 1u);
  EXPECT_EQ(line->RenderPasses[0].DestBlend, blend_factor::One);
  EXPECT_FALSE(line->RenderPasses[0].DepthWrite);
  SetProperty(*line, "DX", 500.0f);
  SetProperty(*line, "DZ", 0.0f);
  SetProperty(*line, "Size", 40.0f);
  line->SetPosition({10, 20, 30});
  const T3DLineMesh& mesh = *line->Mesh();
  EXPECT_FLOAT_EQ(mesh.LineStart.X, 10);
  EXPECT_FLOAT_EQ(mesh.LineEnd.X, 510);
  EXPECT_FLOAT_EQ(mesh.LineEnd.Z, 30);
  EXPECT_FLOAT_EQ(mesh.Size, 40);
  EXPECT_FLOAT_EQ(GetPropertySingle(PropertiesOf(*line), "Size", 0), 40);
}

TEST_F(FxItems, ASmokeTraceGrowsFadesAndAsksForItsRemovalOnce) {
  auto trace = NewItem<TSmokeTrace>("trace", &World);
  SetProperty(*trace, "Trace color", 0xFF808080u);
  SetProperty(*trace, "Size", 10);
  SetProperty(*trace, "Growth", 500);
  SetProperty(*trace, "Life time", 100);
  SetProperty(*trace, "Fade step", 100);
  SetProperty(*trace, "Fading", true);
  trace->Process();
  EXPECT_EQ(trace->Mesh()->SizeRect.Right, 10500);
  EXPECT_EQ(trace->Mesh()->Color >> 24, 155u);
  EXPECT_EQ(World.Events.Count(), 0);
  for (int32_t tick = 0; tick < 5; ++tick) trace->Process();
  EXPECT_EQ(trace->Mesh()->Color >> 24, 0u);
  ASSERT_EQ(World.Events.Count(), 1);
  EXPECT_EQ(World.Events[0].Code, world_event::RemoveItem);
}

TEST_F(FxItems, ASmokeTraceSaturatesSizesAndCountsFromData) {
  struct TCase {
    int32_t Size, Growth, LifeTime, FadeStep;
    int32_t Right;   // the size after one tick, thousandths
    uint32_t Alpha;  // the colour's alpha after one tick
    bool Removal;    // asks for its removal after that tick
  };
  const TCase cases[] = {
      {INT32_MAX, 0, 10, 0, INT32_MAX, 0x80, false},
      {10, INT32_MAX, 10, 0, INT32_MAX, 0x80, false},
      {INT32_MIN, INT32_MIN, 10, 0, INT32_MIN, 0x80, false},
      {10, 0, INT32_MIN, INT32_MIN, 10000, 0xFF, true},
      {10, 0, 10, INT32_MAX, 10000, 0, true},
  };
  for (const TCase& c : cases) {
    auto trace = NewItem<TSmokeTrace>("trace", &World);
    // One list, as a scene file gives them.
    TProperties list = PropertiesOf(*trace);
    for (const auto& [name, value] : {std::pair<std::string_view, int32_t>{"Trace color", int32_t(0x80808080u)},
                                      {"Size", c.Size},
                                      {"Growth", c.Growth},
                                      {"Life time", c.LifeTime},
                                      {"Fade step", c.FadeStep},
                                      {"Fading", 1}}) {
      TProperty* prop = FindProperty(list, name);
      ASSERT_NE(prop, nullptr) << name;
      prop->Value = value;
    }
    trace->SetProperties(list);
    World.Events.Reset();
    trace->Process();
    EXPECT_EQ(trace->Mesh()->SizeRect.Right, c.Right) << c.Size << " " << c.Growth;
    EXPECT_EQ(trace->Mesh()->Color >> 24, c.Alpha) << c.FadeStep;
    EXPECT_EQ(World.Events.Count(), c.Removal ? 1 : 0) << c.LifeTime;
    trace->Process();  // a life at its end stays there
    EXPECT_LE(trace->Mesh()->Life, c.LifeTime);
  }
}

}  // namespace
