/*
 * Keeps parallel vectors of owned blocks and their sizes, indexed by entry. A null block marks a
 * free entry, and TotalDataChains_ counts the occupied ones.
 */
#include "basics/temp_container.h"

#include <algorithm>
#include <cstring>

#include "basics/assertion.h"

TTempContainer::~TTempContainer() {
  // Going through DeleteData keeps the occupied count in step with its assertion.
  for (int32_t entry = 0; entry < EntryCount(); ++entry) DeleteData(entry);
}

int32_t TTempContainer::AddData(const void* data, int32_t size) {
  // A negative size is stored as 0.
  size = std::max(size, 0);
  // The first null slot is reused, so the lowest free entry is taken.
  auto freeEntry = std::find(Blocks_.begin(), Blocks_.end(), nullptr);
  int32_t entry = int32_t(freeEntry - Blocks_.begin());
  if (freeEntry == Blocks_.end()) {
    Blocks_.emplace_back();
    // Both vectors grow together, so every entry has a size.
    BlockSizes_.push_back(0);
  }
  // A block of zero bytes still marks the entry as occupied.
  Blocks_[entry] = std::make_unique<uint8_t[]>(std::max(size, 1));
  if (size > 0) std::memcpy(Blocks_[entry].get(), data, size_t(size));
  BlockSizes_[entry] = size;
  ++TotalDataChains_;
  return entry;
}

void TTempContainer::DeleteData(int32_t entry) {
  if (!IsEntry(entry) || !Blocks_[entry]) return;
  Blocks_[entry].reset();
  RC_ASSERT(--TotalDataChains_ >= 0, "TempData: TotalDataChains < 0");
}

uint8_t* TTempContainer::GetData(int32_t entry) const {
  return IsEntry(entry) ? Blocks_[entry].get() : nullptr;
}

int32_t TTempContainer::GetDataSize(int32_t entry) const {
  return IsEntry(entry) ? BlockSizes_[entry] : 0;
}

std::unique_ptr<uint8_t[]> TTempContainer::ExtractData(int32_t entry) {
  if (!IsEntry(entry) || !Blocks_[entry]) return nullptr;
  --TotalDataChains_;
  // Moving the block out leaves the slot null, so the entry is free for the next AddData.
  return std::move(Blocks_[entry]);
}
