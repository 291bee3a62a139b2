/*
 * Moves, grows and streams the fixed-size items reached through Items_. Growth goes through the
 * virtual SetCapacity so the storage can follow, and items are written and read as 32-bit words in
 * little-endian order.
 */
#include "basics/queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "basics/assertion.h"
#include "basics/byte_order.h"
#include "basics/data_stream.h"

// The base version only records the number and allocates nothing.
void TQueue::SetCapacity(uint32_t capacity) { Capacity_ = capacity; }

void TQueue::Delete(int32_t index) {
  RC_ASSERT(index >= 0 && index < Count_, "CommandQueue.Delete: Index out of bounds");
  --Count_;
  // Deleting the last item copies nothing; the count alone drops it.
  if (index < Count_) std::memcpy(ItemAt(index), ItemAt(Count_), size_t(ItemSize_));
}

void TQueue::Remove(int32_t index, int32_t n) {
  if (n == 0) return;
  RC_ASSERT(Count_ >= 0 && index >= 0 && n > 0 && int64_t(index) + n - 1 < Count_,
            "CommandQueue.Remove: Index out of bounds");
  // Example: Count 10, index 2, n 3 gives behind 5, so items 5..9 move to 2..6 and Count becomes
  // 7. memmove is used because the ranges overlap.
  int32_t behind = Count_ - index - n;
  if (behind > 0) std::memmove(ItemAt(index), ItemAt(index + n), size_t(behind) * size_t(ItemSize_));
  Count_ -= n;
}

void TQueue::Reset() {
  Count_ = 0;
  Capacity_ = 0;
  Items_ = nullptr;
}

uint8_t* TQueue::AppendSlot() {
  // A Growth of zero or less still grows by one. SetCapacity runs before ItemAt, so the slot is
  // addressed in the grown storage.
  if (uint32_t(Count_) + 1 > Capacity_) SetCapacity(Capacity_ + uint32_t(std::max(Growth_, 1)));
  return ItemAt(Count_++);
}

int TQueue::SaveToStream(TDStream& stream) const {
  if (WriteInt32(stream, Count_) != kStatusOk) return kStatusWriteFailed;
  std::vector<uint8_t> bytes(size_t(Count_) * size_t(ItemSize_));
  // Steps in 4-byte words, so ItemSize must be a multiple of 4.
  for (size_t offset = 0; offset < bytes.size(); offset += 4) {
    uint32_t word;
    std::memcpy(&word, Items_ + offset, 4);
    StoreLE32(bytes.data() + offset, word);
  }
  return stream.Write(bytes.data(), int32_t(bytes.size())) == kStatusOk ? kStatusOk
                                                                         : kStatusWriteFailed;
}

int TQueue::LoadFromStream(TDStream& stream) {
  // Count starts at 0, so any failure leaves an empty queue.
  Count_ = 0;
  int32_t count;
  // A count that needs more bytes than the stream has left is refused before anything is
  // allocated.
  if (ReadInt32(stream, count) != kStatusOk || count < 0 ||
      uint64_t(count) * uint64_t(ItemSize_) > stream.Remaining())
    return kStatusReadFailed;
  // Capacity is set before copying, so Items_ has room for count items.
  SetCapacity(uint32_t(count));
  std::vector<uint8_t> bytes(size_t(count) * size_t(ItemSize_));
  if (stream.Read(bytes.data(), int32_t(bytes.size())) != kStatusOk) return kStatusReadFailed;
  for (size_t offset = 0; offset < bytes.size(); offset += 4) {
    uint32_t word = LoadLE32(bytes.data() + offset);
    std::memcpy(Items_ + offset, &word, 4);
  }
  Count_ = count;
  return kStatusOk;
}
