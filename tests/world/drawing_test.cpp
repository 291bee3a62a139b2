// Meshes and drawing: the mesh base, sharing through the world's mesh list,
// draw groups, and the frame's path through the managers pass by pass.
#include <gtest/gtest.h>

#include "basics/memory_stream.h"
#include "engine/world/ground_pick.h"
#include "world/scene_bytes.h"
#include "world/world_fixture.h"

namespace {

class DrawingTest : public ::testing::Test {
 protected:
  // World takes Clock.Function() in its initializer, so Clock and Renderer are declared before it.
  // Members are built in declaration order and destroyed in reverse, World first. The recording
  // renderer is set before Initialize.
  DrawingTest() : World(nullptr, kTestItemClasses, {}, Clock.Function()) {
    World.Renderer = &Renderer;
    World.Initialize();
  }

  // The mesh passes through AddMeshToWorld, so an equal mesh already listed is shared rather than
  // added. order chooses the draw group the item joins.
  TItem* AddMeshItem(std::string_view name, std::unique_ptr<TTesselator> mesh, int32_t order = 0) {
    auto item = NewItem<TGadget>(name, &World);
    item->Order = order;
    item->AddMesh(World.AddMeshToWorld(std::move(mesh)));
    return World.AddItem(std::move(item));
  }

  TManualClock Clock;
  TRecordingRenderer Renderer;
  TWorld World;
};

TEST(TesselatorTest, ReleaseOfTheLastHolderDestroysTheMesh) {
  // Destroyed is a running count shared by all tests, so the test compares against its value at
  // the start.
  const int32_t destroyed = TBoxMesh::Destroyed;
  auto* mesh = new TBoxMesh;
  // A new mesh starts with no holders. AddRef and Release return the new count, and only the
  // release that reaches 0 destroys the mesh.
  EXPECT_EQ(mesh->AddRef(), 1);
  EXPECT_EQ(mesh->AddRef(), 2);
  EXPECT_EQ(mesh->Release(), 1);
  EXPECT_EQ(TBoxMesh::Destroyed, destroyed);
  EXPECT_EQ(mesh->Release(), 0);
  EXPECT_EQ(TBoxMesh::Destroyed, destroyed + 1);
}

TEST(TesselatorTest, LayoutAndComponentWriters) {
  TTesselator mesh;
  // 12 bytes of position, 12 of normal and 8 for one texture pair make 32.
  EXPECT_EQ(mesh.Stride, 32);  // position, normal, one texture set
  EXPECT_EQ(mesh.VertexState, mesh_state::Rebuild);
  mesh.VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  mesh.UpdateLayout();
  // The new layout is 24 bytes per vertex, with colour at offset 12 and the texture pair at 16;
  // vertex 1 therefore starts at byte 24.
  EXPECT_EQ(mesh.Stride, 24);
  uint8_t buffer[48] = {};
  // Alpha comes first here, but PackRendererColor takes it last; the read at 24 + 12 checks the
  // packed value.
  mesh.SetVertexColor(buffer, 1, 0x44, 0x11, 0x22, 0x33);
  uint32_t color;
  std::memcpy(&color, buffer + 24 + 12, 4);
  EXPECT_EQ(color, PackRendererColor(0x11, 0x22, 0x33, 0x44));
  mesh.SetVertexUV(buffer, 1, 0.5f, 2);
  float uv[2];
  std::memcpy(uv, buffer + 24 + 16, 8);
  EXPECT_FLOAT_EQ(uv[1], 2);

  TVector3 low{7, 7, 7}, high{8, 8, 8};
  mesh.CalcBounds(low, high);  // no vertex data: untouched
  EXPECT_EQ(low.X, 7);
  // Invalidate(false) marks only the indices for a refill.
  mesh.Invalidate(false);
  EXPECT_EQ(mesh.IndexState, mesh_state::Refill);
}

TEST_F(DrawingTest, EqualMeshesAreSharedAndFreedWithTheirLastHolder) {
  const int32_t destroyed = TBoxMesh::Destroyed;
  // Equal arguments give equal meshes. The second is destroyed at once and the first is returned;
  // a different second argument makes a new mesh.
  TTesselator* first = World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 1));
  TTesselator* same = World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 1));
  TTesselator* other = World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 2));
  EXPECT_EQ(first, same);
  EXPECT_NE(first, other);
  EXPECT_EQ(TBoxMesh::Destroyed, destroyed + 1);  // the duplicate
  EXPECT_EQ(World.MeshList.size(), 2u);

  TItem* a = World.AddItem(NewItem<TItem>("a", &World));
  TItem* b = World.AddItem(NewItem<TItem>("b", &World));
  a->AddMesh(first);
  b->AddMesh(first);
  // Both items hold the same mesh, so they share one manager with a single mesh entry.
  World.AssignManager(a);
  World.AssignManager(b);
  EXPECT_EQ(a->Manager, b->Manager);
  EXPECT_EQ(a->Manager->Meshes.size(), 1u);

  World.DeleteLater(a, death_flag::Destroy);
  World.FlushDeletions();
  // After a goes, b's hold keeps the count at 1. When b goes too, the mesh is destroyed and leaves
  // both the world's list and the manager.
  EXPECT_EQ(first->RefCount, 1);
  World.DeleteLater(b, death_flag::Destroy);
  World.FlushDeletions();
  EXPECT_EQ(World.MeshList.size(), 1u);
  EXPECT_EQ(TBoxMesh::Destroyed, destroyed + 2);
  EXPECT_TRUE(World.ManagerAt(0)->Meshes.empty());  // no dangling entry left behind
}

TEST_F(DrawingTest, ItemsAreGroupedByFormatOrderAndSortingInAscendingOrder) {
  // Groups form by vertex format and Order. late and sameGroup share both; lines has Order 5 but
  // another format; early has -100.
  TItem* late = AddMeshItem("late", std::make_unique<TBoxMesh>(8, 1), 5);
  TItem* early = AddMeshItem("early", std::make_unique<TBoxMesh>(8, 2), -100);
  TItem* sameGroup = AddMeshItem("again", std::make_unique<TBoxMesh>(8, 3), 5);
  auto lines = std::make_unique<TBoxMesh>(8, 4);
  lines->VertexFormat = MakeVertexFormat(false, false, true, false, 0, 0);
  lines->UpdateLayout();
  TItem* otherFormat = AddMeshItem("lines", std::move(lines), 5);

  EXPECT_EQ(late->Manager, sameGroup->Manager);
  EXPECT_NE(late->Manager, otherFormat->Manager);
  ASSERT_EQ(World.ManagerCount(), 4);  // three groups and the debug manager
  // Managers run in ascending Order, so early's -100 puts its group first.
  EXPECT_EQ(World.ManagerAt(0), early->Manager);
  for (int32_t i = 1; i < World.ManagerCount(); ++i)
    EXPECT_LE(World.ManagerAt(i - 1)->Order, World.ManagerAt(i)->Order);

  // A changed Order in the properties moves the item to another group.
  TProperties list;
  late->GetProperties(list);
  // Setting Order through the property list moves the item to the group with that Order and
  // format.
  FindProperty(list, item_property::Order)->Value = -100;
  late->SetProperties(list);
  EXPECT_EQ(late->Manager, early->Manager);
}

TEST_F(DrawingTest, AFrameDrawsEachVisibleItemOncePerPass) {
  TItem* tank = AddMeshItem("tank", std::make_unique<TBoxMesh>(8));
  // With these two added passes the frame applies 3 passes, and tank's mesh is drawn once in each;
  // the hidden item draws in none.
  tank->AddRenderPass(5, 6, 3, 7, 0, false, true);
  tank->AddRenderPass(5, 2, 3, 7, 0, false, true);
  TItem* hidden = AddMeshItem("hidden", std::make_unique<TBoxMesh>(8, 9));
  hidden->Hide();

  Clock.Now += 10;
  World.Frame();
  EXPECT_EQ(Renderer.PassesApplied, 3);
  ASSERT_EQ(Renderer.DrawnMeshes.size(), 3u);
  EXPECT_EQ(Renderer.DrawnMeshes[0], tank->MainMesh);
  EXPECT_TRUE(tank->MainMesh->Drawn);
  // The group's stream is selected once for the frame, not once per draw.
  EXPECT_EQ(Renderer.SelectedStreams, std::vector<int32_t>{tank->Manager->StreamIndex});
  EXPECT_TRUE(tank->Manager->DrawList.empty());  // emptied after drawing
  EXPECT_EQ(tank->DrawListIndex, -1);

  // While the renderer needs restoring, a frame applies no pass.
  Renderer.RendererState = renderer_state::NeedsRestore;
  World.Frame();
  EXPECT_EQ(Renderer.PassesApplied, 3);  // nothing drawn while the device cannot draw
}

TEST_F(DrawingTest, AStreamTooSmallGrowsInWholeStepsAndKeepsItsSize) {
  // 40000 vertex bytes: 1250 vertices of 32 bytes across five items.
  for (int i = 0; i < 5; ++i) AddMeshItem("part", std::make_unique<TBoxMesh>(250, i));
  // Each box has 250 vertices of 32 bytes: 5 x 8000 = 40000 bytes, which the stream covers with
  // 65536.
  World.Frame();
  const TStreamInfo& info = Renderer.Streams->Items[size_t(World.ManagerAt(0)->StreamIndex)];
  EXPECT_EQ(info.VertexBytes, 65536);
  EXPECT_EQ(info.VerticesUsed, 1250u);
  // Three indices per box across five boxes.
  EXPECT_EQ(info.IndicesUsed, 15u);
  const int32_t resizes = Renderer.MemoryStreams().Resizes;
  World.Frame();
  // A second frame with the same meshes must not resize the stream.
  EXPECT_EQ(Renderer.MemoryStreams().Resizes, resizes);
  EXPECT_EQ(info.VertexBytes, 65536);
  // Each mesh's indices come after the previous mesh's.
  EXPECT_EQ(World.RootItem(4)->MainMesh->IndexStart, 12);
  // Item 4 comes after four boxes: indices start at 4 x 3 = 12 and vertices at 4 x 250 = 1000.
  EXPECT_EQ(World.RootItem(4)->MainMesh->VertexStart, 1000);
}

TEST_F(DrawingTest, SortedGroupsDrawInDistanceOrder) {
  TItem* near = AddMeshItem("near", std::make_unique<TBoxMesh>(8, 1));
  TItem* far = AddMeshItem("far", std::make_unique<TBoxMesh>(8, 2));
  for (TItem* item : {near, far}) {
    TProperties list;
    item->GetProperties(list);
    // XZDescending orders by X plus Z, largest first.
    FindProperty(list, item_property::Sorting)->Value = item_sorting::XZDescending;
    item->SetProperties(list);
  }
  near->SetPosition({60, 0, 40});  // 100 from the camera, X plus Z
  far->SetPosition({100, 0, 200});  // 300
  World.Frame();
  ASSERT_EQ(Renderer.DrawnMeshes.size(), 2u);
  EXPECT_EQ(Renderer.DrawnMeshes[0], far->MainMesh);
  // far's key is 100 + 200 = 300, which puts it ahead of near's 100.
  EXPECT_FLOAT_EQ(far->SortKey, 300);
}

TEST_F(DrawingTest, ClearWorldDropsItemsMeshesAndManagers) {
  AddMeshItem("a", std::make_unique<TBoxMesh>(8, 1));
  World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 5));  // listed, held by nobody
  auto kept = NewItem<TItem>("template", &World);
  kept->AddMesh(World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 6)));
  World.AssignManager(kept.get());
  const int32_t destroyed = TBoxMesh::Destroyed;
  // Two meshes are destroyed, item a's and the unheld listed one. The template's mesh is not,
  // because kept still holds it.
  World.ClearWorld();
  EXPECT_EQ(World.RootCount(), 0);
  EXPECT_TRUE(World.MeshList.empty());
  EXPECT_EQ(World.ManagerCount(), 0);
  EXPECT_EQ(TBoxMesh::Destroyed, destroyed + 2);
  EXPECT_EQ(kept->MainMesh->RefCount, 1);  // a template keeps its mesh
  World.AddItem(std::move(kept));  // and can join the next scene
  // Adding the template back creates one new manager.
  EXPECT_EQ(World.ManagerCount(), 1);
}

TEST_F(DrawingTest, ADestroyedItemLeavesNoEntryInItsDrawList) {
  // Queued twice before a frame; both ways of destroying it must leave nothing behind.
  for (const bool clearWorld : {false, true}) {
    // The template keeps the group's manager alive outside the world, so its DrawList can still be
    // checked after the item goes.
    auto kept = NewItem<TItem>("template", &World);  // outside the world, same draw group
    kept->AddMesh(World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 7)));
    World.AssignManager(kept.get());
    TItem* item = AddMeshItem("queued", std::make_unique<TBoxMesh>(8, 1));
    ASSERT_EQ(item->Manager, kept->Manager);
    // Two Render calls before a frame queue the item twice.
    item->Render();
    item->Render();
    if (clearWorld)
      World.ClearWorld();
    else
      World.RemoveItem(item).reset();
    EXPECT_TRUE(kept->Manager->DrawList.empty()) << clearWorld;
    // The frame after the removal must run without reaching the removed item.
    World.Frame();
  }
}

TEST_F(DrawingTest, ManyLevelLoadsKeepTheManagersAndStreamRecordsFlat) {
  TSceneBytes scene;
  // A scene with no lights and no items.
  scene.SceneHeader("VSD3", 100, 900);
  scene.Int32(0);  // lights
  scene.Int32(0);  // items
  auto kept = NewItem<TItem>("template", &World);
  kept->AddMesh(World.AddMeshToWorld(std::make_unique<TBoxMesh>(8, 9)));
  // A level: the scene, then items in three draw groups, and a few frames.
  const auto loadLevel = [&] {
    TMemoryDStream stream(scene.Data);
    ASSERT_EQ(World.LoadScene(stream), 0);
    // Three Orders give three draw groups on every load.
    for (int32_t order : {0, 10, 20}) AddMeshItem("item", std::make_unique<TBoxMesh>(8, order), order);
    // The template is assigned again each level, so it joins that level's group.
    World.AssignManager(kept.get());
    for (int32_t frame = 0; frame < 3; ++frame) {
      Clock.Now += 100;
      World.Frame();
    }
  };
  loadLevel();
  const int32_t managers = World.ManagerCount(), streams = Renderer.Streams->Count();
  EXPECT_EQ(managers, 4);  // three groups and the debug manager
  // 300 more loads must leave the manager and stream counts where the first load left them.
  for (int32_t level = 0; level < 300; ++level) loadLevel();
  EXPECT_EQ(World.ManagerCount(), managers);
  EXPECT_LE(World.RetiredManagerCount(), 1);  // the one the template named until it moved
  EXPECT_EQ(Renderer.Streams->Count(), streams);

  // Once no item names the retired manager, the next load frees it.
  kept.reset();  // the last item naming a retired manager goes
  loadLevel();
  EXPECT_EQ(World.RetiredManagerCount(), 0);
  EXPECT_EQ(Renderer.Streams->Count(), streams);
}

TEST(GroundPickTest, TheRayMeetsFlatGroundUnderThePixel) {
  TRenderView view;
  view.ViewportWidth = 640;
  view.ViewportHeight = 480;
  view.FieldOfView = 3.14159265f / 2;
  view.Aspect = 640.0f / 480;
  view.Far = 10000;
  view.Camera.Y = 100;
  // Looking 45 degrees down from height 100, the centre ray meets the ground 100 / tan 45° = 100
  // ahead.
  view.Camera.Pitch = -3.14159265f / 4;  // looking 45 degrees down
  const TGroundHeight flat = [](float, float) { return 0.0f; };

  // x and y carry the pixel in and the ground point's X and Z out.
  int32_t x = 320, y = 240;  // the centre pixel meets the ground 100 ahead
  ASSERT_TRUE(PickGround(view, x, y, 1, flat));
  EXPECT_EQ(x, 0);
  EXPECT_NEAR(y, 100, 1);

  // A yaw of 90 degrees turns the same hit to X 100, Z 0.
  view.Camera.Yaw = 3.14159265f / 2;  // turned towards +X
  x = 320, y = 240;
  ASSERT_TRUE(PickGround(view, x, y, 1, flat));
  EXPECT_NEAR(x, 100, 1);
  EXPECT_EQ(y, 0);

  view.Camera.Pitch = 0.5f;  // looking up: the ground is never met
  x = 320, y = 240;
  EXPECT_FALSE(PickGround(view, x, y, 16, flat));
}

}  // namespace
