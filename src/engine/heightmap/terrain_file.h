// The terrain file of a level: a 24-byte header followed by Width x Depth map
// words, row by row (Z outer, X inner), all little-endian.
//   0 "MAP:"   4 version (2; non-zero)   6 bytes per cell (4; non-zero)
//   8 reserved (8 bytes)   16 Width (16 bits)   18 Depth (16 bits)   20 reserved (4)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDStream;

inline constexpr int32_t kTerrainHeaderBytes = 24;
// Each side of a terrain grid is a power of two up to this.
inline constexpr int32_t kMaxTerrainSide = 4096;

struct TTerrainImage {
  int32_t Width = 0;
  int32_t Depth = 0;
  std::vector<uint32_t> Words;  // Width x Depth map words
};

// Reads a whole terrain file. Status: kStatusOk; kStatusBadSignature when the
// magic or a version field is wrong; kStatusReadFailed when a side is not a
// power of two from 1 to kMaxTerrainSide or the words run short. Image changes
// only on success.
int ReadTerrainFile(TDStream& Stream, TTerrainImage& Image);
// The same from the file of that name; kStatusReadFailed when it cannot be opened.
int ReadTerrainFile(const std::string& FileName, TTerrainImage& Image);
// Writes header and words; the stream's status.
int WriteTerrainFile(TDStream& Stream, const TTerrainImage& Image);
