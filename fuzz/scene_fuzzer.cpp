// Scene reader: loads the input as a scene into a world with the engine's
// item classes, reads it once more as a single item record (the template
// path), then saves the scene and checks that the saved file reads back
// whole and saves again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "basics/memory_stream.h"
#include "scene_world.h"

namespace {

std::vector<uint8_t> Save(TWorld& world) {
  TMemoryDStream saved;
  if (world.SaveScene(saved) != kStatusOk) std::abort();
  return saved.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TSceneHarnessWorld harness;
  TWorld& world = harness.World;
  TMemoryDStream asTemplate(bytes);
  world.ReadItem(asTemplate);

  TMemoryDStream input(bytes);
  world.LoadScene(input);
  const std::vector<uint8_t> first = Save(world);
  TMemoryDStream reread(first);
  if (world.LoadScene(reread) != kStatusOk || world.SkippedItems != 0) std::abort();
  if (Save(world) != first) std::abort();
  return 0;
}
