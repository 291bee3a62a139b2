// The sound list file (".vsl"): a little-endian count, then one 81-byte record
// per sound naming it and the wave resource it plays. Reading checks the count
// against the bytes present, so a damaged file never drives an allocation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TDStream;

inline constexpr int32_t kSoundRecordBytes = 81;

struct TSoundRecord {
  std::string Name;          // at most 31 characters
  std::string ResourceName;  // the wave resource in the resource database
  uint8_t Looping = 0;       // 1 loops
  int32_t Reserved1 = 0;     // kept as read, unused by playback
  float Volume = 1.0f;
  int32_t Reserved2 = 0;     // kept as read, unused by playback
  int32_t Frequency = 0;     // Hz

  bool operator==(const TSoundRecord&) const = default;
};

// The count at the start of the list, and how many records the stream still
// holds whole (never more than the count, never negative): records differs from
// count when the count is damaged. 0, or -2 when there is no count to read.
int ReadSoundListCount(TDStream& stream, int32_t& count, int32_t& records);

// One record. The stream always moves past the record's bytes when they are
// there, so a damaged name costs only its own record. 0, or -2.
int ReadSoundRecord(TDStream& stream, TSoundRecord& record);
// 0, or -3 on a short write. Names longer than 31 characters are cut.
int WriteSoundRecord(TDStream& stream, const TSoundRecord& record);

// The whole list: every record that reads cleanly, in order. The status is the
// last failure (count or record), else 0.
int ReadSoundList(TDStream& stream, std::vector<TSoundRecord>& records);
int WriteSoundList(TDStream& stream, std::span<const TSoundRecord> records);
