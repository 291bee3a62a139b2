// TDStream, the byte stream every file reader and writer of the engine goes
// through, with status-code results instead of exceptions for short transfers,
// and the little-endian field helpers built on it.
#pragma once

#include <cstdint>

// Status codes of stream operations and of the readers and writers above them.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusReadFailed = -2;    // fewer bytes than asked, or bad data
inline constexpr int kStatusWriteFailed = -3;   // fewer bytes stored than asked
inline constexpr int kStatusBadSignature = -4;  // a file of another format
inline constexpr int kStatusSeekFailed = 5;

// Open modes.
inline constexpr int kOpenRead = 1;    // existing file, read-only
inline constexpr int kOpenCreate = 2;  // create, or empty an existing file
inline constexpr int kOpenAppend = 3;  // read/write at the end; created when missing
// The access flags every caller passes; streams ignore them.
inline constexpr int kDefaultAccess = 0x22;

class TDStream {
 public:
  virtual ~TDStream() = default;

  virtual int Open(int mode, int accessFlags) = 0;
  virtual int Seek(int32_t position) = 0;
  // Reads up to count bytes, advancing Position by what was read; -2 if short.
  virtual int Read(void* buffer, int32_t count) = 0;
  // Writes up to count bytes, advancing Position; Size becomes Position; -3 if short.
  virtual int Write(const void* buffer, int32_t count) = 0;
  virtual int Close() = 0;

  // Bytes between Position and the end: what a reader may still ask for, so
  // that a count read from a file can be checked before anything is allocated.
  uint32_t Remaining() const {
    return Position >= 0 && uint32_t(Position) < Size ? Size - uint32_t(Position) : 0;
  }

  int32_t Position = 0;
  uint32_t Size = 0;
};

// Whether count records of at least recordBytes each can still follow: the
// check every reader makes before it allocates or loops over a stored count.
inline bool RecordsFit(const TDStream& stream, int32_t count, uint64_t recordBytes) {
  return count >= 0 && uint64_t(count) * recordBytes <= stream.Remaining();
}

// Fields stored little-endian; each returns the stream's status.
int ReadInt32(TDStream& stream, int32_t& value);
int ReadUInt32(TDStream& stream, uint32_t& value);
int ReadSingle(TDStream& stream, float& value);
int ReadDouble(TDStream& stream, double& value);
int WriteInt32(TDStream& stream, int32_t value);
int WriteUInt32(TDStream& stream, uint32_t value);
int WriteSingle(TDStream& stream, float value);
int WriteDouble(TDStream& stream, double value);
