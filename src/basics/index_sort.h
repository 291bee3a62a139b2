// Index sorts for sortable tables: order receives the permutation of 0..count-1
// that lists the keys ascending (or descending); the keys stay where they are.
// The order array must already hold count elements.
#pragma once

#include <cstdint>

#include "basics/lists.h"

void SortIndexByStrings(int32_t count, const TStringArray& keys, TIndArray& order, bool ascending);
void SortIndexByInts(int32_t count, const TIndArray& keys, TIndArray& order, bool ascending);
void SortIndexBySingles(int32_t count, const TSingleArray& keys, TIndArray& order, bool ascending);
