// Items: construction defaults, the transform down the tree, bounds, child
// look-ups, properties by name and type, and cloning.
#include <gtest/gtest.h>

#include "engine/resources/resource_manager.h"
#include "world/world_fixture.h"

namespace {

// Each test gets a world that knows the test item classes, with the fixture's recording renderer
// attached. Renderer is declared before World, so it is built first and destroyed last.
class ItemTest : public ::testing::Test {
 protected:
  // The world starts without a renderer and is given this one's address only after it is built.
  // Items made afterwards look up their default pass material through it.
  ItemTest() : World(nullptr, kTestItemClasses) { World.Renderer = &Renderer; }

  TRecordingRenderer Renderer;
  TWorld World;
};

// Compares each axis within 1e-4, because world positions come out of matrix products and
// rotations that carry rounding error.
void ExpectNear(const TVector3& actual, const TVector3& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-4f);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-4f);
}

TEST_F(ItemTest, NewItemHasTheDefaultsAndOneDefaultPass) {
  // The name is cut to its first 31 characters: "A name longer than thirty-one c" is exactly 31.
  auto item = NewItem<TGadget>("A name longer than thirty-one characters", &World);
  EXPECT_EQ(item->Name, "A name longer than thirty-one c");
  EXPECT_EQ(item->Flags, 3);
  EXPECT_EQ(item->CullMode, 2);
  EXPECT_EQ(item->Index, -1);
  EXPECT_EQ(item->ClassIndex, World.ItemClassIndex("TGadget"));
  // memcmp asks for a bit-for-bit identity matrix, not just a near one.
  EXPECT_EQ(std::memcmp(&item->WorldMatrix, &MatrixIdentity, sizeof(TMatrix4)), 0);
  // With a renderer present, construction adds exactly one pass, and its material is the
  // renderer's "Default".
  ASSERT_EQ(item->RenderPasses.size(), 1u);
  const TRenderPass& pass = item->RenderPasses[0];
  EXPECT_EQ(pass.SrcBlend, 2);
  EXPECT_EQ(pass.DestBlend, 1);
  EXPECT_EQ(pass.DepthFunc, 3);
  EXPECT_EQ(pass.AlphaFunc, 7);
  EXPECT_TRUE(pass.Fog && pass.DepthWrite);
  EXPECT_EQ(pass.Material, Renderer.FindMaterial("Default"));

  // Without a renderer an item has no pass.
  TWorld bare(nullptr);
  EXPECT_TRUE(NewItem<TItem>("x", &bare)->RenderPasses.empty());
}

// Worked through: the child sits at (1,0,0) and the grandchild at (0,2,0) under it. Moving the
// parent to (10,20,30) must put them at (11,20,30) and (11,22,30). The collision body has to
// follow the grandchild's new world position too.
TEST_F(ItemTest, SetPositionOnAParentMovesEveryDescendant) {
  TItem* parent = World.AddItem(NewItem<TItem>("parent", &World));
  TItem* child = parent->AddChild(NewItem<TItem>("child", &World));
  TItem* grandchild = child->AddChild(NewItem<TItem>("grandchild", &World));
  child->SetPosition({1, 0, 0});
  grandchild->SetPosition({0, 2, 0});
  grandchild->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {1, 1, 1}));

  // The children were positioned before this call, so only this SetPosition can push the new
  // transform down the tree.
  parent->SetPosition({10, 20, 30});
  ExpectNear(child->GetWorldPosition(), {11, 20, 30});
  ExpectNear(grandchild->GetWorldPosition(), {11, 22, 30});
  ExpectNear(grandchild->CollisionBody.Position, {11, 22, 30});

  // A turn of the parent turns the children's offsets with it.
  parent->SetOrientation(GetQuaternion({0, 1, 0}, 3.14159265f / 2));
  const TVector3 turned = VectorSub(child->GetWorldPosition(), parent->GetWorldPosition());
  EXPECT_NEAR(VectorSqrLength(turned), 1, 1e-4f);
  EXPECT_NEAR(turned.X, 0, 1e-4f);
}

// Scale lives only in the world matrix; Up and Forward stay unit length while the matrix diagonal
// reads 2.
TEST_F(ItemTest, ScaleLeavesTheAxesUnitLength) {
  auto item = NewItem<TItem>("scaled", &World);
  item->SetScale({2, 2, 2});
  EXPECT_NEAR(VectorSqrLength(item->Up), 1, 1e-5f);
  EXPECT_NEAR(VectorSqrLength(item->Forward), 1, 1e-5f);
  EXPECT_FLOAT_EQ(item->WorldMatrix[0][0], 2);
}

// An item with no volumes has zero bounds. Worked through: the box at (0,1,0) with half sizes
// (1,1,2) spans (-1,0,-2) to (1,2,2). The child's unit sphere, moved by Position (5,0,0), spans
// (4,-1,-1) to (6,1,1). Their union gives (-1,-1,-2) to (6,2,2).
TEST_F(ItemTest, BoundsTakeInTheVolumesAndTheChildrenMovedByTheirPositions) {
  auto item = NewItem<TItem>("box", &World);
  item->ComputeBounds();
  ExpectNear(item->BoundsMin, {0, 0, 0});
  ExpectNear(item->BoundsMax, {0, 0, 0});

  item->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 1, 0}, {1, 1, 2}));
  // With a single box volume, the body's half size is that box's extents.
  ExpectNear(item->CollisionBody.HalfSize, {1, 1, 2});
  TItem* child = item->AddChild(NewItem<TItem>("c", &World));
  child->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {1, 1, 1}));
  child->Position = {5, 0, 0};
  item->ComputeBounds();
  ExpectNear(item->BoundsMin, {-1, -1, -2});
  ExpectNear(item->BoundsMax, {6, 2, 2});

  // Deleting the only volume leaves an empty list: a count of zero and both ends null.
  item->DeleteCollisionVolume(0);
  EXPECT_EQ(item->CollisionBody.VolumeCount, 0);
  EXPECT_EQ(item->CollisionBody.First, nullptr);
  EXPECT_EQ(item->CollisionBody.Last, nullptr);
}

// Without recursion, only direct children are compared, so "TARGET" (b) matches. With recursion,
// deep under a is found before b, which shows the search goes depth-first in child order.
// FindChildren collects in that same order and returns the count, 2.
TEST_F(ItemTest, FindChildIgnoresCaseAndSearchesGrandchildrenWhenAsked) {
  auto root = NewItem<TItem>("root", &World);
  TItem* a = root->AddChild(NewItem<TItem>("a", &World));
  TItem* deep = a->AddChild(NewItem<TItem>("Target", &World));
  TItem* b = root->AddChild(NewItem<TItem>("TARGET", &World));

  EXPECT_EQ(root->FindChild("target", false), b);
  EXPECT_EQ(root->FindChild("target", true), deep);
  EXPECT_EQ(root->FindChild("missing", true), nullptr);
  TItems found;
  EXPECT_EQ(root->FindChildren("tArGeT", found), 2);
  EXPECT_EQ(found, (TItems{deep, b}));
}

// RemoveChild hands back ownership of the very object, and the later sibling renumbers from 1 to
// 0. A second removal of an item that is no longer a child returns null.
TEST_F(ItemTest, RemoveChildRenumbersAndHandsTheChildBack) {
  auto root = NewItem<TItem>("root", &World);
  TItem* first = root->AddChild(NewItem<TItem>("first", &World));
  TItem* second = root->AddChild(NewItem<TItem>("second", &World));
  std::unique_ptr<TItem> taken = root->RemoveChild(first);
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(second->Index, 0);
  EXPECT_EQ(root->RemoveChild(first), nullptr);

  TItem* third = root->AddChild(NewItem<TItem>("third", &World));
  // A negative index is clamped to 0, and SetIndex returns the index it used. third moves to the
  // front and pushes second to 1.
  EXPECT_EQ(third->SetIndex(-5), 0);
  EXPECT_EQ(root->Child(0), third);
  EXPECT_EQ(second->Index, 1);
}

// A TGadget lists the item's properties first and its own after them, 13 records in all. "Sorting
// (N, XZA, XZD, A, D, ZA," is also cut to 31 characters. The Notes type carries the text length 10
// of "many words" in the bits from 8 up.
TEST_F(ItemTest, PropertiesRoundTripByNameAndType) {
  auto source = NewItem<TGadget>("source", &World);
  source->Radius = 2.5f;
  source->Label = "Left";
  source->Colour = 0xFF102030;
  source->Armed = true;
  source->Count = 7;
  source->Notes = "many words";
  source->CullMode = 0;

  TProperties list;
  source->GetProperties(list);
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"Order", 2},       {"Cull mode", 2},   {"Sorting (N, XZA, XZD, A, D, ZA,", 2},
      {"Composite mode", 7}, {"Process script", ResourcePropertyType(World.Resources->Kinds().Script)},
      {"Radius", 3},      {"Label", 4},       {"Colour", 5},
      {"Armed", 7},       {"Geometry", 8},    {"Count", 1},
      {"", 9},            {"Notes", 10 | 10 << 8}};
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Name, expected[i].first) << i;
    EXPECT_EQ(list[i].Type, expected[i].second) << i;
  }

  // Applied by name: another order of the records changes nothing.
  std::reverse(list.begin(), list.end());
  auto target = NewItem<TGadget>("target", &World);
  // SetProperties returns 0 when every record was applied. A ProcessScript of -1 carries over as
  // no script.
  EXPECT_EQ(target->SetProperties(list), 0);
  EXPECT_FLOAT_EQ(target->Radius, 2.5f);
  EXPECT_EQ(target->Label, "Left");
  EXPECT_EQ(target->Colour, 0xFF102030u);
  EXPECT_TRUE(target->Armed);
  EXPECT_EQ(target->Count, 7);
  EXPECT_EQ(target->Notes, "many words");
  EXPECT_EQ(target->CullMode, 0);
  EXPECT_EQ(target->ProcessScript, -1);
}

// AddProperty stores a boolean 5 as 1 and cuts a 40-character name to 31. FindProperty returns a
// pointer into the list itself.
TEST_F(ItemTest, PropertyHelpersKeepTheStoredForms) {
  TProperties list;
  AddProperty(list, "Flag", ptBoolean, 5);
  AddProperty(list, std::string(40, 'n'), ptInteger, 1);
  EXPECT_EQ(list[0].Value, 1);
  EXPECT_EQ(list[1].Name.size(), 31u);
  EXPECT_EQ(GetPropertyValue(list, "flag", -9), -9);  // names compare exactly
  EXPECT_EQ(FindProperty(list, "Flag"), &list[0]);
}

// Cloning copies the whole tree: class, properties, flags, volumes, passes and transforms, each
// child with its parent pointing at the copy. Meshes are referenced, not duplicated.
TEST_F(ItemTest, CloneCopiesTheWholeSubtreeWithItsProperties) {
  auto source = NewItem<TGadget>("tank", &World);
  source->Radius = 4;
  source->Order = 5;
  source->UserValue = 42;
  source->Flags = 0x13;
  source->SetScale({2, 2, 2});
  source->SetPosition({1, 2, 3});
  source->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 1, 0}, {3, 3, 3}));
  source->AddCollisionVolume(NewCollisionVolume(ckBox, {1, 0, 0}, {1, 1, 1}));
  source->AddMesh(World.AddMeshToWorld(std::make_unique<TBoxMesh>()));
  // The constructor's default pass is index 0, so this pass is index 1 with an AlphaRef of 9.
  source->AddRenderPass(5, 6, 3, 4, 9, false, false);
  TItem* turret = source->AddChild(NewItem<TGadget>("turret", &World));
  static_cast<TGadget*>(turret)->Label = "T";
  TItem* barrel = turret->AddChild(NewItem<TGadget>("barrel", &World));
  static_cast<TGadget*>(barrel)->Radius = 0.5f;
  barrel->SetPosition({0, 0, 4});
  source->SetPosition(source->Position);  // attaching does not move the children's matrices

  std::unique_ptr<TItem> copy = source->Clone();
  auto* gadget = dynamic_cast<TGadget*>(copy.get());
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->Name, "tank");
  EXPECT_FLOAT_EQ(gadget->Radius, 4);
  EXPECT_EQ(gadget->Order, 5);
  EXPECT_EQ(gadget->UserValue, 42);
  EXPECT_EQ(gadget->Flags, 0x13);
  EXPECT_EQ(gadget->MainMesh, source->MainMesh);  // shared, not copied
  // The copy shares the source's mesh object, and the reference count reads 2 once the clone
  // exists.
  EXPECT_EQ(source->MainMesh->RefCount, 2);
  EXPECT_EQ(gadget->CollisionBody.VolumeCount, 2);
  EXPECT_EQ(gadget->CollisionBody.Last->Kind, ckBox);
  ASSERT_EQ(gadget->RenderPasses.size(), 2u);
  EXPECT_EQ(gadget->RenderPasses[1].AlphaRef, 9);
  EXPECT_EQ(gadget->RenderPasses[1].Material, Renderer.FindMaterial("Default"));
  ExpectNear(gadget->GetWorldPosition(), {1, 2, 3});

  TItem* copiedTurret = gadget->FindChild("turret", false);
  ASSERT_NE(copiedTurret, nullptr);
  // The child is a new object whose Parent is the copied root, not the original.
  EXPECT_NE(copiedTurret, turret);
  EXPECT_EQ(copiedTurret->Parent, gadget);
  EXPECT_EQ(static_cast<TGadget*>(copiedTurret)->Label, "T");
  auto* copiedBarrel = dynamic_cast<TGadget*>(copiedTurret->FindChild("barrel", false));
  ASSERT_NE(copiedBarrel, nullptr);
  EXPECT_FLOAT_EQ(copiedBarrel->Radius, 0.5f);
  ExpectNear(copiedBarrel->GetWorldPosition(), barrel->GetWorldPosition());
}

}  // namespace
