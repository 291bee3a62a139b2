// TMemoryDStream: a TDStream over bytes held in memory, for readers fed from a
// buffer (fuzzing, tests) and for writers that build a file before storing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "basics/data_stream.h"

class TMemoryDStream : public TDStream {
 public:
  // Reads from the given bytes; writes stop short once the contents would
  // exceed maxSize bytes, so callers can see how a full disk is handled.
  explicit TMemoryDStream(std::vector<uint8_t> bytes = {},
                          size_t maxSize = std::numeric_limits<int32_t>::max());

  int Open(int mode, int accessFlags) override;
  int Seek(int32_t position) override;
  int Read(void* buffer, int32_t count) override;
  int Write(const void* buffer, int32_t count) override;
  int Close() override { return kStatusOk; }

  const std::vector<uint8_t>& Bytes() const { return Bytes_; }

 private:
  std::vector<uint8_t> Bytes_;
  size_t MaxSize_;
};
