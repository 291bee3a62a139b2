// The JSON form of scenes and items: faithful both ways (a scene built from
// its JSON saves to the same bytes), short forms for data sources, and
// problems reported with the place they stand.
#include <gtest/gtest.h>

#include "basics/memory_stream.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/scene_json.h"
#include "world/world_fixture.h"

namespace {

// Each test starts with a world built from the test item classes and wired to a recording
// renderer. A script resource named "Brain" and a material named "Glass" are registered, so JSON
// that names that script or material can be resolved against this world.
class SceneJsonTest : public ::testing::Test {
 protected:
  // The renderer is attached before Initialize is called; the round-trip test builds its copy
  // world in the same order.
  SceneJsonTest() : World(nullptr, kTestItemClasses) {
    World.Renderer = &Renderer;
    World.Initialize();
    Brain = AddScript(World, "Brain");
    Renderer.AddMaterial(std::make_unique<TMaterial>("Glass", &Renderer));
  }

  // Creates a script resource, marks it loaded and registers it under the given name. The returned
  // index is the value a ProcessScript property stores, while the JSON writes it as the resource's
  // name.
  static int32_t AddScript(TWorld& world, std::string_view name) {
    auto script = std::make_shared<TScriptResource>(world.Resources.get(), 0, 0, world.Resources->Kinds().Script);
    script->SetLoadState(kResourceLoaded);
    return world.Resources->AddResource(name, script);
  }

  // Saves the world into a memory stream, expecting a zero result, and returns the bytes so that
  // two worlds can be compared byte for byte.
  std::vector<uint8_t> SavedScene(TWorld& world) {
    TMemoryDStream stream;
    EXPECT_EQ(world.SaveScene(stream), 0);
    return stream.Bytes();
  }
  // Fails the test with the parser's message when the text is not valid JSON. It still returns the
  // default value, so the test goes on running.
  TJsonValue Parse(std::string_view text) {
    TJsonValue value;
    std::string error;
    EXPECT_TRUE(ParseJson(text, value, error)) << error;
    return value;
  }

  TRecordingRenderer Renderer;
  TWorld World;
  // Stays -1 until the constructor registers the script and stores its resource index.
  int32_t Brain = -1;
};

// Sets every scene-wide value the JSON covers: fog, ambient, field of view, gravity and one
// directional light. It also adds a gadget using each property kind, a render pass with a named
// material, two collision volumes (one given by the raw kind 9), a child item and a NotSaved item.
// The JSON written from this scene must come back unchanged after it is rebuilt in a fresh world.
TEST_F(SceneJsonTest, ASceneBuiltFromItsJsonSavesToTheSameBytes) {
  Renderer.FogMode = fog_mode::Linear;
  Renderer.FogColor = 0xFF8090A0;
  Renderer.FogStart = 250;
  Renderer.FogEnd = 4000;
  World.SetAmbient(0x00302010);
  Renderer.View.FieldOfView = 1.25f;
  World.Gravity = {0, -0.1f, 0};
  TLight sun{};
  MakeLight(lkDirectional, {1, -1, 0}, sun, 0.9f, 0.8f, 0.7f, 0);
  World.AddLight(sun);

  auto gadget = NewItem<TGadget>("Gadget", &World);
  gadget->Radius = 0.1f;
  gadget->Label = "label";
  gadget->Colour = 0x80FF0102;
  gadget->Armed = true;
  gadget->Count = -3;
  gadget->Notes = "two\nlines \"quoted\"";
  gadget->ProcessScript = Brain;
  gadget->Flags = 0x13;
  gadget->SetScale({2, 2, 2});
  gadget->SetOrientation(GetQuaternion({0, 1, 0}, 0.5f));
  gadget->SetPosition({1.5f, -2, 1e6f});
  gadget->AddRenderPass(5, 6, 3, 5, 128, false, false);
  gadget->SetPassMaterialName(1, "Glass");
  gadget->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 1, 0}, {1, 1, 1}));
  gadget->AddCollisionVolume(NewCollisionVolume(9, {0, 0, 0}, {3, 3, 3}));
  gadget->AddChild(NewItem<TItem>("Child", &World))->SetPosition({0, 3, 0});
  World.AddItem(std::move(gadget));
  World.AddItem(NewItem<TItem>("Scratch", &World))->Flags |= item_flag::NotSaved;

  const std::string text = WriteJson(SceneToJson(World));
  // The copy needs a script and a material with the same names, because the JSON refers to them by
  // name and an unknown name is an error, as ProblemsNameTheirPlace shows.
  TRecordingRenderer renderer;
  TWorld copy(nullptr, kTestItemClasses);
  copy.Renderer = &renderer;
  AddScript(copy, "Brain");
  renderer.AddMaterial(std::make_unique<TMaterial>("Glass", &renderer));
  std::string error;
  ASSERT_TRUE(SceneFromJson(copy, Parse(text), error)) << error;
  EXPECT_EQ(WriteJson(SceneToJson(copy)), text);

  // The saved scenes differ only where the JSON leaves the derived footprint out.
  TMemoryDStream original(SavedScene(World));
  ASSERT_EQ(World.LoadScene(original), 0);  // the loader derives the footprint too
  // Reloading the original from its own bytes makes both worlds derive the footprint the same way,
  // so only then are their saves expected to match.
  EXPECT_EQ(SavedScene(World), SavedScene(copy));

  // Strings escape newlines and quotes, 0.1 is written as 0.1, colours are written as hex strings
  // with upper-case digits, scripts appear by name, and items flagged NotSaved are left out.
  EXPECT_NE(text.find("\"Notes\": \"two\\nlines \\\"quoted\\\"\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Radius\": 0.1,"), std::string::npos);
  EXPECT_NE(text.find("\"Colour\": \"0x80FF0102\""), std::string::npos);
  EXPECT_NE(text.find("\"Process script\": \"Brain\""), std::string::npos);
  EXPECT_EQ(text.find("Scratch"), std::string::npos);
}

// An item read from JSON starts as its class makes it, and only the fields given change it. Flags
// stay at 3, the class's own single pass keeps the "Default" material, a lower-case hex colour is
// accepted, and the child's world Y of 5 comes from its parent's position.
TEST_F(SceneJsonTest, ADataSourceGivesOnlyWhatDiffersFromTheClass) {
  std::string error;
  std::unique_ptr<TItem> item = ItemFromJson(World, Parse(R"({"class": "TGadget", "name": "Lamp", "position": [0, 5, 0],
                "properties": {"Radius": 2, "Armed": true, "Colour": "0xff00ff00"},
                "children": [{"class": "TItem", "name": "Shade"}]})"),
                                             error);
  ASSERT_NE(item, nullptr) << error;
  // The static_cast holds because the JSON asked for class "TGadget".
  const auto& lamp = static_cast<const TGadget&>(*item);
  EXPECT_EQ(lamp.Name, "Lamp");
  EXPECT_FLOAT_EQ(lamp.Radius, 2);
  EXPECT_TRUE(lamp.Armed);
  EXPECT_EQ(lamp.Colour, 0xFF00FF00u);
  EXPECT_EQ(lamp.Flags, 3);
  ASSERT_EQ(lamp.RenderPasses.size(), 1u);  // the class's own pass
  EXPECT_EQ(lamp.RenderPasses[0].Material, Renderer.FindMaterial("Default"));
  ASSERT_EQ(lamp.ChildCount(), 1);
  EXPECT_FLOAT_EQ(lamp.Child(0)->GetWorldPosition().Y, 5);
}

// Every bad input must make ItemFromJson return null and leave an error that contains the expected
// text. The prefixes give the path to the bad value: "item" for the top level, then dotted keys
// and bracketed array indexes.
TEST_F(SceneJsonTest, ProblemsNameTheirPlace) {
  struct TCase {
    const char* Json;
    const char* Error;
  };
  for (const TCase& c : {
           TCase{R"({"name": "x"})", "item: an item needs a \"class\""},
           TCase{R"({"class": "TNothing"})", "item.class: no item class \"TNothing\""},
           TCase{R"({"class": "TGadget", "properties": {"Radius": "big"}})",
                 "item.properties.Radius: expected a number"},
           TCase{R"({"class": "TGadget", "properties": {"Size": 1}})", "TGadget has no property \"Size\""},
           TCase{R"({"class": "TGadget", "properties": {"Count": 1.5}})", "expected a whole number"},
           TCase{R"({"class": "TGadget", "properties": {"Process script": "Nobody"}})", "no resource \"Nobody\""},
           TCase{R"({"class": "TGadget", "properties": {"Colour": "red"}})", "expected a colour"},
           TCase{R"({"class": "TGadget", "passes": [{"material": "Wood"}]})", "item.passes[0].material: no material"},
           TCase{R"({"class": "TGadget", "name": "a name that is longer than thirty-one"})", "longer than 31"},
           TCase{R"({"class": "TItem", "children": [{"class": "TItem", "scale": [1, 2]}]})",
                 "item.children[0].scale: expected an array of 3 numbers"},
       }) {
    // Tags any failure in this loop with the JSON of the case.
    SCOPED_TRACE(c.Json);
    std::string error;
    EXPECT_EQ(ItemFromJson(World, Parse(c.Json), error), nullptr);
    EXPECT_NE(error.find(c.Error), std::string::npos) << error;
  }
  std::string error;
  // Scene errors use "scene" as their root and carry the index of the item entry; here the second
  // item (index 1) has a number as its class.
  EXPECT_FALSE(SceneFromJson(World, Parse(R"({"items": [{"class": "TItem"}, {"class": 5}]})"), error));
  EXPECT_NE(error.find("scene.items[1].class: expected a string"), std::string::npos) << error;
}

}  // namespace
