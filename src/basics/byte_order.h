// Little-endian loads and stores of 32- and 64-bit fields in byte buffers:
// every file format of the system stores its integers and floats this way.
#pragma once

#include <bit>
#include <cstdint>

inline uint32_t LoadLE32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

inline void StoreLE32(uint8_t* bytes, uint32_t value) {
  bytes[0] = uint8_t(value);
  bytes[1] = uint8_t(value >> 8);
  bytes[2] = uint8_t(value >> 16);
  bytes[3] = uint8_t(value >> 24);
}

inline uint64_t LoadLE64(const uint8_t* bytes) {
  return uint64_t(LoadLE32(bytes)) | uint64_t(LoadLE32(bytes + 4)) << 32;
}

inline void StoreLE64(uint8_t* bytes, uint64_t value) {
  StoreLE32(bytes, uint32_t(value));
  StoreLE32(bytes + 4, uint32_t(value >> 32));
}

inline int32_t LoadLEInt32(const uint8_t* bytes) { return std::bit_cast<int32_t>(LoadLE32(bytes)); }
inline float LoadLESingle(const uint8_t* bytes) { return std::bit_cast<float>(LoadLE32(bytes)); }
inline double LoadLEDouble(const uint8_t* bytes) { return std::bit_cast<double>(LoadLE64(bytes)); }
