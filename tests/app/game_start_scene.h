// A start scene the game can be played with: the game's templates from the
// data sources (without meshes and effects), the groups the game finds by
// name, and a GUI holding the game's hidden texts and the named items given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basics/json.h"
#include "engine/render/dx8_renderer.h"
#include "engine/gui/text_items.h"
#include "engine/world/scene_file.h"
#include "game/game_world.h"
#include "game/template_loader.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

struct TGameSceneText {
  std::string Name;  // a hidden label of the GUI
  std::string Text;
};

// The source without render passes: the test's renderer has no materials.
inline TJsonValue WithoutPasses(const TJsonValue& Source) {
  if (Source.IsArray()) {
    TJsonValue list = TJsonValue::Array();
    for (const TJsonValue& element : Source.Elements()) list.Append(WithoutPasses(element));
    return list;
  }
  if (!Source.IsObject()) return Source;
  TJsonValue object = TJsonValue::Object();
  for (const auto& [name, member] : Source.Members())
    if (name != "passes") object.Set(name, WithoutPasses(member));
  return object;
}

// Writes the scene to File; GUIItems are (class, name) pairs added to the GUI.
inline void WriteGameStartScene(const std::string& File, const std::vector<TGameSceneText>& Texts,
                                const std::vector<std::pair<std::string, std::string>>& GUIItems = {}) {
  TFakeWindowSystem clock;
  TDX8Renderer renderer(nullptr, nullptr, std::make_unique<TFakeGraphicsSystem>(), clock);
  TGameWorld world(nullptr);
  world.Renderer = &renderer;
  std::vector<TJsonValue> sources;
  std::string error;
  ASSERT_TRUE(ReadTemplateFolder(RC_DATA_DIR "/templates", sources, error)) << error;
  TItemList items;
  for (const TJsonValue& source : sources)
    ASSERT_TRUE(ItemsFromJson(world, WithoutPasses(source), {.WithoutMeshes = true, .WithoutEffects = true}, items, error)) << error;
  for (const char* group : {"Explosions", "Traces", "Shells"}) {
    bool present = false;
    for (const auto& item : items) present = present || item->Name == group;
    if (!present) world.AddItem(world.CreateItem("TItem", group));
  }
  for (auto& item : items) world.AddItem(std::move(item));
  auto gui = world.CreateItem("TGUI", "GUI");
  for (const TGameSceneText& text : Texts) {
    auto label = world.CreateItem("TLabel", text.Name);
    label->Hide();
    dynamic_cast<TLabel&>(*label).SetText(text.Text);
    gui->AddChild(std::move(label));
  }
  for (const auto& [className, name] : GUIItems) gui->AddChild(world.CreateItem(className, name));
  world.AddItem(std::move(gui));
  ASSERT_EQ(SaveSceneFile(world, File), 0);
  world.ClearWorld();
}
