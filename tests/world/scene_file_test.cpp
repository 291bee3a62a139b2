// Scene files: the scene header with its exchanged fog pair, old and new
// item records, property blocks, what the writer leaves out, material lists,
// and damaged files of every kind answered with a status code.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <functional>

#include "basics/file_stream.h"
#include "basics/memory_stream.h"
#include "basics/temp_folder.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/debug_manager.h"
#include "engine/world/material_list.h"
#include "engine/world/scene_file.h"
#include "world/scene_bytes.h"
#include "world/world_fixture.h"

namespace {

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() : World(nullptr, kTestItemClasses) {
    World.Renderer = &Renderer;
    World.Initialize();
  }

  // Runs a save into memory, expects status 0, and returns the bytes written.
  std::vector<uint8_t> Saved(const std::function<int32_t(TDStream&)>& save) {
    TMemoryDStream stream;
    EXPECT_EQ(save(stream), 0);
    return stream.Bytes();
  }
  int32_t LoadScene(const std::vector<uint8_t>& bytes) {
    TMemoryDStream stream(bytes);
    return World.LoadScene(stream);
  }
  // The Notes text and the box volume give the round-trip tests a text property and a volume to
  // check.
  TItem* AddGadget(std::string_view name) {
    auto item = NewItem<TGadget>(name, &World);
    item->Notes = "written notes";
    item->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 1, 0}, {1, 2, 3}));
    return World.AddItem(std::move(item));
  }
  // Counts children as well as roots: the good two-item scene counts 2.
  static int32_t CountItems(TWorld& world) {
    int32_t count = 0;
    world.ForEachItem([&count](TItem&) {
      ++count;
      return false;
    });
    return count;
  }

  TRecordingRenderer Renderer;
  TWorld World;
};

TLight PointLight(float x) {
  TLight light{};
  MakeLight(lkPoint, {x, 0, 0}, light, 1, 1, 1, 100);
  return light;
}

// Loading replaces the world: the old item, light and manager go, and only the debug manager
// stays. The header's values land in world and renderer: a tick of 30, gravity -0.5, shade 2,
// specular 1, the clear colour and a far plane of 131072. The ambient stored as 0x00604020 comes
// back as 0x00204060.
TEST_F(SceneFileTest, AnEmptyVsd3SceneLeavesOnlyTheDebugManager) {
  TItem* old = AddGadget("old");
  old->AddMesh(World.AddMeshToWorld(std::make_unique<TBoxMesh>()));
  World.AssignManager(old);
  World.AddLight(PointLight(1));
  // One manager for the gadget's mesh, plus the debug manager.
  ASSERT_EQ(World.ManagerCount(), 2);

  TSceneBytes file;
  file.SceneHeader("VSD3", 100, 900);
  file.Int32(0);  // lights
  file.Int32(0);  // items
  ASSERT_EQ(LoadScene(file.Data), 0);
  EXPECT_EQ(World.RootCount(), 0);
  EXPECT_TRUE(World.Lights.empty());
  ASSERT_EQ(World.ManagerCount(), 1);
  EXPECT_EQ(World.ManagerAt(0), World.DebugManager);
  EXPECT_EQ(World.TickLength, 30);
  EXPECT_FLOAT_EQ(World.Gravity.Y, -0.5f);
  EXPECT_EQ(Renderer.ShadeMode, 2);
  EXPECT_EQ(Renderer.SpecularMode, 1);
  EXPECT_EQ(Renderer.ClearColor, 0xFF000010u);
  EXPECT_FLOAT_EQ(Renderer.View.Far, 131072);
  EXPECT_EQ(World.Ambient, 0x00204060u);  // engine order: red lowest
}

// The stored pair (100, 900) is read as end 100 and start 900. Saving writes it back in that same
// order, so the reloaded scene saves to the very bytes it came from.
TEST_F(SceneFileTest, TheFogPairIsReadExchangedAndWrittenSoThatAReloadKeepsIt) {
  TSceneBytes file;
  file.SceneHeader("VSD3", 100, 900);
  file.Int32(1);
  const TLightRecord light = LightToBytes(PointLight(5));
  file.Raw(light.data(), light.size());
  file.Int32(0);
  ASSERT_EQ(LoadScene(file.Data), 0);
  EXPECT_FLOAT_EQ(Renderer.FogEnd, 100);  // the first stored value
  EXPECT_FLOAT_EQ(Renderer.FogStart, 900);
  ASSERT_EQ(World.Lights.size(), 1u);

  // The whole file comes back byte for byte, so loading and saving changes no fog.
  EXPECT_EQ(Saved([&](TDStream& s) { return World.SaveScene(s); }), file.Data);
}

// VSD2 lights are 44-byte records that are read past and not used, so the world keeps its own
// light at x = 7. The item record is made in a separate world, so the survivor can only come from
// the file.
TEST_F(SceneFileTest, Vsd2SkipsItsShortLightsAndKeepsTheWorldsLights) {
  World.AddLight(PointLight(7));
  TWorld source(nullptr, kTestItemClasses);
  source.Renderer = &Renderer;
  auto gadget = NewItem<TGadget>("survivor", &source);

  TSceneBytes file;
  file.SceneHeader("VSD2", 1, 2);
  file.Int32(2);
  file.Zeros(2 * 44);
  file.Int32(1);
  TMemoryDStream record;
  ASSERT_EQ(gadget->SaveToStream(record), 0);
  file.Raw(record.Bytes().data(), record.Bytes().size());

  ASSERT_EQ(LoadScene(file.Data), 0);
  ASSERT_EQ(World.Lights.size(), 1u);
  EXPECT_FLOAT_EQ(World.Lights[0].Position.X, 7);
  ASSERT_EQ(World.RootCount(), 1);
  EXPECT_EQ(World.RootItem(0)->Name, "survivor");
}

// AD05 has no flags field, so the constructed 3 stays; AD06 stores 1. Old records carry angles,
// not a quaternion: the orientation is left as identity and the angles are kept aside. Bounds come
// from the stored sphere at y = 1 with radius 2, giving a top of 3 and a bottom of -1. The
// footprint's first point takes that -1 rather than the stored zeros.
TEST_F(SceneFileTest, OldItemRecordsKeepTheConstructedFlagsAndOrientation) {
  for (std::string_view tag : {"AD05", "AD06"}) {
    SCOPED_TRACE(tag);
    TSceneBytes record;
    record.ItemFlags = 1;
    record.ItemHead(tag, "TGadget", "veteran", 0);
    record.Int32(0);  // properties
    TMemoryDStream stream(record.Data);
    std::unique_ptr<TItem> item = World.ReadItem(stream);
    ASSERT_NE(item, nullptr);
    // The reader consumes the record exactly, no more and no less.
    EXPECT_EQ(stream.Position, int32_t(record.Data.size()));
    EXPECT_EQ(item->Flags, tag == "AD05" ? 3 : 1);
    EXPECT_EQ(item->Orientation.W, 1);
    EXPECT_FLOAT_EQ(item->LegacyAngles.Z, 0.3f);
    EXPECT_FLOAT_EQ(item->GetWorldPosition().Y, 20);
    EXPECT_FLOAT_EQ(item->BoundsMax.Y, 3);  // from the stored sphere
    EXPECT_FLOAT_EQ(item->Footprint[0].Y, -1);
  }
}

// An unknown class yields no item and rewinds the stream to the record's start, so the caller can
// deal with it there.
TEST_F(SceneFileTest, ReadItemLeavesAnUnknownClassUnreadAtItsStart) {
  TSceneBytes record;
  record.ItemHead("AD07", "TStranger", "x", 0);
  record.Int32(0);
  TMemoryDStream stream(record.Data);
  EXPECT_EQ(World.ReadItem(stream), nullptr);
  EXPECT_EQ(stream.Position, 0);
}

// Fifteen records: a name the gadget does not know is applied to the property at the same
// position, so record 0 sets Order to 9. A TGadget has 13 properties, at positions 0 to 12. Record
// 13's three text bytes are therefore still read, so the stream stays in step. Record 14 then sets
// Notes to "hello".
TEST_F(SceneFileTest, AnUnknownPropertyNameSetsThePropertyAtItsPosition) {
  TSceneBytes block;
  block.Int32(15);
  block.Name("Renamed order");  // position 0: "Order"
  block.UInt32(ptInteger);
  block.Int32(9);
  for (int32_t n = 1; n < 13; ++n) {  // the known ones, by name
    block.Name(n == 5 ? "Radius" : "Count");
    block.UInt32(n == 5 ? ptReal : ptCount);
    block.Int32(n == 5 ? std::bit_cast<int32_t>(1.5f) : 4);
  }
  block.Name("Beyond the list");  // no property at position 13: read and dropped
  block.UInt32(ptText | 3 << 8);
  block.Raw("abc", 3);
  block.Name("Notes");
  block.UInt32(ptText | 5 << 8);
  block.Raw("hello", 5);

  auto item = NewItem<TGadget>("target", &World);
  TMemoryDStream stream(block.Data);
  ASSERT_EQ(item->LoadPropertiesFromStream(stream, 7), 0);
  EXPECT_EQ(stream.Position, int32_t(block.Data.size()));
  EXPECT_EQ(item->Order, 9);
  EXPECT_FLOAT_EQ(item->Radius, 1.5f);
  EXPECT_EQ(item->Count, 4);
  EXPECT_EQ(item->Notes, "hello");
}

// The scratch root is skipped, so the count written first is 2 and the other two roots reload in
// order. The reload keeps the child's position, the second pass, the Notes text and the box
// volume.
TEST_F(SceneFileTest, RootItemsMarkedNotSavedAreLeftOut) {
  AddGadget("first");
  AddGadget("scratch")->Flags |= item_flag::NotSaved;
  TItem* last = AddGadget("last");
  last->AddChild(NewItem<TItem>("part", &World))->SetPosition({0, 4, 0});
  last->AddRenderPass(5, 6, 3, 7, 0, false, true);

  const std::vector<uint8_t> bytes = Saved([&](TDStream& s) { return World.SaveItems(s); });
  EXPECT_EQ(bytes[0], 2);
  TMemoryDStream stream(bytes);
  ASSERT_EQ(World.LoadItems(stream), 0);
  ASSERT_EQ(World.RootCount(), 2);
  EXPECT_EQ(World.RootItem(0)->Name, "first");
  TItem* reread = World.RootItem(1);
  EXPECT_EQ(reread->Name, "last");
  ASSERT_EQ(reread->ChildCount(), 1);
  EXPECT_FLOAT_EQ(reread->Child(0)->GetWorldPosition().Y, 4);
  ASSERT_EQ(reread->RenderPasses.size(), 2u);
  EXPECT_EQ(reread->RenderPasses[1].DestBlend, 6);
  EXPECT_FALSE(reread->RenderPasses[1].DepthWrite);
  EXPECT_EQ(reread->RenderPasses[1].Material, Renderer.FindMaterial("Default"));
  EXPECT_EQ(static_cast<TGadget*>(reread)->Notes, "written notes");
  EXPECT_EQ(reread->CollisionBody.VolumeCount, 1);
  EXPECT_FLOAT_EQ(reread->CollisionBody.First->Extents.Z, 3);
}

// A script property is written as the resource's name. Worked offset: 4 for the count, plus 3 × 40
// for records of 32 name bytes, 4 type bytes and 4 value bytes, plus 37 for Composite mode's
// one-byte value, plus 36 for this record's name and type, gives 197. The byte there is the name
// length: 0 for none and 5 for "Brain". The reread starts at 99 to show that -1 is read back, not
// left over.
TEST_F(SceneFileTest, AResourcePropertyIsStoredByNameAndNoneAsAnEmptyName) {
  auto script = std::make_shared<TScriptResource>(World.Resources.get(), 0, 0, World.Resources->Kinds().Script);
  script->SetLoadState(kResourceLoaded);
  const int32_t brain = World.Resources->AddResource("Brain", script);

  auto item = NewItem<TGadget>("thinker", &World);
  for (int32_t index : {-1, brain}) {
    SCOPED_TRACE(index);
    item->ProcessScript = index;
    const std::vector<uint8_t> block = Saved([&](TDStream& s) { return item->SavePropertiesToStream(s); });
    // After Order, Cull mode, Sorting (40 bytes each), Composite mode (37) and the name and type.
    const size_t value = 4 + 3 * 40 + 37 + 36;
    EXPECT_EQ(block[value], index < 0 ? 0 : 5);
    auto reread = NewItem<TGadget>("reread", &World);
    reread->ProcessScript = 99;
    TMemoryDStream stream(block);
    ASSERT_EQ(reread->LoadPropertiesFromStream(stream, 7), 0);
    EXPECT_EQ(reread->ProcessScript, index);
  }
}

TEST_F(SceneFileTest, MaterialListsReplaceTheRegistryInPlace) {
  auto stone = std::make_unique<TMaterial>("Stone", &Renderer);
  stone->Power = 12;
  TMaterialStage stage = kDefaultMaterialStage;
  stage.ColorOp = texture_op::Add;
  stone->SetStage(1, stage);
  Renderer.AddMaterial(std::move(stone));
  const std::vector<uint8_t> list = Saved([&](TDStream& s) { return World.SaveMaterials(s); });
  // Three materials: Default, Debug default and Stone.
  const int32_t count = Renderer.MaterialCount();  // Default, Debug default, Stone

  // A registry with more materials loses the surplus, and passes that named them lose them too.
  TRecordingRenderer other;
  TWorld world(nullptr, kTestItemClasses);
  world.Renderer = &other;
  for (const char* name : {"A", "B", "C", "D"}) other.AddMaterial(std::make_unique<TMaterial>(name, &other));
  TItem* item = world.AddItem(NewItem<TItem>("user", &world));
  item->SetPassMaterialName(0, "D");
  TMaterial* first = other.Materials[0].get();
  TMemoryDStream stream(list);
  ASSERT_EQ(world.LoadMaterials(stream), 0);
  ASSERT_EQ(other.MaterialCount(), count);
  EXPECT_EQ(other.Materials[0].get(), first);  // rewritten in place
  EXPECT_EQ(first->Name, "Default");
  const TMaterial* reread = other.FindMaterial("Stone");
  ASSERT_NE(reread, nullptr);
  EXPECT_FLOAT_EQ(reread->Power, 12);
  ASSERT_EQ(reread->StageCount(), 2);
  EXPECT_EQ(reread->Stages[1].ColorOp, texture_op::Add);
  EXPECT_EQ(item->RenderPasses[0].Material, nullptr);
}

TEST_F(SceneFileTest, SavedFilesReplaceTheOldOnesWhole) {
  TTempFolder folder;
  const std::string scene = folder.File("island.vsd"), list = folder.File("island.vml");
  AddGadget("keeper");
  ASSERT_EQ(SaveSceneFile(World, scene), 0);
  ASSERT_EQ(SaveMaterialsFile(World, list), 0);
  ASSERT_EQ(SaveItemFile(*World.RootItem(0), folder.File("keeper.item")), 0);

  // A save that fails leaves the old file as it was.
  const std::vector<uint8_t> before = ReadFileBytes(scene);
  // With no renderer, the scene save fails.
  World.Renderer = nullptr;
  EXPECT_EQ(SaveSceneFile(World, scene), kStatusWriteFailed);
  EXPECT_EQ(ReadFileBytes(scene), before);
  World.Renderer = &Renderer;

  ASSERT_EQ(LoadMaterialsFile(World, list), 0);
  ASSERT_EQ(LoadSceneFile(World, scene), 0);
  EXPECT_EQ(World.RootItem(0)->Name, "keeper");
  std::unique_ptr<TItem> copy = ReadItemFile(World, folder.File("keeper.item"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<TGadget*>(copy.get())->Notes, "written notes");
  // A missing scene file raises EInOutError instead of returning a status.
  EXPECT_THROW(LoadSceneFile(World, folder.File("absent.vsd")), EInOutError);
}

// ---- Damaged files ----

TEST_F(SceneFileTest, DamagedCountsAndLengthsLoseTheItemWithoutReadingOn) {
  // One root item with a child, its Notes text last in the property block.
  auto build = [](TSceneBytes& file, size_t& notesType) {
    // One root with one child: no lights, one item, then the parent's record, whose property block
    // holds only Notes.
    file.SceneHeader("VSD3", 1, 2);
    file.Int32(0);
    file.Int32(1);
    TSceneBytes::TItemOffsets offsets = file.ItemHead("AD07", "TGadget", "parent", 1);
    file.Int32(1);
    file.Name("Notes");
    // The offset of the Notes type word, whose length field from bit 8 up reads 2.
    notesType = file.UInt32(ptText | 2 << 8);
    file.Raw("ok", 2);
    file.ItemHead("AD07", "TItem", "child", 0);
    file.Int32(0);
    return offsets;
  };
  TSceneBytes good;
  size_t notesType = 0;
  const TSceneBytes::TItemOffsets at = build(good, notesType);
  ASSERT_EQ(LoadScene(good.Data), 0);
  ASSERT_EQ(CountItems(World), 2);
  EXPECT_EQ(static_cast<TGadget*>(World.RootItem(0))->Notes, "ok");

  const size_t childCount = at.ChildCount, passCount = at.PassCount, volumeCount = at.VolumeCount,
               propertyCount = at.PropertyCount;
  struct TCase {
    const char* Name;
    size_t At;
    int32_t Value;
  };
  // Each case writes a huge or negative count, or a text length of 0xFFFFFF, into the item record.
  // The load still returns 0, counts the one skipped item, keeps no root, and finishes within a
  // second.
  for (const TCase& c :
       {TCase{"child count", childCount, 0x7FFFFFFF}, TCase{"child count", childCount, -1},
        TCase{"pass count", passCount, 0x40000000}, TCase{"pass count", passCount, -5},
        TCase{"volume count", volumeCount, 0x7FFFFFFF}, TCase{"property count", propertyCount, 0x7FFFFFF0},
        TCase{"text length", notesType, int32_t(ptText | 0xFFFFFF << 8)}}) {
    SCOPED_TRACE(c.Name);
    TSceneBytes damaged = good;
    damaged.PutInt32(c.At, c.Value);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadScene(damaged.Data), 0);  // the item list goes on without the item
    EXPECT_EQ(World.RootCount(), 0);
    EXPECT_EQ(World.SkippedItems, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }

  // Counts of the scene itself fail the load.
  for (size_t field : {size_t(87), size_t(91)}) {  // the light count, then the item count
    TSceneBytes damaged = good;
    damaged.PutInt32(field, 0x20000000);
    EXPECT_EQ(LoadScene(damaged.Data), kStatusReadFailed) << field;
  }
  TSceneBytes badName = good;
  // Counting back from the child count past the footprint (48), orientation (16), position and
  // scale (12 each), flags (4) and the 32-byte name field lands on the name's length byte. A
  // length of 200 exceeds 31, and the item is dropped.
  badName.Data[childCount - 4 * 12 - 16 - 12 - 12 - 4 - 32] = 200;  // the item name's length byte
  EXPECT_EQ(LoadScene(badName.Data), 0);
  EXPECT_EQ(World.RootCount(), 0);

  // Every truncation is answered: a status, or fewer items.
  for (size_t size = 0; size < good.Data.size(); ++size) {
    const std::vector<uint8_t> cut(good.Data.begin(), good.Data.begin() + std::ptrdiff_t(size));
    const int32_t status = LoadScene(cut);
    EXPECT_TRUE(status == kStatusReadFailed || CountItems(World) < 2) << size;
  }
}

TEST_F(SceneFileTest, ItemsNestedBeyondAnyRealSceneAreRefused) {
  // A chain of 5000 items, each the only child of the one before.
  TSceneBytes file;
  // One root, then 5000 links, each saying it has one child, with that child's record following
  // its empty property block.
  file.Int32(1);
  for (int i = 0; i < 5000; ++i) {
    file.ItemHead("AD07", "TItem", "link", 1);
    file.Int32(0);
  }
  // Zero padding, so that running out of bytes is not what stops the chain.
  file.Data.resize(file.Data.size() + 4 * 5000);  // room the counts ask for
  TMemoryDStream stream(file.Data);
  EXPECT_EQ(World.LoadItems(stream), 0);
  int32_t depth = 0;
  for (TItem* item = World.RootCount() ? World.RootItem(0) : nullptr; item;
       item = item->ChildCount() ? item->Child(0) : nullptr)
    ++depth;
  EXPECT_GT(depth, 0);
  // The chain is kept, but no deeper than 256 items.
  EXPECT_LE(depth, 256);
}

TEST_F(SceneFileTest, DamagedMaterialListsGiveTheirCodes) {
  const std::vector<uint8_t> good = Saved([&](TDStream& s) { return World.SaveMaterials(s); });
  auto load = [&](std::vector<uint8_t> bytes) {
    TMemoryDStream stream(std::move(bytes));
    return World.LoadMaterials(stream);
  };
  std::vector<uint8_t> wrongTag = good, hugeCount = good, hugeStages = good, badName = good;
  // Changes the signature's fourth byte.
  wrongTag[3] = '1';
  // Setting bytes 4 and 7 makes the record count huge.
  hugeCount[4] = 0xFF;
  hugeCount[7] = 0x3F;
  // The first record's stage count, after the 8-byte list header and the 4 + 32 + 48 + 4 bytes
  // before it, is made huge.
  hugeStages[8 + 4 + 32 + 48 + 4] = 0xFF;  // the first record's stage count
  hugeStages[8 + 4 + 32 + 48 + 4 + 3] = 0x7F;
  // Byte 12 is the first record's name length; 40 is past the 31 a name field holds.
  badName[12] = 40;
  EXPECT_EQ(load(wrongTag), kStatusBadSignature);
  EXPECT_EQ(load(hugeCount), kStatusWriteFailed);
  EXPECT_EQ(load(hugeStages), kStatusWriteFailed);
  EXPECT_EQ(load(badName), kStatusWriteFailed);
  // Every truncation of the list gives a nonzero status, and the whole list loads with 0.
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_NE(load(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size))), 0) << size;
  EXPECT_EQ(load(good), 0);
}

}  // namespace
