// Resource database reader: loads the directory and every entry from the
// input, then writes what loaded and checks that it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "basics/memory_stream.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryDStream input(std::vector<uint8_t>(data, data + size));
  TMemoryDStream output;
  // Odd-sized inputs are read as update files, which know fonts as an extra class.
  const TResourceClass* extra[] = {&TFontResource::Class};
  TResourceManager db(nullptr, std::span(extra, size % 2));
  if (db.Load(&input) != kStatusOk) return 0;

  for (int32_t index = 0; index < db.Count(); ++index)
    if (auto* text = dynamic_cast<TTextResource*>(db.GetResource(index))) text->GetText();

  if (db.SaveTo(output) != kStatusOk) return 0;
  output.Seek(0);
  TResourceManager reloaded(nullptr);
  if (reloaded.Load(&output) != kStatusOk || reloaded.Count() != db.Count()) std::abort();
  for (int32_t index = 0; index < db.Count(); ++index)
    if (reloaded.Entry(index).Name != db.Entry(index).Name ||
        reloaded.GetResource(index)->Size() != db.GetResource(index)->Size())
      std::abort();
  return 0;
}
