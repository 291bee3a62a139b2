// Shared pieces of the effect tests: a world drawn by the recording renderer
// through a camera at the origin looking along +Z, and property helpers.
#pragma once

#include <bit>
#include <string_view>

#include "engine/items/engine_item_classes.h"
#include "world/world_fixture.h"

class FxWorld : public ::testing::Test {
 protected:
  // The engine's classes (scenes name the effects), then the test classes.
  FxWorld() : World(nullptr, EngineItemClasses()) {
    for (const TItemClass* itemClass : kTestItemClasses) World.RegisterItemClass(*itemClass);
    World.Renderer = &Renderer;
    World.Initialize();
    World.SetRandomSeed(0, 12345, 1);
    Renderer.View.ViewportWidth = 800;
    Renderer.View.ViewportHeight = 600;
    Renderer.SetProjection(1.0f, 800.0f / 600.0f, 5.0f, 65536.0f);
  }
  // A frame and its present.
  void Frame() {
    World.Frame();
    ++Renderer.FramesPresented;
  }

  TRecordingRenderer Renderer;
  TWorld World;
};

inline TProperties PropertiesOf(const TItem& Item) {
  TProperties list;
  Item.GetProperties(list);
  return list;
}

// Sets one property of the item's list by name and applies the list.
template <typename T>
void SetProperty(TItem& Item, std::string_view Name, T Value) {
  TProperties list = PropertiesOf(Item);
  TProperty* prop = FindProperty(list, Name);
  ASSERT_NE(prop, nullptr) << Name;
  if constexpr (std::is_floating_point_v<T>)
    prop->Value = std::bit_cast<int32_t>(float(Value));
  else
    prop->Value = int32_t(Value);
  Item.SetProperties(list);
}
