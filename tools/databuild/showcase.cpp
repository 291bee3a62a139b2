// Showcase scenes from their JSON sources.
#include "showcase.h"

#include <string>

#include "build_error.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"
#include "output_folder.h"
#include "source_files.h"

namespace {

constexpr char kShowcaseFolder[] = "showcase";

}  // namespace

int32_t BuildShowcase(const std::filesystem::path& Folder, TWorld& World, TOutputFolder& Out) {
  int32_t scenes = 0;
  // Each source is loaded into the one shared World and saved from it before the next source is
  // read.
  for (const std::filesystem::path& file : JsonSourcesIn(Folder)) {
    const TJsonValue scene = ReadJsonSource(file);
    std::string error;
    const std::string path = std::string(kShowcaseFolder) + "/" + file.filename().string();
    // Errors name the source by its file name inside the showcase folder.
    if (!SceneFromJson(World, scene, error)) throw EBuildError(path + ": " + error);
    // The output keeps the source's stem with a .vsd extension and is written only if its bytes
    // changed.
    Out.Store(std::string(kShowcaseFolder) + "/" + file.stem().string() + ".vsd",
              [&](TDStream& stream) { return World.SaveScene(stream); });
    ++scenes;
  }
  // This must run after the loop, so that only scenes whose source is gone are deleted.
  Out.RemoveUnstored(kShowcaseFolder, ".vsd");
  return scenes;
}
