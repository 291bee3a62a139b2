/*
 * Checks the landscape items a world builds by class name (island, big landscape and sky) and how
 * their property lists, maps and resources reach the tesselators behind MainMesh. Island and
 * big-landscape tests attach a filled THCNMap and follow property changes, craters and cell sizes
 * into the mesh's counts and states. Sky tests run on a recording renderer and check camera
 * following, dome settings and which resources may supply the sky's colour table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/items/engine_item_classes.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/terrain/big_landscape_tesselator.h"
#include "engine/terrain/island_tesselator.h"
#include "engine/terrain/landscape.h"
#include "engine/terrain/sky.h"
#include "engine/terrain/sky_dome_tesselator.h"
#include "terrain/map_fixture.h"
#include "world/world_fixture.h"

namespace {

// A 16 x 8 map whose column 0 sits at height 0 and every other column at 10.
class LandscapeItems : public ::testing::Test {
 protected:
  LandscapeItems() { FillMap(Map, [](int32_t x, int32_t) { return x == 0 ? 0u : 10u; }); }

  TWorld World{nullptr, EngineItemClasses()};
  THCNMap Map{16, 8, 256};
};

// Copies an item's current property list.
TProperties PropertiesOf(const TItem& item) {
  TProperties list;
  item.GetProperties(list);
  return list;
}

// Stores the float's bit pattern in the integer Value; the assertion fails the test if the name is
// absent.
void SetSingle(TProperties& list, std::string_view name, float value) {
  TProperty* prop = FindProperty(list, name);
  ASSERT_NE(prop, nullptr) << name;
  prop->Value = std::bit_cast<int32_t>(value);
}

TEST_F(LandscapeItems, TheWorldCreatesThemByTheClassNamesScenesStore) {
  const int32_t sky = World.ItemClassIndex("TSky");
  // TSky follows TItem, and TBigLandscape and TIslandLandcape take the next two class indices.
  EXPECT_GT(sky, World.ItemClassIndex("TItem"));
  EXPECT_EQ(World.ItemClassIndex("TBigLandscape"), sky + 1);
  EXPECT_EQ(World.ItemClassIndex("TIslandLandcape"), sky + 2);
  auto island = World.CreateItem("TIslandLandcape", "Island");
  EXPECT_NE(dynamic_cast<TIslandLandcape*>(island.get()), nullptr);
  EXPECT_EQ(island->ClassIndex, sky + 2);
}

TEST_F(LandscapeItems, AnIslandKeepsItsSettingsWhenItGetsAMap) {
  auto island = NewItem<TIslandLandcape>("Island", &World);
  EXPECT_EQ(island->Order, -100);
  auto* mesh = dynamic_cast<TIslandTesselator*>(island->MainMesh);
  ASSERT_NE(mesh, nullptr);

  TProperties list = PropertiesOf(*island);
  SetSingle(list, "Island X scale", 300);
  SetSingle(list, "Island thickness", 500);
  island->SetProperties(list);
  // The settings made before SetMap survive it, and the island's thickness is copied into the map.
  island->SetMap(&Map);
  EXPECT_EQ(mesh->XScale, 300);
  EXPECT_EQ(mesh->IslandThickness, 500);
  EXPECT_EQ(Map.Thickness, 500);
  EXPECT_EQ(Map.FloorHeight, 1);
  // One vertex per cell, 16 x 8; the half extents are 16 x 256 / 2 = 2048 and 8 x 256 / 2 = 1024.
  EXPECT_EQ(mesh->GetVertexCount(), 16 * 8);
  EXPECT_EQ(island->MaxX, 16 * 256 / 2);
  EXPECT_EQ(island->MaxZ, 8 * 256 / 2);

  // A list without the island's entries sets them to 0.
  island->SetProperties({});
  EXPECT_EQ(mesh->XScale, 0);
}

TEST_F(LandscapeItems, TheIslandMeshIsRebuiltOnlyWhenACraterMarksIt) {
  auto island = NewItem<TIslandLandcape>("Island", &World);
  island->SetMap(&Map);
  TTesselator& mesh = *island->MainMesh;
  std::vector<uint8_t> vertices(size_t(mesh.GetVertexCount() * mesh.Stride));
  std::vector<uint16_t> indices(size_t(mesh.GetIndexCount()));
  mesh.FillVertices({}, vertices.data());
  mesh.FillIndices(indices.data());
  // Filling both buffers leaves them Valid, and an unchanged view does not ask for a refill.
  EXPECT_EQ(mesh.VertexState, mesh_state::Valid);
  EXPECT_EQ(mesh.IndexState, mesh_state::Valid);
  EXPECT_FALSE(mesh.ViewChanged({}));
  const int32_t before = mesh.PrimitiveCount;

  // World (0, 0) is the map's centre, 16 / 2 = 8 and 8 / 2 = 4 cells in.
  island->MakeCrater(600, 0, 0);  // the corner of cell (8, 4)
  EXPECT_EQ(mesh.VertexState, mesh_state::Rebuild);
  EXPECT_EQ(mesh.IndexState, mesh_state::Rebuild);
  EXPECT_LT(Map.GetCellHeight(8, 4), 10 * 64);
  mesh.FillIndices(indices.data());
  EXPECT_EQ(mesh.PrimitiveCount, before);  // the crater did not reach the water
}

TEST_F(LandscapeItems, ABigLandscapeAppliesItsFiveSettingsOnlyInTheirOrderAndTypes) {
  auto land = NewItem<TBigLandscape>("Land", &World);
  EXPECT_EQ(land->Order, -100);
  EXPECT_TRUE(land->Flags & 4);
  auto* mesh = dynamic_cast<TBigLandscapeTesselator*>(land->MainMesh);
  ASSERT_NE(mesh, nullptr);
  land->SetMap(&Map);
  EXPECT_EQ(mesh->Width, 16);

  TProperties list = PropertiesOf(*land);
  // The big landscape's five settings are the last entries of its list, X accuracy first.
  const size_t first = list.size() - 5;
  EXPECT_EQ(list[first].Name, "X accuracy");
  list[first].Value = 20;
  list[first + 1].Value = 10;
  list[first + 2].Value = std::bit_cast<int32_t>(0.5f);
  list[first + 3].Value = 64;
  list[first + 4].Value = 3;
  EXPECT_EQ(land->SetProperties(list), 0);
  // Accuracies of 20 and 10 give (20 + 1) x (10 + 1) = 231 vertices.
  EXPECT_EQ(mesh->GetVertexCount(), 21 * 11);
  EXPECT_EQ(mesh->TexScale, 0.5f);
  EXPECT_EQ(mesh->DepthOfView, 64);
  EXPECT_EQ(mesh->SmoothAmount, 3);

  TProperties wrong = list;
  wrong[first + 3].Type = ptInteger;
  wrong[first].Value = 50;
  // One wrong type rejects the whole list, so X accuracy stays 20 even though the list asked for
  // 50; a list one entry short is rejected too.
  EXPECT_EQ(land->SetProperties(wrong), -1);
  EXPECT_EQ(mesh->XAccuracy, 20);
  wrong.resize(first + 4);
  EXPECT_EQ(land->SetProperties(wrong), -1);

  // SetCell changes both accuracies, keeps the depth of view and marks the vertices for a rebuild.
  land->SetCell(30, 40);
  EXPECT_EQ(mesh->XAccuracy, 30);
  EXPECT_EQ(mesh->ZAccuracy, 40);
  EXPECT_EQ(mesh->DepthOfView, 64);
  EXPECT_EQ(mesh->VertexState, mesh_state::Rebuild);
}

class SkyItem : public ::testing::Test {
 protected:
  // The sky's Render reads the camera from this recording renderer.
  SkyItem() { World.Renderer = &Renderer; }

  // Registers a loaded image of the given size whose payload repeats one colour, under a name made
  // unique by the resource count, and returns its index.
  int32_t AddImage(int32_t width, int32_t height, uint32_t color, int32_t payloadBytes) {
    auto image = std::make_shared<TImageResource>(World.Resources.get(), 0, payloadBytes,
                                                  World.Resources->Kinds().Image);
    image->SetSize(payloadBytes);
    image->Width = width;
    image->Height = height;
    // Only whole 4-byte words are written; a trailing partial word stays as it was.
    for (int32_t i = 0; i + 4 <= payloadBytes; i += 4) std::memcpy(image->Data() + i, &color, 4);
    image->SetLoadState(kResourceLoaded);
    return World.Resources->AddResource("Sky" + std::to_string(World.Resources->Count()), image);
  }

  TRecordingRenderer Renderer;
  TWorld World{nullptr, EngineItemClasses()};
};

TEST_F(SkyItem, FollowsTheCameraKeepingItsHeightWhenFixed) {
  auto sky = NewItem<TSky>("Sky", &World);
  EXPECT_EQ(sky->Order, -300);
  ASSERT_EQ(sky->RenderPasses.size(), 1u);
  EXPECT_FALSE(sky->RenderPasses[0].DepthWrite);
  EXPECT_FALSE(sky->RenderPasses[0].Fog);
  EXPECT_EQ(sky->RenderPasses[0].DepthFunc, 7);
  ASSERT_NE(dynamic_cast<TSkyDomeTesselator*>(sky->MainMesh), nullptr);

  TItem* added = World.AddItem(std::move(sky));
  auto* item = static_cast<TSky*>(added);
  item->SetPosition({0, -100, 5});
  Renderer.View.Camera = {1000, 2000, 3000};
  // Render places the sky at the camera's X and Z plus the offset: Z = 3000 + 5.
  item->Render();
  EXPECT_EQ(item->Position.X, 1000);
  EXPECT_EQ(item->Position.Y, -100);
  EXPECT_EQ(item->Position.Z, 3005);
  EXPECT_EQ(item->GetPosition().Y, -100);

  item->FixedY = false;
  item->Render();
  // Once unfixed, Y follows the camera too: 2000 - 100 = 1900.
  EXPECT_EQ(item->Position.Y, 1900);
  EXPECT_EQ(item->Offset.Z, 5);
}

TEST_F(SkyItem, DomeSettingsRoundTripThroughProperties) {
  auto sky = NewItem<TSky>("Sky", &World);
  auto* dome = dynamic_cast<TSkyDomeTesselator*>(sky->MainMesh);
  ASSERT_NE(dome, nullptr);
  TProperties list = PropertiesOf(*sky);
  EXPECT_EQ(GetPropertyValue(list, "Segments", 0), 32);
  EXPECT_EQ(GetPropertyValue(list, "Sectors", 0), 16);
  FindProperty(list, "Segments")->Value = 5;
  FindProperty(list, "Vertical")->Value = 0;
  SetSingle(list, "Radius", 1234);
  sky->SetProperties(list);
  // Five segments come back as 4, and the vertex count 5 x 17 is (Segments + 1) x (Sectors + 1).
  EXPECT_EQ(dome->Segments, 4);
  EXPECT_FALSE(dome->Vertical);
  EXPECT_EQ(dome->Radius, 1234);
  EXPECT_EQ(dome->GetVertexCount(), 5 * 17);
}

TEST_F(SkyItem, TakesItsColoursOnlyFromAUsableImage) {
  auto sky = NewItem<TSky>("Sky", &World);
  auto* dome = dynamic_cast<TSkyDomeTesselator*>(sky->MainMesh);
  const uint32_t* defaultTable = dome->ColorTable;

  auto array = std::make_shared<TArrayResource>(World.Resources.get(), 0, 64, World.Resources->Kinds().Array);
  array->SetSize(64);
  array->SetLoadState(kResourceLoaded);
  const int32_t notAnImage = World.Resources->AddResource("Numbers", array);
  sky->SetSkyMap(notAnImage);
  sky->SetSkyMap(AddImage(8, 8, 0xFF0000FF, 16));  // payload too small for 8 x 8
  sky->SetSkyMap(12345);
  // A non-image resource, an 8 x 8 image holding only 16 bytes and an unknown index are all
  // ignored, so SkyMap stays -1 and the default table remains.
  EXPECT_EQ(sky->SkyMap, -1);
  EXPECT_EQ(dome->ColorTable, defaultTable);

  const int32_t image = AddImage(2, 2, 0xFF0000FF, 16);
  sky->SetSkyMap(image);
  EXPECT_EQ(sky->SkyMap, image);
  // A 2 x 2 image whose 16 bytes hold four colours is accepted, becomes the colour table and asks
  // for a vertex refill.
  EXPECT_EQ(dome->ColorTableWidth, 2);
  EXPECT_EQ(dome->ColorTable[3], 0xFF0000FFu);
  EXPECT_EQ(dome->VertexState, mesh_state::Refill);
}

}  // namespace
