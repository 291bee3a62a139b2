// The scene commands' world: the game's world with every item class of the
// engine and the game, a renderer without a device, and the databases found
// beside the file worked on.
#include "scene_workspace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "basics/memory_stream.h"
#include "engine/render/dx8_renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"
#include "game/game_world.h"
#include "platform/fake/fake_window_system.h"

namespace {

// The first file with that extension in the file's folder, else in the folder above.
std::string FindBeside(const std::string& NearFile, const std::string& Extension) {
  namespace fs = std::filesystem;
  fs::path folder = fs::absolute(NearFile).parent_path();
  for (int level = 0; level < 2 && !folder.empty(); ++level, folder = folder.parent_path()) {
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
      if (entry.is_regular_file() && entry.path().extension() == Extension) found.push_back(entry.path().string());
    if (!found.empty()) return *std::min_element(found.begin(), found.end());
  }
  return {};
}

// The named file, else the one found beside NearFile; a note on standard error when there is none.
std::string Choose(const TToolOptions& Options, const std::string& Option, const std::string& NearFile,
                   const std::string& Extension, const char* What, const char* Consequence) {
  if (const std::string* named = Options.Value(Option)) return *named;
  std::string found = FindBeside(NearFile, Extension);
  if (found.empty())
    std::fprintf(stderr, "rctool: no %s beside %s or above it (name one with %s): %s\n", What, NearFile.c_str(),
                 Option.c_str(), Consequence);
  return found;
}

}  // namespace

TSceneWorkspace::TSceneWorkspace(const TToolOptions& Options, const std::string& NearFile, bool WithMaterialList)
    : Clock(std::make_unique<TFakeWindowSystem>()), World_(std::make_unique<TGameWorld>(nullptr)) {
  const std::string database =
      Choose(Options, "--rdb", NearFile, ".rdb", "resource database", "resource names come out empty");
  if (!database.empty()) {
    DatabaseStream = std::make_unique<TMemoryDStream>(ReadToolFile(database));
    if (World_->Resources->Load(DatabaseStream.get()) != kStatusOk)
      throw EToolError(database + ": not a readable resource database");
  }
  Renderer = std::make_unique<TDX8Renderer>(World_->Resources.get(), nullptr, nullptr, *Clock);
  World_->Renderer = Renderer.get();
  World_->Initialize();
  if (!WithMaterialList) return;
  const std::string list = Choose(Options, "--vml", NearFile, ".vml", "material list", "passes name only \"Default\"");
  if (!list.empty()) LoadToolMaterialList(*World_, list);
}

TSceneWorkspace::~TSceneWorkspace() {
  World_.reset();  // before the renderer it points at
}

void LoadToolMaterialList(TWorld& World, const std::string& FileName) {
  TMemoryDStream stream(ReadToolFile(FileName));
  const int32_t status = World.LoadMaterials(stream);
  if (status == kStatusBadSignature) throw EToolError(FileName + ": not a material list");
  if (status != kStatusOk) throw EToolError(FileName + ": damaged material list");
}
