// Opening a resource database of 10,000 small entries, and loading them all,
// against reading the same file's bytes as a baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "basics/file_stream.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

namespace {

constexpr int kEntries = 10000;

// Alternating 64-byte texts and 8x8 textures, written once per run.
const std::string& DatabaseFile() {
  // The static is initialised on the first call only, so the file is written once and later calls
  // return the same path.
  static const std::string file = [] {
    std::string name = (std::filesystem::temp_directory_path() / "bench_resources.rdb").string();
    TResourceManager db(nullptr);
    for (int i = 0; i < kEntries; ++i) {
      std::shared_ptr<TResource> resource;
      // Even entries are 64-byte texts and odd entries 256-byte textures of 8 x 8 texels.
      if (i % 2 == 0) {
        resource = std::make_shared<TTextResource>(&db, 0, 64, -1);
      } else {
        auto texture = std::make_shared<TTextureResource>(&db, 21, 256, -1);
        texture->Width = texture->Height = 8;
        resource = texture;
      }
      resource->SetSize(resource->Size());
      // Each entry's bytes are set to its index modulo 256, so neighbouring entries hold different
      // data.
      std::memset(resource->Data(), i & 0xFF, size_t(resource->Size()));
      resource->SetLoadState(kResourceLoaded);
      db.AddResource("Entry" + std::to_string(i), resource);
    }
    // Abort if the save fails, since every benchmark reads this file.
    if (db.SaveToFile(name) != kStatusOk) std::abort();
    return name;
  }();
  return file;
}

void BM_ReadFileBytes(benchmark::State& state) {
  for (auto _ : state) {
    // Opens the file and reads all of its bytes with plain stdio, as the floor for opening the
    // database.
    std::FILE* file = std::fopen(DatabaseFile().c_str(), "rb");
    std::vector<char> bytes(std::filesystem::file_size(DatabaseFile()));
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
}

void BM_OpenDatabase(benchmark::State& state) {
  for (auto _ : state) {
    TFileDStream stream(DatabaseFile(), kOpenRead);
    TResourceManager db(&stream);
    // Fewer or more than 10,000 entries means the file was not read as written.
    if (db.Count() != kEntries) state.SkipWithError("database did not load");
  }
}

void BM_OpenAndLoadAll(benchmark::State& state) {
  for (auto _ : state) {
    TFileDStream stream(DatabaseFile(), kOpenRead);
    TResourceManager db(&stream);
    // Touching each entry's data on top of the open shows the cost of loading every entry.
    for (int32_t index = 0; index < db.Count(); ++index)
      benchmark::DoNotOptimize(db.GetResource(index)->Data());
  }
}

}  // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndLoadAll)->Unit(benchmark::kMillisecond);
