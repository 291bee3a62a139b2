// Material list reader: loads the input into the renderer's registry, then
// saves the list and checks that it reads back, and, when the input was read
// whole, that it saves to the same bytes (a material read in part keeps the
// zeroed fields of the stages it did not finish).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "basics/memory_stream.h"
#include "scene_world.h"

namespace {

std::vector<uint8_t> Save(TWorld& world) {
  TMemoryDStream saved;
  if (world.SaveMaterials(saved) != kStatusOk) std::abort();
  return saved.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSceneHarnessWorld harness;
  TWorld& world = harness.World;
  TMemoryDStream input(std::vector<uint8_t>(data, data + size));
  const bool whole = world.LoadMaterials(input) == kStatusOk;
  const std::vector<uint8_t> first = Save(world);
  TMemoryDStream reread(first);
  if (world.LoadMaterials(reread) != kStatusOk) std::abort();
  if (whole && Save(world) != first) std::abort();
  return 0;
}
