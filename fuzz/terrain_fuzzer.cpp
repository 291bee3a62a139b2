// Feeds arbitrary bytes to the terrain file reader; a map it accepts is then
// queried, lit, cratered and relit. The header's reserved fields carry the
// crater's radius and position, so wild values reach the crater too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "basics/byte_order.h"
#include "basics/memory_stream.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/terrain_file.h"
#include "math/light.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryDStream stream(std::vector<uint8_t>(data, data + size));
  TTerrainImage image;
  if (ReadTerrainFile(stream, image) != 0) return 0;
  if (image.Words.size() != size_t(image.Width) * size_t(image.Depth)) __builtin_trap();

  THCNMap map(1, 1, 256);
  map.LoadFromImage(image);
  map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
  const float radius = LoadLESingle(data + 8), x = LoadLESingle(data + 12), z = LoadLESingle(data + 20);
  for (float px : {x, -map.HalfWidth, map.HalfWidth - 1, 0.0f})
    for (float pz : {z, -map.HalfDepth, map.HalfDepth - 1})
      if (map.GetHeight(px, pz) < 0 || map.GetHeight(px, pz) > 255 * 64) __builtin_trap();
  (void)map.GetNormal(x, z);
  (void)map.GetColor(x, z);

  TLight sun{};
  MakeLight(lkDirectional, {x, -1, z}, sun, 0.5f, 0.5f, 0.5f, 0);
  map.SetLight(0x606060, {&sun, 1});
  map.RelightAll();
  map.MakeCrater(radius, x, z);
  map.Crater(radius, true, z, 0, x, radius, radius);
  while (true) {
    map.Relight();
    if (map.RelightWork == 0) break;
  }
  TLight point{};
  MakeLight(lkPoint, {x, radius, z}, point, 1, 1, 1, radius);
  map.ApplyDynamicLight(point);
  TMapLight converted;
  map.ConvertLight(point, converted);
  map.RestoreDynamicArea(converted);
  return 0;
}
