// A small data set written with the engine's own writers: the resource
// database, the material list and the start scene, and levels whose islands
// come from the island generator, with tank places on their game line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "engine/render/dx8_renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/items/engine_item_classes.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/material_list.h"
#include "engine/world/scene_file.h"
#include "engine/world/world.h"
#include "islands/island_generator.h"
#include "math/light.h"
#include "islands/island_parameters.h"
#include "islands/tank_places.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

class TDataSetWriter {
 public:
  explicit TDataSetWriter(std::filesystem::path folder)
      : Folder(std::move(folder)),
        Renderer(nullptr, nullptr, std::make_unique<TFakeGraphicsSystem>(), Clock),
        World(nullptr, EngineItemClasses()) {
    World.Renderer = &Renderer;
    std::filesystem::create_directories(Folder / "levels");
  }

  std::string File(const std::string& name) const { return (Folder / name).string(); }

  // The resource database (one text), the material list and a start scene with one item.
  void WriteEngineFiles() {
    TResourceManager database(nullptr);
    const std::string text = "first light";
    auto note = std::make_shared<TTextResource>(&database, 0, int32_t(text.size()), -1);
    note->SetSize(int32_t(text.size()));
    std::memcpy(note->Data(), text.data(), text.size());
    note->Count = int32_t(text.size());
    note->SetLoadState(kResourceLoaded);
    database.AddResource("Note", note);
    ASSERT_EQ(database.SaveToFile(File("rcssaver.rdb")), 0);
    ASSERT_EQ(SaveMaterialsFile(World, File("rcssaver.vml")), 0);
    World.ClearWorld();
    World.AddItem(World.CreateItem("TItem", "Marker"));
    ASSERT_EQ(SaveSceneFile(World, File("rcssaver.vsd")), 0);
  }

  // Level `number` ("levels/<id>.rcl") with its island, made from seed, and up to
  // `places` tank places (none and no "TankPlaces" group for a negative count).
  void WriteLevel(int number, const std::string& id, uint32_t seed, int places) {
    THCNMap map(512, 32, 256);
    TIslandParameters parameters;
    parameters.Seed = seed;
    GenerateIsland(parameters, map);
    ASSERT_TRUE(map.SaveToFile(File("levels/" + id + ".map")));

    World.ClearWorld();
    World.ClearLights();
    World.Gravity = {0, -10, 0};  // the game's: tanks fall onto the island
    TLight sun{};
    MakeLight(lkDirectional, {-1, -1, 0.5f}, sun, 1, 0.95f, 0.85f, 0);
    World.AddLight(sun);
    World.AddItem(World.CreateItem("TIslandLandcape", "Island"));
    const std::vector<TVector3> found = FindTankPlaces(map, std::max(places, 0));
    TItem* tankPlaces = places >= 0 ? World.AddItem(World.CreateItem("TItem", "TankPlaces")) : nullptr;
    for (size_t i = 0; i < found.size(); ++i) {
      TItem* place = tankPlaces->AddChild(World.CreateItem("TItem", "Place" + std::to_string(i), tankPlaces));
      place->SetPosition(found[i]);
    }
    ASSERT_EQ(SaveSceneFile(World, File("levels/" + id + ".vsd")), 0);
    WriteText(File("levels/" + id + ".rcl"), std::to_string(number) + "\r\n" + id + "\r\nIsland " + id +
                                                 "\r\nA test island\r\n" + std::to_string(found.size()) +
                                                 "\r\n" + id + "\r\n" + id + "\r\n");
  }

  // Adds an item after the tank places to the level's scene and cuts the file
  // 8 bytes short: the scene is whole but for that item.
  void CutSceneShort(const std::string& id) {
    const std::string scene = File("levels/" + id + ".vsd");
    ASSERT_EQ(LoadSceneFile(World, scene), 0);
    World.AddItem(World.CreateItem("TItem", "Tree"));
    ASSERT_EQ(SaveSceneFile(World, scene), 0);
    std::filesystem::resize_file(scene, std::filesystem::file_size(scene) - 8);
  }

  std::filesystem::path Folder;
  TFakeWindowSystem Clock;
  TDX8Renderer Renderer;
  TWorld World;
};
