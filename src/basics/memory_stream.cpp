/*
 * Keeps a whole stream's contents in one byte vector. Open resets the position, and for create
 * also the contents. Read and Write work at Position, with Write growing the vector up to MaxSize_
 * and leaving Size at the end of the last write.
 */
#include "basics/memory_stream.h"

#include <algorithm>
#include <cstring>

TMemoryDStream::TMemoryDStream(std::vector<uint8_t> bytes, size_t maxSize)
    : Bytes_(std::move(bytes)), MaxSize_(maxSize) {
  Size = uint32_t(Bytes_.size());
}

int TMemoryDStream::Open(int mode, int /*accessFlags*/) {
  if (mode == kOpenCreate) Bytes_.clear();
  Size = uint32_t(Bytes_.size());
  // Append puts the position at the current end, so the next write extends the bytes.
  Position = mode == kOpenAppend ? int32_t(Size) : 0;
  return kStatusOk;
}

int TMemoryDStream::Seek(int32_t position) {
  if (position < 0) return kStatusSeekFailed;
  Position = position;
  return kStatusOk;
}

int TMemoryDStream::Read(void* buffer, int32_t count) {
  if (count < 0) return kStatusReadFailed;
  // A position past the end reads nothing: start is clamped to the size, got is 0, and any nonzero
  // count fails.
  size_t start = std::min(size_t(Position), Bytes_.size());
  size_t got = std::min(size_t(count), Bytes_.size() - start);
  if (got > 0) std::memcpy(buffer, Bytes_.data() + start, got);
  // A short read still copies and steps over the bytes that were there.
  Position += int32_t(got);
  return got == size_t(count) ? kStatusOk : kStatusReadFailed;
}

int TMemoryDStream::Write(const void* buffer, int32_t count) {
  if (count < 0) return kStatusWriteFailed;
  size_t start = size_t(Position);
  // Example: with MaxSize_ 10, Position 8 and count 4, put is 2; those two bytes are stored and
  // the call reports a failed write.
  size_t put = start >= MaxSize_ ? 0 : std::min(size_t(count), MaxSize_ - start);
  // A write after a seek past the end fills the gap with zeros through resize.
  if (start + put > Bytes_.size()) Bytes_.resize(start + put);
  if (put > 0) std::memcpy(Bytes_.data() + start, buffer, put);
  Position += int32_t(put);
  Size = uint32_t(Position);
  return put == size_t(count) ? kStatusOk : kStatusWriteFailed;
}
