// The game's terrain (512 x 32 cells of 256 units): the ground queries per
// call, a full relight, a crater of radius 1000 with the relighting it causes,
// the island mesh refilled after it, and all of that together.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/island_tesselator.h"
#include "engine/heightmap/map_word.h"
#include "math/color.h"
#include "math/light.h"

namespace {

// An island along the strip: a ridge with rolling hills, water at the ends and edges.
std::unique_ptr<THCNMap> GameMap() {
  auto owned = std::make_unique<THCNMap>(512, 32, 256);
  THCNMap& map = *owned;
  for (int32_t z = 0; z < map.Depth; ++z)
    for (int32_t x = 0; x < map.Width; ++x) {
      const float along = std::sin(float(x) / 511 * 3.14159f), across = std::sin(float(z) / 31 * 3.14159f);
      const float hills = 0.75f + 0.25f * std::sin(float(x) * 0.11f) * std::cos(float(z) * 0.37f);
      const uint32_t height = uint32_t(std::max(0.0f, 240 * along * across * hills - 20));
      const size_t i = size_t(x + (z << map.WidthShift));
      map.MapWords[i] = map.LitMap[i] = map_word::Make(height, 0, 20 + x % 20, 40, 10);
      map.Cells[i].SetBaseColor(map.MapWords[i] & map_word::kColorMask);
    }
  map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
  TLight sun{};
  MakeLight(lkDirectional, VectorSetLength({128, -64, 0}, 256), sun, 0.5f, 0.5f, 0.5f, 0);
  map.SetLight(PackColor(96, 96, 96, 0), {&sun, 1});
  map.RelightAll();
  return owned;
}

// Points spread over the map, in world coordinates.
std::vector<TVector3> Points(const THCNMap& map) {
  std::vector<TVector3> points(4096);
  uint32_t state = 7;
  for (TVector3& p : points) {
    state = state * 1664525u + 1013904223u;
    p.X = float(state >> 8 & 0x1FFFF) - map.HalfWidth;
    state = state * 1664525u + 1013904223u;
    p.Z = float(state >> 8 & 0x1FFF) - map.HalfDepth;
  }
  return points;
}

void BM_GetHeight(benchmark::State& State) {
  const auto owned = GameMap();
  const THCNMap& map = *owned;
  const std::vector<TVector3> points = Points(map);
  size_t i = 0;
  for (auto _ : State) {
    const TVector3& p = points[i++ & 4095];
    benchmark::DoNotOptimize(map.GetHeight(p.X, p.Z));
  }
}
BENCHMARK(BM_GetHeight);

void BM_GetNormal(benchmark::State& State) {
  const auto owned = GameMap();
  const THCNMap& map = *owned;
  const std::vector<TVector3> points = Points(map);
  size_t i = 0;
  for (auto _ : State) {
    const TVector3& p = points[i++ & 4095];
    benchmark::DoNotOptimize(map.GetNormal(p.X, p.Z));
  }
}
BENCHMARK(BM_GetNormal);

void BM_RelightAll(benchmark::State& State) {
  const auto owned = GameMap();
  THCNMap& map = *owned;
  for (auto _ : State) {
    map.RelightAll();
    benchmark::DoNotOptimize(map.MapWords.data());
  }
  State.SetItemsProcessed(State.iterations() * map.Width * map.Depth);
}
BENCHMARK(BM_RelightAll)->Unit(benchmark::kMicrosecond);

// Relight steps until every row the crater dirtied is clean again.
int32_t RelightUntilClean(THCNMap& map) {
  int32_t steps = 0;
  do {
    map.Relight();
    ++steps;
  } while (map.RelightWork > 0);
  return steps;
}

// Craters cycle over the land so that no spot is dug to the bottom; the map
// is restored outside the timing every 64 craters.
class TCraterSite {
 public:
  explicit TCraterSite(const THCNMap& map) : Pristine(map.MapWords), PristineCells(map.Cells) {}
  void Next(THCNMap& map, benchmark::State& State) {
    if (++Count % 64 == 0) {
      State.PauseTiming();
      map.MapWords = map.LitMap = Pristine;
      map.Cells = PristineCells;
      State.ResumeTiming();
    }
    X = float((Count * 37) % 300) * 256 - 150 * 256;
    Z = float((Count * 5) % 12) * 256 - 6 * 256;
  }
  float X = 0, Z = 0;

 private:
  std::vector<uint32_t> Pristine;
  std::vector<TMapCell> PristineCells;
  int64_t Count = 0;
};

void BM_CraterAndRelight(benchmark::State& State) {
  const auto owned = GameMap();
  THCNMap& map = *owned;
  TCraterSite site(map);
  for (auto _ : State) {
    site.Next(map, State);
    map.MakeCrater(1000, site.X, site.Z);
    benchmark::DoNotOptimize(RelightUntilClean(map));
  }
}
BENCHMARK(BM_CraterAndRelight)->Unit(benchmark::kMicrosecond);

struct TMeshBuffers {
  explicit TMeshBuffers(TTesselator& mesh)
      : Vertices(size_t(mesh.GetVertexCount()) * size_t(mesh.Stride)), Indices(size_t(mesh.GetIndexCount())) {}
  void Fill(TTesselator& mesh) {
    mesh.FillVertices({}, Vertices.data());
    mesh.FillIndices(Indices.data());
  }
  std::vector<uint8_t> Vertices;
  std::vector<uint16_t> Indices;
};

void BM_IslandMeshRebuild(benchmark::State& State) {
  const auto owned = GameMap();
  THCNMap& map = *owned;
  TIslandTesselator mesh;
  mesh.SetMap(&map, &map.MapWords);
  TMeshBuffers buffers(mesh);
  for (auto _ : State) {
    buffers.Fill(mesh);
    benchmark::DoNotOptimize(buffers.Vertices.data());
  }
}
BENCHMARK(BM_IslandMeshRebuild)->Unit(benchmark::kMicrosecond);

// The whole cost of one explosion's crater: digging, relighting the rows it
// touched and rebuilding the island mesh's vertices and indices.
void BM_CraterEverything(benchmark::State& State) {
  const auto owned = GameMap();
  THCNMap& map = *owned;
  TIslandTesselator mesh;
  mesh.SetMap(&map, &map.MapWords);
  TMeshBuffers buffers(mesh);
  TCraterSite site(map);
  for (auto _ : State) {
    site.Next(map, State);
    map.MakeCrater(1000, site.X, site.Z);
    RelightUntilClean(map);
    buffers.Fill(mesh);
    benchmark::DoNotOptimize(buffers.Vertices.data());
  }
}
BENCHMARK(BM_CraterEverything)->Unit(benchmark::kMicrosecond);

}  // namespace
