// Reading and writing the records of the sound list file.
#include "engine/audio/sound_list_file.h"

#include <algorithm>
#include <bit>

#include "basics/byte_order.h"
#include "basics/data_stream.h"
#include "basics/name_field.h"

namespace {

// Field offsets inside a record.
constexpr int kNameAt = 0;
constexpr int kResourceNameAt = 32;
// A record holds two 32-byte name fields (bytes 0..63), one looping byte at 64, then four 4-byte
// little-endian fields at 65, 69, 73 and 77. The record ends at 81 = kSoundRecordBytes. These
// fields are unaligned and are read and written byte-wise.
constexpr int kLoopingAt = 64;
constexpr int kReserved1At = 65;
constexpr int kVolumeAt = 69;
constexpr int kReserved2At = 73;
constexpr int kFrequencyAt = 77;

}  // namespace

int ReadSoundListCount(TDStream& stream, int32_t& count, int32_t& records) {
  // This is cleared first, so a failed count read reports no records.
  records = 0;
  if (ReadInt32(stream, count) != kStatusOk) return kStatusReadFailed;
  // Only whole records count: with 200 bytes left, 200 / 81 gives 2.
  const int64_t whole = stream.Remaining() / uint32_t(kSoundRecordBytes);
  // A negative count gives 0, and a count of 5 with 2 whole records gives 2. The allocation in
  // ReadSoundList is bounded by this value.
  records = int32_t(std::clamp<int64_t>(count, 0, whole));
  return kStatusOk;
}

int ReadSoundRecord(TDStream& stream, TSoundRecord& record) {
  uint8_t bytes[kSoundRecordBytes];
  // All 81 bytes are read before anything is decoded, so a bad name still leaves the stream at the
  // next record.
  if (stream.Read(bytes, kSoundRecordBytes) != kStatusOk) return kStatusReadFailed;
  if (!DecodeNameField(bytes + kNameAt, record.Name) ||
      !DecodeNameField(bytes + kResourceNameAt, record.ResourceName))
    return kStatusReadFailed;
  record.Looping = bytes[kLoopingAt];
  record.Reserved1 = LoadLEInt32(bytes + kReserved1At);
  // Volume is the little-endian bit pattern of an IEEE single; WriteSoundRecord stores it through
  // bit_cast to match.
  record.Volume = LoadLESingle(bytes + kVolumeAt);
  record.Reserved2 = LoadLEInt32(bytes + kReserved2At);
  record.Frequency = LoadLEInt32(bytes + kFrequencyAt);
  return kStatusOk;
}

int WriteSoundRecord(TDStream& stream, const TSoundRecord& record) {
  uint8_t bytes[kSoundRecordBytes];
  EncodeNameField(record.Name, bytes + kNameAt);
  EncodeNameField(record.ResourceName, bytes + kResourceNameAt);
  bytes[kLoopingAt] = record.Looping;
  StoreLE32(bytes + kReserved1At, uint32_t(record.Reserved1));
  StoreLE32(bytes + kVolumeAt, std::bit_cast<uint32_t>(record.Volume));
  StoreLE32(bytes + kReserved2At, uint32_t(record.Reserved2));
  StoreLE32(bytes + kFrequencyAt, uint32_t(record.Frequency));
  // Any write status other than success is reported as a write failure.
  return stream.Write(bytes, kSoundRecordBytes) == kStatusOk ? kStatusOk : kStatusWriteFailed;
}

int ReadSoundList(TDStream& stream, std::vector<TSoundRecord>& records) {
  records.clear();
  int32_t count = 0, whole = 0;
  if (ReadSoundListCount(stream, count, whole) != kStatusOk) return kStatusReadFailed;
  // A count that differs from the number of whole records marks the list as damaged, but every
  // whole record is still read.
  int status = whole == count ? kStatusOk : kStatusReadFailed;
  records.reserve(size_t(whole));
  for (int32_t i = 0; i < whole; ++i) {
    TSoundRecord record;
    // A failed record is dropped and the loop goes on, since its bytes were already consumed.
    if (ReadSoundRecord(stream, record) == kStatusOk)
      records.push_back(std::move(record));
    else
      status = kStatusReadFailed;
  }
  return status;
}

int WriteSoundList(TDStream& stream, std::span<const TSoundRecord> records) {
  if (WriteInt32(stream, int32_t(records.size())) != kStatusOk) return kStatusWriteFailed;
  for (const TSoundRecord& record : records)
    if (WriteSoundRecord(stream, record) != kStatusOk) return kStatusWriteFailed;
  return kStatusOk;
}
