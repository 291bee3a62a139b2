// The world the scene harnesses read into: the engine's item classes
// (TWorld) or the game's as well (TGameWorld), a renderer without a device
// (it keeps the scene settings and the material registry), a texture, a
// script and two arrays to name, and a material beyond the default one.
#pragma once

#include <memory>
#include <span>
#include <type_traits>

#include "engine/items/engine_item_classes.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"
#include "platform/fake/fake_window_system.h"

template <typename TWorldKind>
struct TSceneHarness {
  TSceneHarness() : World(nullptr, OwnClasses()) {
    TResourceManager& db = *World.Resources;
    Add<TTextureResource>(db, "Rock", db.Kinds().Texture);
    Add<TScriptResource>(db, "Brain", db.Kinds().Script);
    Add<TArrayResource>(db, "RockVerts", db.Kinds().Array);
    Add<TArrayResource>(db, "RockFaces", db.Kinds().IndexArray);
    Renderer = std::make_unique<TDX8Renderer>(&db, nullptr, nullptr, Clock);
    Renderer->AddMaterial(std::make_unique<TMaterial>("Stone", Renderer.get()));
    World.Renderer = Renderer.get();
    World.Initialize();
  }
  ~TSceneHarness() {
    World.ClearWorld();
    World.Renderer = nullptr;  // destroyed before the world
  }

  // A plain world reads the engine's scenes; the game's world registers the
  // engine's classes itself.
  static std::span<const TItemClass* const> OwnClasses() {
    if constexpr (std::is_same_v<TWorldKind, TWorld>) return EngineItemClasses();
    return {};
  }

  template <typename TKind>
  static void Add(TResourceManager& db, const char* name, int32_t kind) {
    auto resource = std::make_shared<TKind>(&db, 0, 0, kind);
    resource->SetLoadState(kResourceLoaded);
    db.AddResource(name, resource);
  }

  TFakeWindowSystem Clock;
  TWorldKind World;
  std::unique_ptr<TDX8Renderer> Renderer;
};

using TSceneHarnessWorld = TSceneHarness<TWorld>;
