// Look-up in the small tables that map the names written in the data
// sources (generators, operations, formats) to their values.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

template <typename TValue, size_t N>
using TNameTable = std::array<std::pair<std::string_view, TValue>, N>;

// The value of that name, or null.
template <typename TValue, size_t N>
const TValue* FindNamed(const TNameTable<TValue, N>& Table, std::string_view Name) {
  for (const auto& [name, value] : Table)
    if (name == Name) return &value;
  return nullptr;
}
