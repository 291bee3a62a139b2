/*
 * Sorts an index array instead of the keys, with one quicksort template shared by the string,
 * integer and single key arrays. The descending order comes only from swapping the operands of the
 * comparison in before.
 */
#include "basics/index_sort.h"

#include <utility>
#include <vector>

#include "basics/assertion.h"

namespace {

// Quicksort of order[0..count) by keys[order[i]], middle pivot, pending ranges
// on an explicit stack; the smaller side is sorted first, so the stack stays shallow.
template <typename TKeys>
void SortIndex(int32_t count, const TKeys& keys, TIndArray& order, bool ascending) {
  // Every index below count reads both arrays, so count must fit both of them.
  RC_ASSERT(count >= 0 && size_t(count) <= order.size() && size_t(count) <= keys.size(),
            "SortIndex: count exceeds the arrays");
  for (int32_t i = 0; i < count; ++i) order[i] = i;
  auto before = [&](int32_t a, int32_t b) {
    return ascending ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
  };
  std::vector<std::pair<int32_t, int32_t>> pending;
  if (count > 1) pending.emplace_back(0, count - 1);
  while (!pending.empty()) {
    auto [low, high] = pending.back();
    pending.pop_back();
    while (low < high) {
      int32_t pivot = order[low + (high - low) / 2];
      int32_t i = low, j = high;
      while (i <= j) {
        while (before(order[i], pivot)) ++i;
        while (before(pivot, order[j])) --j;
        // This is a Hoare partition. Afterwards order[low..j] holds keys not after the pivot,
        // order[i..high] holds keys not before it, and one element equal to the pivot may sit
        // between them.
        if (i <= j) std::swap(order[i++], order[j--]);
      }
      // For low 0, high 9, j 2, i 3, the range 3..9 is pushed to wait while 0..2 goes on in this
      // loop.
      if (j - low < high - i) {
        if (i < high) pending.emplace_back(i, high);
        high = j;
      } else {
        if (low < j) pending.emplace_back(low, j);
        low = i;
      }
    }
  }
}

}  // namespace

void SortIndexByStrings(int32_t count, const TStringArray& keys, TIndArray& order, bool ascending) {
  SortIndex(count, keys, order, ascending);
}

void SortIndexByInts(int32_t count, const TIndArray& keys, TIndArray& order, bool ascending) {
  SortIndex(count, keys, order, ascending);
}

void SortIndexBySingles(int32_t count, const TSingleArray& keys, TIndArray& order, bool ascending) {
  SortIndex(count, keys, order, ascending);
}
