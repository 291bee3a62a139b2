// The managers the world draws through: the smart manager's reuse of the
// previous frame, the order of the managers, and the debug manager's outlines.
#include <gtest/gtest.h>

#include <functional>

#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/debug_manager.h"
#include "engine/world/smart_mesh_manager.h"
#include "world/world_fixture.h"

namespace {

// A static mesh: once filled it stays valid until invalidated; counts its fills.
class TStaticMesh : public TTesselator {
 public:
  // Every mesh has six indices and the vertex count it is given; Key alone identifies it.
  TStaticMesh(int32_t vertices, int32_t key) : Key(key) {
    VertexCount = vertices;
    IndexCount = 6;
  }
  // Meshes with equal keys compare the same, which is how two items added with key 1 come to share
  // one MainMesh.
  bool SameAs(const TTesselator& other) const override { return static_cast<const TStaticMesh&>(other).Key == Key; }
  // Writes x = Key and y = vertex index for each vertex, marks the mesh Valid, and counts the
  // fill. Fills therefore shows how often a manager rewrote this mesh.
  int32_t FillVertices(const TRenderView&, uint8_t* dest) override {
    for (int32_t i = 0; i < VertexCount; ++i) SetVertexPosition(dest, i, float(Key), float(i), 0);
    ++Fills;
    VerticesWritten = VertexCount;
    VertexState = mesh_state::Valid;
    return VertexCount;
  }
  int32_t Key;
  int32_t Fills = 0;
};

// Initialize sets up the world's managers, the debug manager among them, before any item is added.
class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest() : World(nullptr, kTestItemClasses) {
    World.Renderer = &Renderer;
    World.Initialize();
  }

  // Each call adds a fresh root item with its own static mesh. Order decides which manager the
  // item lands in and when that manager draws; vertices defaults to 8.
  TItem* AddItem(int32_t key, int32_t order = 0, int32_t vertices = 8) {
    auto item = NewItem<TItem>("item", &World);
    item->Order = order;
    item->AddMesh(World.AddMeshToWorld(std::make_unique<TStaticMesh>(vertices, key)));
    return World.AddItem(std::move(item));
  }
  static TStaticMesh& Mesh(TItem* item) { return static_cast<TStaticMesh&>(*item->MainMesh); }
  // A frame and its present.
  void Frame() {
    World.Frame();
    // Counting the present tells the next build that the previous one was shown. Two builds with
    // no present between them make the smart manager rewrite its meshes.
    ++Renderer.FramesPresented;
  }
  // Fill counts, in the order the items are given.
  std::vector<int32_t> Fills(std::initializer_list<TItem*> items) {
    std::vector<int32_t> fills;
    for (TItem* item : items) fills.push_back(Mesh(item).Fills);
    return fills;
  }

  TRecordingRenderer Renderer;
  TWorld World;
};

// Three 8-vertex meshes sit one after another. After two frames nothing has been rewritten, yet
// each frame applied all three items' single passes: 3 × 2 = 6. A refill in place rewrites only b.
// A new layout also rewrites c, which starts at 8 + 8 = 16.
TEST_F(ManagerTest, TheSmartManagerRewritesOnlyWhatChangedAndWhatFollowsIt) {
  TItem* a = AddItem(1);
  TItem* b = AddItem(2);
  TItem* c = AddItem(3);
  ASSERT_NE(dynamic_cast<TSmartMeshManager*>(a->Manager), nullptr);
  Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{1, 1, 1}));
  Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{1, 1, 1}));  // nothing changed: nothing written
  EXPECT_EQ(Renderer.PassesApplied, 6);                          // but drawn every frame

  b->MainMesh->Invalidate(false);  // refill in place
  Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{1, 2, 1}));
  b->MainMesh->Invalidate(true);  // laid out anew, and so is everything after it
  Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(c->MainMesh->VertexStart, 16);

  // Hidden, the middle item leaves a gap that the last one moves into.
  b->Hide();
  Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{1, 3, 3}));
  EXPECT_EQ(c->MainMesh->VertexStart, 8);
  EXPECT_EQ(c->MainMesh->IndexStart, 6);

  // A restored device holds nothing: everything is written again.
  Renderer.RendererState = renderer_state::DeviceReady;
  Frame();
  Renderer.RendererState = renderer_state::Running;
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{2, 3, 4}));
  // So does a second build in one frame, which cannot tell its writes from the first one's.
  World.Frame();
  World.Frame();
  EXPECT_EQ(Fills({a, b, c}), (std::vector<int32_t>{3, 3, 5}));
}

// Each unlock tells the device which bytes the build wrote; what was kept
// from the last frame is not sent again.
TEST_F(ManagerTest, TheSmartManagerSendsOnlyTheBytesItWrote) {
  TItem* a = AddItem(1);
  TItem* b = AddItem(2);
  TItem* c = AddItem(3);
  // The in-memory streams record which byte range each unlock reported for this manager's buffers.
  const auto& buffers = static_cast<TMemoryStreams&>(*Renderer.Streams).Buffers[size_t(a->Manager->StreamIndex)];
  constexpr uint32_t mesh = 8 * 32, indices = 6 * 2;  // one mesh's vertex and index bytes
  struct TStep {
    const char* What;
    std::function<void()> Change;
    TWrittenRange Vertices, Indices;
  };
  // Worked ranges, with one mesh = 256 vertex bytes: the first frame writes 0 to 768, and an
  // unchanged frame writes an empty range. A refilled b writes 256 to 512, and b laid out anew
  // writes 256 to 768 because c follows it. With b hidden, c is rewritten at 256 to 512, and a
  // later refill of c writes that same range.
  const TStep steps[] = {
      {"first frame", [] {}, {0, 3 * mesh}, {0, 3 * indices}},
      {"nothing changed", [] {}, {}, {}},
      {"middle refilled", [&] { b->MainMesh->Invalidate(false); }, {mesh, 2 * mesh}, {indices, 2 * indices}},
      {"middle laid out anew", [&] { b->MainMesh->Invalidate(true); }, {mesh, 3 * mesh}, {indices, 3 * indices}},
      {"middle hidden", [&] { b->Hide(); }, {mesh, 2 * mesh}, {indices, 2 * indices}},
      {"last refilled", [&] { c->MainMesh->Invalidate(false); }, {mesh, 2 * mesh}, {indices, 2 * indices}},
  };
  // The steps run in order, each on the state the previous one left.
  for (const TStep& step : steps) {
    step.Change();
    Frame();
    EXPECT_EQ(buffers.VerticesWritten, step.Vertices) << step.What;
    EXPECT_EQ(buffers.IndicesWritten, step.Indices) << step.What;
  }
}

TEST_F(ManagerTest, APlainManagerSendsWhatItWroteFromTheStart) {
  // A plain manager added by hand; the items below are moved into it from the manager AddItem gave
  // them.
  auto manager = std::make_unique<TMeshManager>(TTesselator{}.VertexFormat, 5, 0, &World);
  TMeshManager* plain = manager.get();
  World.AddManager(std::move(manager));
  TItem* a = AddItem(1, 0, 4);
  TItem* b = AddItem(2, 0, 6);
  for (TItem* item : {a, b}) item->SetManager(plain);
  Frame();
  const auto& buffers = static_cast<TMemoryStreams&>(*Renderer.Streams).Buffers[size_t(plain->StreamIndex)];
  // Worked through: 4 + 6 = 10 vertices at 32 bytes is 320, and 6 + 6 = 12 indices at 2 bytes is
  // 24. Both ranges start at 0.
  EXPECT_EQ(buffers.VerticesWritten, (TWrittenRange{0, 10 * 32}));
  EXPECT_EQ(buffers.IndicesWritten, (TWrittenRange{0, 12 * 2}));
}

// Key 1 is added twice and yields one shared mesh: it is filled once, sits at vertex 0, and stays
// there across three frames. DrawnMeshes collects across frames: 3 items × 3 frames = 9 draws.
TEST_F(ManagerTest, AMeshSharedByTwoItemsIsWrittenOnceAndKept) {
  TItem* a = AddItem(1);
  TItem* b = AddItem(2);
  TItem* again = AddItem(1);
  ASSERT_EQ(a->MainMesh, again->MainMesh);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Fills({a, b}), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(a->MainMesh->VertexStart, 0);
  EXPECT_EQ(Renderer.DrawnMeshes.size(), 9u);
}

// Orders 50, -7 and 0 fall into separate managers, whose streams are selected from the lowest
// order up: -7, 0, then 50.
TEST_F(ManagerTest, ManagersAreDrawnInAscendingOrder) {
  TItem* late = AddItem(1, 50);
  TItem* early = AddItem(2, -7);
  TItem* middle = AddItem(3, 0);
  Frame();
  EXPECT_EQ(Renderer.SelectedStreams, (std::vector<int32_t>{early->Manager->StreamIndex, middle->Manager->StreamIndex,
                                                            late->Manager->StreamIndex}));
  EXPECT_EQ(Renderer.DrawnMeshes, (std::vector<const TRenderMesh*>{early->MainMesh, middle->MainMesh, late->MainMesh}));
  EXPECT_EQ(World.ManagerAt(World.ManagerCount() - 1), World.DebugManager);  // idle: not selected
}

// With ShowCollision set, Render queues one outline per volume. Each outline's matrix carries the
// volume's extents as scale and the item's position plus the volume's centre as translation. The
// sphere gives scale 5 and translation (100,10,0); the box's Z scale is 3.
TEST_F(ManagerTest, CollisionVolumesAreDrawnAsOutlinesWhenAskedFor) {
  TItem* item = AddItem(1);
  item->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 10, 0}, {5, 5, 5}));
  item->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 0, 0}, {1, 2, 3}));
  item->SetPosition({100, 0, 0});
  TDebugManager& debug = *World.DebugManager;

  World.ShowCollision = true;
  item->Render();
  ASSERT_EQ(debug.Volumes.size(), 2u);
  const TDebugManager::TQueuedVolume& sphere = debug.Volumes[0];
  EXPECT_EQ(sphere.Mesh, TDebugManager::SphereOutline);
  EXPECT_FLOAT_EQ(sphere.Matrix[0][0], 5);   // radius 5
  EXPECT_FLOAT_EQ(sphere.Matrix[3][1], 10);  // centred 10 above the item's origin
  EXPECT_FLOAT_EQ(sphere.Matrix[3][0], 100);
  EXPECT_EQ(debug.Volumes[1].Mesh, TDebugManager::BoxOutline);
  EXPECT_FLOAT_EQ(debug.Volumes[1].Matrix[2][2], 3);
  // Render already queued the item and the outlines; emptying both lists lets Frame queue them
  // afresh from one pass.
  item->Manager->ResetDrawList();
  debug.ResetDrawList();

  Frame();
  ASSERT_EQ(Renderer.DrawnMeshes.size(), 3u);  // the item, then its two outlines
  EXPECT_EQ(Renderer.DrawnMeshes[1], debug.DebugMeshes[0].get());
  // Drawing consumes the debug queue.
  EXPECT_TRUE(debug.Volumes.empty());
  // The debug manager registers its own material with the renderer.
  EXPECT_NE(Renderer.FindMaterial("Debug default"), nullptr);

  const TDebugMesh& outline = *debug.DebugMeshes[0];
  // The sphere outline is a strip of 66 points, which makes 65 line segments; the box outline has
  // 16 vertices.
  EXPECT_EQ(outline.VertexCount, 66);
  EXPECT_EQ(outline.PrimitiveCount, 65);
  EXPECT_EQ(debug.DebugMeshes[1]->VertexCount, 16);
  float position[3];
  std::memcpy(position, outline.Vertices.data() + 16 * 8, sizeof position);  // a quarter round the first circle
  EXPECT_NEAR(position[1], -1, 1e-6f);

  World.ShowCollision = false;
  Frame();
  // DrawnMeshes keeps counting across frames. With collision hidden, this frame adds only the
  // item: 3 + 1 = 4.
  EXPECT_EQ(Renderer.DrawnMeshes.size(), 4u);
}

TEST_F(ManagerTest, DebugMeshesAreMadeOnceFromTheirArrays) {
  TResourceManager& db = *World.Resources;
  // Registers a loaded array resource made from raw bytes and a record count, and returns its
  // index in the database.
  auto array = [&db](const char* name, std::vector<uint8_t> bytes, int32_t count) {
    auto resource = std::make_shared<TArrayResource>(&db, 0, int32_t(bytes.size()), db.Kinds().Array);
    resource->SetSize(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), resource->Data());
    resource->Count = count;
    resource->SetLoadState(kResourceLoaded);
    return db.AddResource(name, resource);
  };
  // Three 36-byte vertex records, all zero except the first three floats of record 1, which hold
  // (4,5,6).
  std::vector<uint8_t> vertices(3 * 36);
  const float corner[3] = {4, 5, 6};
  std::memcpy(vertices.data() + 36, corner, sizeof corner);
  const uint16_t faces[6] = {0, 1, 2, 0, 2, 3};  // the second triangle names a vertex that is not there
  const int32_t v = array("Verts", vertices, 3);
  const auto* faceBytes = reinterpret_cast<const uint8_t*>(faces);
  const int32_t i = array("Faces", std::vector<uint8_t>(faceBytes, faceBytes + sizeof faces), 6);

  TDebugManager& debug = *World.DebugManager;
  // The same pair of arrays returns the cached mesh. Without an index array, no mesh is made.
  TTesselator* mesh = debug.CreateDebugMesh(v, i);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(debug.CreateDebugMesh(v, i), mesh);
  EXPECT_EQ(debug.CreateDebugMesh(v, -1), nullptr);
  EXPECT_EQ(mesh->VertexCount, 3);
  // Only the first triangle is kept: index 3 is out of range for three vertices, so the second
  // triangle's three indices are dropped.
  EXPECT_EQ(mesh->IndexCount, 3);
  float position[3];
  std::memcpy(position, static_cast<TDebugMesh*>(mesh)->Vertices.data() + 16, sizeof position);
  EXPECT_FLOAT_EQ(position[2], 6);
}

}  // namespace
