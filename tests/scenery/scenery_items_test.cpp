/*
 * Checks the scenery items that TWorld creates: trees, coloured trees, domes, planes, grids,
 * faders and backgrounds. Most tests change an item through the same property list a scene file
 * stores (GetProperties, edit one value, SetProperties), then run Process ticks and look at the
 * item's fields or at its MainMesh cast to its tesselator. Items with equal settings share one
 * mesh, and a change that sets one apart, such as burning, reshaping or scrolling, gives it a mesh
 * of its own.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "engine/items/engine_item_classes.h"
#include "basics/memory_stream.h"
#include "basics/numeric.h"
#include "engine/fx/ps_fading_in.h"
#include "engine/scenery/background.h"
#include "engine/scenery/background_tesselator.h"
#include "engine/scenery/colored_tree.h"
#include "engine/scenery/dome.h"
#include "engine/scenery/grid.h"
#include "engine/scenery/grid_tesselator.h"
#include "engine/scenery/item_meshes.h"
#include "engine/scenery/plane.h"
#include "engine/scenery/plane_tesselator.h"
#include "engine/scenery/tree_mesh.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"
#include "terrain/map_fixture.h"
#include "world/world_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TProperties PropertiesOf(const TItem& item) {
  TProperties list;
  item.GetProperties(list);
  return list;
}

// ASSERT in a void helper ends only this helper, so the caller goes on after a missing property.
void Set(TProperties& list, std::string_view name, int32_t value) {
  TProperty* prop = FindProperty(list, name);
  ASSERT_NE(prop, nullptr) << name;
  prop->Value = value;
}

// Float properties are held as the bit pattern of the float in the 32-bit Value.
void SetSingle(TProperties& list, std::string_view name, float value) { Set(list, name, std::bit_cast<int32_t>(value)); }

// Applies one changed property to the item.
void Change(TItem& item, std::string_view name, int32_t value) {
  // Round trip through the property list, as loading a scene would do, so SetProperties runs its
  // full path.
  TProperties list = PropertiesOf(item);
  Set(list, name, value);
  item.SetProperties(list);
}

class SceneryItems : public ::testing::Test {
 protected:
  // A world without a renderer, holding the engine's item classes.
  TWorld World{nullptr, EngineItemClasses()};
};

TEST_F(SceneryItems, TheWorldCreatesThemByTheClassNamesScenesStore) {
  // Each class name that scene files store creates an item of exactly that class, registered with
  // a class index.
  for (const char* name : {"TTree", "TColoredTree", "TDome", "TFXDome", "TPlane", "TGrid", "TFader", "TBackground"}) {
    std::unique_ptr<TItem> item = World.CreateItem(name, "Item");
    ASSERT_NE(item, nullptr) << name;
    EXPECT_STREQ(item->GetClass().Name, name);
    EXPECT_GE(item->ClassIndex, 0);
  }
}

TEST_F(SceneryItems, EveryClassKeepsItsPropertiesThroughASceneFile) {
  auto tree = NewItem<TColoredTree>("Palm", &World);
  Change(*tree, "Levels", 3);
  Change(*tree, "Crown color", int32_t(0xFF30A040));
  Change(*tree, "Burning time", 90);
  auto grid = NewItem<TGrid>("Soft clouds", &World);
  Change(*grid, "Grid sectors", 24);
  auto background = NewItem<TBackground>("Picture", &World);
  Change(*background, "Columns", 3);
  auto dome = NewItem<TFXDome>("Shield", &World);
  Change(*dome, "Segments", 6);
  std::vector<TProperties> expected;
  // Each item's properties are taken before its ownership moves into the world, in the same order
  // the loaded roots are read back.
  for (TItem* item : std::initializer_list<TItem*>{tree.get(), grid.get(), background.get(), dome.get()}) {
    expected.push_back(PropertiesOf(*item));
    World.AddItem(item == tree.get()         ? std::unique_ptr<TItem>(std::move(tree))
                  : item == grid.get()       ? std::unique_ptr<TItem>(std::move(grid))
                  : item == background.get() ? std::unique_ptr<TItem>(std::move(background))
                                             : std::unique_ptr<TItem>(std::move(dome)));
  }
  TMemoryDStream stream;
  ASSERT_EQ(World.SaveItems(stream), 0);
  stream.Seek(0);
  TWorld loaded(nullptr, EngineItemClasses());
  ASSERT_EQ(loaded.LoadItems(stream), 0);
  ASSERT_EQ(loaded.RootCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const TProperties list = PropertiesOf(*loaded.RootItem(i));
    ASSERT_EQ(list.size(), expected[size_t(i)].size()) << i;
    for (size_t p = 0; p < list.size(); ++p) {
      EXPECT_EQ(list[p].Name, expected[size_t(i)][p].Name);
      EXPECT_EQ(list[p].Value, expected[size_t(i)][p].Value) << list[p].Name;
    }
  }
  // The loaded tree rebuilds its mesh from the loaded properties.
  EXPECT_EQ(MainMeshOf<TColoredTreeMesh>(*loaded.RootItem(0))->VertexCount, 2 * 8 * 4);
}

TEST_F(SceneryItems, MaxAngleIsReadInDegreesAndKeptSensible) {
  auto tree = NewItem<TTree>("Tree", &World);
  // Defaults: 5 degrees of max angle and a tweening speed of 3.
  EXPECT_EQ(GetPropertyValue(PropertiesOf(*tree), "Max. angle", -1), 5);
  EXPECT_EQ(GetPropertyValue(PropertiesOf(*tree), "Tweening speed", -1), 3);
  // 10 degrees becomes 0.1745 radians; a negative angle is raised to 0 and 100000 is lowered to
  // pi/2, and the property reports the kept value in degrees.
  for (auto [degrees, radians, reported] : {std::tuple{10, 0.17453292f, 10}, {-5, 0.0f, 0}, {100000, kPi / 2, 90}}) {
    Change(*tree, "Max. angle", degrees);
    EXPECT_FLOAT_EQ(tree->MaxAngle, radians) << degrees;
    EXPECT_EQ(GetPropertyValue(PropertiesOf(*tree), "Max. angle", -1), reported);
  }
}

// The angle the sway matrix turns the tree's X axis by.
float SwayAngle(const TItem& tree) {
  const TMatrix4& m = tree.WorldMatrix2;
  // atan2 of the matrix's first row gives the turn of the X axis.
  return std::atan2(m.M[0][1], m.M[0][0]);
}

TEST_F(SceneryItems, ATreeSwaysWithinItsMaxAngleFromAPhaseChosenOnce) {
  auto tree = NewItem<TTree>("Tree", &World);
  Change(*tree, "Tweening speed", 200);  // 20 degrees a step, a fast sway
  tree->SetPosition({100, 0, 50});
  // The phase is drawn within [-1, 1] on the first SetPosition and kept when the tree moves again.
  const float phase = tree->SwayPhase;
  EXPECT_GE(phase, -1);
  EXPECT_LE(phase, 1);
  tree->SetPosition({120, 0, 50});
  EXPECT_EQ(tree->SwayPhase, phase);

  float widest = 0;
  for (int32_t tick = 0; tick < 200; ++tick) {
    tree->Process();
    widest = std::max(widest, std::abs(SwayAngle(*tree)));
    // The translation row keeps the tree's X of 120, so the sway turns about its foot.
    ASSERT_FLOAT_EQ(tree->WorldMatrix2.M[3][0], 120) << "the sway turns about the tree's foot";
  }
  EXPECT_LE(widest, tree->MaxAngle + 1e-5f);
  // Over 200 ticks the sway must reach at least 90 % of the max angle and never go past it.
  EXPECT_GT(widest, tree->MaxAngle * 0.9f);
}

TEST_F(SceneryItems, TreesSettleOnTheGroundAndSinkOverOpenWater) {
  THCNMap map(16, 8, 256);
  // Columns below 8 are at height 0 and the rest at 10, with the floor at 1, so the low half lies
  // under the sea.
  FillMap(map, [](int32_t x, int32_t) { return x < 8 ? 0u : 10u; });
  map.FloorHeight = 1;
  auto island = NewItem<TIslandLandcape>("Island", &World);
  island->SetMap(&map);
  World.Ground = island.get();
  World.Gravity = {0, -0.5f, 0};

  auto onLand = NewItem<TTree>("Land", &World);
  // A tree dropped from 2000 over land comes to rest on the ground height in one Process.
  onLand->SetPosition({WorldX(map, 12 * 256), 2000, 0});
  onLand->Process();
  EXPECT_FLOAT_EQ(onLand->Position.Y, float(map.GetHeight(onLand->Position.X, 0)));
  EXPECT_GT(onLand->Position.Y, 0);

  auto overSea = NewItem<TTree>("Sea", &World);
  // Over open water two Process calls leave the tree at -10.
  overSea->SetPosition({WorldX(map, 3 * 256), 0, 0});
  overSea->Process();
  overSea->Process();
  EXPECT_FLOAT_EQ(overSea->Position.Y, -10);
  // The island is freed when the test body ends, before the fixture's World, so the world must not
  // keep pointing at it.
  World.Ground = nullptr;
}

TEST_F(SceneryItems, TreesOfOneKindShareAMeshUntilOneOfThemBurns) {
  // A template tree's properties, so that A and B get identical settings.
  TProperties kind = PropertiesOf(*NewItem<TColoredTree>("Kind", &World));
  Set(kind, "Burning time", 100);
  Set(kind, "Stem color", int32_t(0xFF204060));
  Set(kind, "Crown color", int32_t(0xFF20A020));
  Set(kind, "End color", int32_t(0xFF000000));
  auto a = NewItem<TColoredTree>("A", &World);
  auto b = NewItem<TColoredTree>("B", &World);
  a->SetProperties(kind);
  b->SetProperties(kind);
  // Equal settings give one shared mesh, and it is coloured before sharing, not left at defaults.
  ASSERT_EQ(a->MainMesh, b->MainMesh);
  EXPECT_EQ(MainMeshOf<TColoredTreeMesh>(*a)->CrownColour, 0xFF20A020u) << "coloured before it was shared";

  // Igniting gives the burning tree its own mesh, a burn counter near its burning time of 100 and
  // half the sway angle.
  a->Ignite();
  ASSERT_TRUE(a->Burning);
  EXPECT_NE(a->MainMesh, b->MainMesh);
  EXPECT_NEAR(a->BurnCounter, 100, 10);
  EXPECT_FLOAT_EQ(a->MaxAngle, b->MaxAngle / 2);
  // Halfway through its burning time the burning tree is halfway to its end colour.
  a->BurnCounter = 50;
  a->Process();
  auto* burning = MainMeshOf<TColoredTreeMesh>(*a);
  EXPECT_EQ(burning->CrownColour, BlendColor(0xFF20A020, 0xFF000000, 0.5f));
  EXPECT_EQ(burning->StemColour, BlendColor(0xFF204060, 0xFF000000, 0.5f));
  EXPECT_EQ(a->BurnCounter, 49);
  EXPECT_EQ(MainMeshOf<TColoredTreeMesh>(*b)->CrownColour, 0xFF20A020u);

  // It burns once.
  for (int32_t tick = 0; tick < 60 && a->Burning; ++tick) a->Process();
  EXPECT_FALSE(a->Burning);
  EXPECT_TRUE(a->Burnt);
  EXPECT_EQ(burning->CrownColour, 0xFF000000u);
  a->Ignite();
  EXPECT_FALSE(a->Burning);
}

TEST_F(SceneryItems, ABurningTreeLightsItsFireAndPutsItOutAtTheEnd) {
  auto tree = NewItem<TColoredTree>("Tree", &World);
  Change(*tree, "Burning time", 20);
  auto fire = NewItem<TPSFire>("Fire", &World);
  // The fire starts with all flags off, so any flags seen after Ignite come from the tree.
  fire->Flags = 0;
  auto* lit = static_cast<TPSFire*>(tree->AddChild(std::move(fire)));
  tree->AddChild(NewItem<TItem>("Not a fire", &World))->Flags = 0;
  tree->Ignite();
  // Igniting makes the fire child visible and processed and leaves the other child's flags at 0.
  EXPECT_EQ(lit->Flags & (item_flag::Visible | item_flag::Processed), item_flag::Visible | item_flag::Processed);
  EXPECT_FALSE(lit->EmissionStopped);
  EXPECT_EQ(tree->Child(1)->Flags, 0);
  // Extinguishing stops the fire's emission and leaves the tree burnt.
  tree->Extinguish();
  EXPECT_TRUE(lit->EmissionStopped);
  EXPECT_TRUE(tree->Burnt);
}

TEST_F(SceneryItems, ATreeWithoutBurningTimeCannotBurn) {
  auto tree = NewItem<TColoredTree>("Tree", &World);
  TTesselator* mesh = tree->MainMesh;
  // Without a burning time Ignite does nothing, and the shared mesh stays in place.
  tree->Ignite();
  EXPECT_FALSE(tree->Burning);
  EXPECT_EQ(tree->MainMesh, mesh);
}

TEST_F(SceneryItems, DomesAreShapedBeforeTheyAreShared) {
  auto a = NewItem<TDome>("A", &World);
  auto b = NewItem<TDome>("B", &World);
  // Reshaping one dome gives it a mesh of its own; the other keeps its empty one until it is given
  // the same shape, and then the two share again.
  Change(*a, "Sectors", 8);
  Change(*a, "Segments", 4);
  EXPECT_NE(a->MainMesh, b->MainMesh);
  EXPECT_EQ(b->MainMesh->VertexCount, 0) << "the other dome keeps its own shape";
  Change(*b, "Sectors", 8);
  Change(*b, "Segments", 4);
  EXPECT_EQ(a->MainMesh, b->MainMesh);
  EXPECT_EQ(a->MainMesh->VertexCount, 45);
}

TEST_F(SceneryItems, MovingPlanesKeepTheirOwnMeshAndWrapTheirOffsets) {
  auto a = NewItem<TPlane>("A", &World);
  auto b = NewItem<TPlane>("B", &World);
  EXPECT_EQ(a->MainMesh, b->MainMesh) << "still planes share";
  // Scrolling planes each take a mesh of their own, since their offsets change every tick.
  for (TPlane* plane : {a.get(), b.get()}) {
    TProperties list = PropertiesOf(*plane);
    SetSingle(list, "Texture U shift speed", 0.3f);
    SetSingle(list, "Texture V shift speed", -0.3f);
    plane->SetProperties(list);
  }
  ASSERT_NE(a->MainMesh, b->MainMesh);
  auto* mesh = MainMeshOf<TPlaneTesselator>(*a);
  for (int32_t tick = 0; tick < 7; ++tick) a->Process();
  // 0.5 + 7 x 0.3 = 2.6 and 0.5 - 2.1 = -1.6, each brought back into [0, 1).
  EXPECT_NEAR(mesh->Scroll.UOffset, 0.6f, 1e-5f);
  EXPECT_NEAR(mesh->Scroll.VOffset, 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(MainMeshOf<TPlaneTesselator>(*b)->Scroll.UOffset, 0.5f);

  // Recolouring one of two still planes leaves the other alone.
  auto c = NewItem<TPlane>("C", &World);
  auto d = NewItem<TPlane>("D", &World);
  // Recolouring one still plane leaves the other at the default 0x80808080.
  c->SetColor(0xFF0000FF);
  EXPECT_EQ(c->GetColor(), 0xFF0000FFu);
  EXPECT_EQ(d->GetColor(), 0x80808080u);
}

TEST_F(SceneryItems, TheSeaIsDrawnAfterTheIslandAndBeforeWhatStandsOnIt) {
  auto sea = NewItem<TPlane>("Water", &World);
  auto island = NewItem<TIslandLandcape>("Island", &World);
  auto tank = NewItem<TItem>("Tank", &World);
  // Order sets the drawing sequence: the sea between the island and an ordinary item.
  EXPECT_GT(sea->Order, island->Order);
  EXPECT_LT(sea->Order, tank->Order);
}

TEST_F(SceneryItems, GridsDriftBothWaysAndFollowTheWind) {
  auto grid = NewItem<TGrid>("Soft clouds", &World);
  // Grids draw at order -200.
  EXPECT_EQ(grid->Order, -200);
  grid->SetTextureSpeed(-0.5f, 0.25f);
  auto* mesh = MainMeshOf<TGridTesselator>(*grid);
  for (int32_t tick = 0; tick < 6; ++tick) grid->Process();
  EXPECT_NEAR(mesh->Scroll.UOffset, 2 - 2.5f + 2, 1e-5f);  // -2.5 brought into [0, 2)
  EXPECT_NEAR(mesh->Scroll.VOffset, 1.25f, 1e-5f);
  // A negative speed is kept as given, not made positive.
  EXPECT_FLOAT_EQ(GetPropertySingle(PropertiesOf(*grid), "Texture U shift speed", 0), -0.5f);
  // The grid accepts a height of 30000 as set.
  grid->SetPosition({0, 30000, 0});
  EXPECT_FLOAT_EQ(grid->GetPosition().Y, 30000);
}

// A cloud layer under the camera would lie on the scene like a floor: it is
// queued for drawing only while it is over the camera.
TEST(CloudLayers, AreDrawnOnlyOverTheCamera) {
  struct TCase {
    float LayerY;
    bool FixedY;
    float CameraY;
    bool Drawn;
  };
  const TCase cases[] = {
      {14000, true, 5000, true},     // looking up at the layer
      {14000, true, 13999, true},    // just under it
      {14000, true, 14000, false},   // level with it
      {14000, true, 20000, false},   // above it: the layer would be a floor
      {14000, false, 90000, true},   // a layer that keeps its height over the camera
      {-500, false, 90000, false},   // and one that keeps its depth under it
  };
  // Draw requests are recorded, so the test can see whether the layer was queued.
  TRecordingRenderer renderer;
  TWorld world{nullptr, EngineItemClasses()};
  world.Renderer = &renderer;
  for (const TCase& c : cases) {
    auto grid = NewItem<TGrid>("Hard clouds lay", &world);
    grid->FixedY = c.FixedY;
    grid->SetPosition({0, c.LayerY, 0});
    // The grid needs a manager before Render can queue it.
    world.AssignManager(grid.get());
    renderer.View.Camera.Y = c.CameraY;
    grid->Render();
    // A DrawListIndex of 0 or more means the layer was queued.
    EXPECT_EQ(grid->DrawListIndex >= 0, c.Drawn) << "layer " << c.LayerY << " camera " << c.CameraY;
    // Clearing the draw list keeps one case's entry from showing in the next.
    grid->Manager->ResetDrawList();
  }
}

TEST_F(SceneryItems, AFaderFadesInStepByStepAndOutUntilHidden) {
  auto fader = NewItem<TFader>("Fader", &World);
  TProperties list = PropertiesOf(*fader);
  SetSingle(list, "Fadein speed", 0.3f);
  SetSingle(list, "Fadeout speed", 0.5f);
  fader->SetProperties(list);
  // A colour just set shows at full level without fading in.
  EXPECT_FLOAT_EQ(fader->FadeLevel, 1) << "a colour just set shows at once";

  fader->Hide();
  // Fading out at 0.5 a step goes 1, 0.5, 0, and the item becomes invisible only on reaching 0.
  fader->Process();
  EXPECT_FLOAT_EQ(fader->FadeLevel, 0.5f);
  EXPECT_TRUE(fader->Flags & item_flag::Visible);
  fader->Process();
  EXPECT_FLOAT_EQ(fader->FadeLevel, 0);
  EXPECT_FALSE(fader->Flags & item_flag::Visible);

  fader->Show();
  // Fading in at 0.3 a step goes 0.3, 0.6, 0.9, then stops at 1 and turns idle.
  for (float level : {0.3f, 0.6f, 0.9f, 1.0f}) {
    fader->Process();
    EXPECT_NEAR(fader->FadeLevel, level, 1e-6f);
  }
  EXPECT_EQ(fader->FadeState, fade_state::Idle);

  // Hidden while fading in: the level stays and the fade turns round.
  fader->FadeLevel = 0.4f;
  fader->FadeState = fade_state::FadingIn;
  fader->Hide();
  EXPECT_FLOAT_EQ(fader->FadeLevel, 0.4f);
  EXPECT_EQ(fader->FadeState, fade_state::FadingOut);
}

TEST_F(SceneryItems, FadesWithoutSpeedEndAtOnceAndFlashesFadeOutByThemselves) {
  auto fader = NewItem<TFader>("Fader", &World);
  fader->FadeLevel = 0;
  // A fade speed of 0 or less takes the fade to its end in one Process, both ways.
  fader->Show();
  fader->Process();
  EXPECT_FLOAT_EQ(fader->FadeLevel, 1);
  fader->FadeOutSpeed = -1;
  fader->Hide();
  fader->Process();
  EXPECT_FLOAT_EQ(fader->FadeLevel, 0);
  EXPECT_FALSE(fader->Flags & item_flag::Visible);

  // A flash fading in at 0.6 reaches 1 on its second Process and turns to fading out without a
  // Hide.
  fader->Flash = true;
  fader->FadeInSpeed = 0.6f;
  fader->FadeOutSpeed = 0.6f;
  fader->Show();
  fader->Process();
  fader->Process();
  EXPECT_EQ(fader->FadeState, fade_state::FadingOut);
}

TEST_F(SceneryItems, ABackgroundShowsItsFadeInTheAlphaOfItsColour) {
  auto background = NewItem<TBackground>("Picture", &World);
  // A background draws at order -2000, behind the other items here.
  EXPECT_EQ(background->Order, -2000);
  Change(*background, "Color", int32_t(0xC0102030));
  background->FadeInSpeed = 0.5f;
  background->FadeLevel = 0;
  background->Show();
  background->Process();
  // A fade level of 0.5 halves the alpha 0xC0 = 192 to 96 = 0x60 and leaves the colour bytes as
  // they are.
  EXPECT_EQ(MainMeshOf<TBackgroundTesselator>(*background)->Geometry().Color, 0x60102030u);
}

}  // namespace
