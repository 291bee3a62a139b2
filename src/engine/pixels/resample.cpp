// Two-pass resize: per destination index a list of (source index, weight) pairs, weights
// in 256ths; horizontal pass into a work image, vertical pass into the destination.
#include "engine/pixels/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "basics/assertion.h"

namespace {

struct TContributor {
  int32_t Pixel;
  int32_t Weight;
};
using TContributors = std::vector<TContributor>;

// The contributors of one destination index: a range of the shared array.
struct TContributorEntry {
  int32_t First;
  int32_t Count;
  int32_t Divisor;  // sum of the weights, or 256 when they cancel out
};

struct TContributorList {
  TContributors Contributors;
  std::vector<TContributorEntry> Entries;
};

// Reflects an index that falls outside 0..N-1 back inside; a filter wider than the
// image would still reach past the far edge, so the result is clamped as well.
int32_t MirrorIndex(int32_t J, int32_t N) {
  int32_t k = J < 0 ? -J : (J >= N ? 2 * N - 1 - J : J);
  return std::clamp(k, 0, N - 1);
}

TContributorList BuildContributors(TFilterFunction Filter, float Support, int32_t N, int32_t M) {
  TContributorList list;
  list.Entries.resize(static_cast<size_t>(M));
  const float scale = static_cast<float>(M) / static_cast<float>(N);
  const float width = scale >= 1.0f ? Support : Support / scale;
  for (int32_t i = 0; i < M; ++i) {
    TContributorEntry& entry = list.Entries[static_cast<size_t>(i)];
    entry.First = static_cast<int32_t>(list.Contributors.size());
    const float centre = static_cast<float>(i) / scale;
    const auto low = static_cast<int32_t>(std::floor(centre - width));
    const auto high = static_cast<int32_t>(std::ceil(centre + width));
    int32_t sum = 0;
    for (int32_t j = low; j <= high; ++j) {
      const float distance = centre - static_cast<float>(j);
      const float weight = scale >= 1.0f ? Filter(distance) * 256.0f
                                         : Filter(scale * distance) * scale * 256.0f;
      const auto rounded = static_cast<int32_t>(std::lrint(weight));
      if (rounded == 0) continue;
      list.Contributors.push_back({MirrorIndex(j, N), rounded});
      sum += rounded;
    }
    entry.Count = static_cast<int32_t>(list.Contributors.size()) - entry.First;
    if (entry.Count == 0) {
      // At strong reductions every weight can round to zero; take the nearest source
      // pixel then, as point sampling would, instead of leaving the pixel black.
      const auto nearest = static_cast<int32_t>(static_cast<int64_t>(i) * N / M);
      list.Contributors.push_back({nearest, 1});
      entry.Count = 1;
      sum = 1;
    }
    entry.Divisor = sum != 0 ? sum : 256;
  }
  return list;
}

uint32_t Channel(int32_t Total, int32_t Divisor) {
  return static_cast<uint32_t>(std::clamp(Total / Divisor, 0, 255));
}

uint32_t FinishPixel(const int32_t* Totals, int32_t Divisor) {
  return Channel(Totals[0], Divisor) | Channel(Totals[1], Divisor) << 8 |
         Channel(Totals[2], Divisor) << 16 | Channel(Totals[3], Divisor) << 24;
}

void AddWeighted(int32_t* Totals, uint32_t Pixel, int32_t Weight) {
  Totals[0] += Weight * static_cast<int32_t>(Pixel & 0xFF);
  Totals[1] += Weight * static_cast<int32_t>(Pixel >> 8 & 0xFF);
  Totals[2] += Weight * static_cast<int32_t>(Pixel >> 16 & 0xFF);
  Totals[3] += Weight * static_cast<int32_t>(Pixel >> 24);
}

}  // namespace

void ResampleImage(TFilterFunction Filter, const uint32_t* Src, const TPixelRect& SrcRect,
                   float Support, int32_t SrcStride, uint32_t* Dst, const TPixelRect& DstRect,
                   int32_t DstStride) {
  const int32_t srcWidth = SrcRect.Right - SrcRect.Left;
  const int32_t srcHeight = SrcRect.Bottom - SrcRect.Top;
  const int32_t dstWidth = DstRect.Right - DstRect.Left;
  const int32_t dstHeight = DstRect.Bottom - DstRect.Top;
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
  RC_ASSERT(Filter != nullptr, "ResampleImage: Filter is nil");
  RC_ASSERT(SrcRect.Left >= 0 && SrcRect.Top >= 0 && SrcRect.Right <= SrcStride,
            "ResampleImage: SrcRect outside the source rows");
  RC_ASSERT(DstRect.Left >= 0 && DstRect.Top >= 0 && DstRect.Right <= DstStride,
            "ResampleImage: DstRect outside the destination rows");

  // Horizontal pass: every source row of the rectangle into a work image dstWidth wide.
  const TContributorList columns = BuildContributors(Filter, Support, srcWidth, dstWidth);
  std::vector<uint32_t> work(static_cast<size_t>(dstWidth) * static_cast<size_t>(srcHeight));
  for (int32_t y = 0; y < srcHeight; ++y) {
    const uint32_t* srcRow =
        Src + static_cast<ptrdiff_t>(SrcRect.Top + y) * SrcStride + SrcRect.Left;
    uint32_t* workRow = work.data() + static_cast<size_t>(y) * static_cast<size_t>(dstWidth);
    for (int32_t x = 0; x < dstWidth; ++x) {
      const TContributorEntry& entry = columns.Entries[static_cast<size_t>(x)];
      const TContributor* c = columns.Contributors.data() + entry.First;
      int32_t totals[4] = {0, 0, 0, 0};
      for (int32_t k = 0; k < entry.Count; ++k) AddWeighted(totals, srcRow[c[k].Pixel], c[k].Weight);
      workRow[x] = FinishPixel(totals, entry.Divisor);
    }
  }

  // Vertical pass: each destination row sums whole weighted work rows.
  const TContributorList rows = BuildContributors(Filter, Support, srcHeight, dstHeight);
  std::vector<int32_t> totals(static_cast<size_t>(dstWidth) * 4);
  for (int32_t y = 0; y < dstHeight; ++y) {
    const TContributorEntry& entry = rows.Entries[static_cast<size_t>(y)];
    const TContributor* c = rows.Contributors.data() + entry.First;
    std::fill(totals.begin(), totals.end(), 0);
    for (int32_t k = 0; k < entry.Count; ++k) {
      const uint32_t* workRow =
          work.data() + static_cast<size_t>(c[k].Pixel) * static_cast<size_t>(dstWidth);
      for (int32_t x = 0; x < dstWidth; ++x) AddWeighted(&totals[4 * static_cast<size_t>(x)], workRow[x], c[k].Weight);
    }
    uint32_t* dstRow = Dst + static_cast<ptrdiff_t>(DstRect.Top + y) * DstStride + DstRect.Left;
    for (int32_t x = 0; x < dstWidth; ++x)
      dstRow[x] = FinishPixel(&totals[4 * static_cast<size_t>(x)], entry.Divisor);
  }
}
