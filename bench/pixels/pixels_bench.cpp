// Texture-load kernels: format conversion of a 512x512 image against a plain copy of the
// same bytes, and the mip levels built by point sampling or the filtered resize.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/pixels/mip_chain.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/resample.h"

namespace {

// 512 x 512 gives kPixels = 262,144, the pixel count that every conversion and mip build below
// works on.
constexpr int32_t kSide = 512;
constexpr int32_t kPixels = kSide * kSide;

// Fills one 32-bit word per pixel from a linear congruential generator with a fixed seed, so every
// run and every benchmark sees the same bytes; each word is the previous one times 1664525 plus
// 1013904223, modulo 2^32.
std::vector<uint32_t> Noise() {
  std::vector<uint32_t> words(kPixels);
  uint32_t state = 12345;
  for (uint32_t& w : words) w = state = state * 1664525u + 1013904223u;
  return words;
}

void Convert(benchmark::State& State, int32_t SrcCode, int32_t DstCode) {
  const std::vector<uint32_t> source = Noise();  // as many bytes as any format needs
  std::vector<uint32_t> target(kPixels);
  for (auto _ : State) {
    ConvertPixels(SrcCode, DstCode, kPixels, source.data(), nullptr, target.data());
    benchmark::DoNotOptimize(target.data());
  }
  // Items are pixels, so the reported rate is iterations times 262,144 pixels per second and the
  // formats can be compared directly.
  State.SetItemsProcessed(State.iterations() * kPixels);
}

// Triangle weight of radius 1: Tent(0.25) = 0.75, Tent(-1.5) = 0.
float Tent(float X) { return std::fabs(X) < 1.0f ? 1.0f - std::fabs(X) : 0.0f; }

void MipChainOf(benchmark::State& State, TFilterFunction Filter) {
  const std::vector<TMipLevel> levels = MipChain(kSide, kSide);
  std::vector<uint32_t> pixels = Noise();
  // Growing the vector keeps the 262,144 noise words at the front and appends zeroed room for the
  // rest of the chain; each iteration rebuilds the levels in this same buffer.
  pixels.resize(MipChainPixels(levels));
  for (auto _ : State) {
    BuildMipLevels(pixels.data(), levels, Filter, 1.0f);
    benchmark::DoNotOptimize(pixels.data());
  }
  // Only base-level pixels are counted, so this rate lines up with the Convert rates.
  State.SetItemsProcessed(State.iterations() * kPixels);
}

}  // namespace

// Same format on both sides, so this measures the cost of moving the bytes without any conversion.
BENCHMARK_CAPTURE(Convert, CopyBaseline, pixel_format::A8R8G8B8, pixel_format::A8R8G8B8);
BENCHMARK_CAPTURE(Convert, R5G6B5ToA8R8G8B8, pixel_format::R5G6B5, pixel_format::A8R8G8B8);
BENCHMARK_CAPTURE(Convert, A8R8G8B8ToR5G6B5, pixel_format::A8R8G8B8, pixel_format::R5G6B5);
BENCHMARK_CAPTURE(Convert, R8G8B8ToX8R8G8B8, pixel_format::R8G8B8, pixel_format::X8R8G8B8);
BENCHMARK_CAPTURE(Convert, A4R4G4B4ToA8B8G8R8, pixel_format::A4R4G4B4, pixel_format::A8B8G8R8);
// A null filter selects the point-sampled path; Tent selects the filtered resize.
BENCHMARK_CAPTURE(MipChainOf, PointSampled, nullptr);
BENCHMARK_CAPTURE(MipChainOf, TentFiltered, Tent);
