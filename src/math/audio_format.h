// TAudioFormat: sample rate (bits 0-15), bits per sample (16-23), channels (24-31).
#pragma once

#include <cstdint>

using TAudioFormat = uint32_t;

struct TAudioFormatInfo {
  uint32_t Channels;
  uint32_t Bits;
  uint32_t Rate;
  uint32_t BlockSize;  // bytes per sample frame
};

// Rate must fit 16 bits: a larger one spills into the bits field.
constexpr TAudioFormat MakeAudioFormat(uint32_t Rate, uint32_t Bits, uint32_t Channels) {
  return Rate + (Bits << 16) + (Channels << 24);
}

constexpr TAudioFormatInfo UnpackAudioFormat(TAudioFormat Code) {
  const uint32_t channels = Code >> 24;
  return {channels, Code >> 16 & 0xFF, Code & 0xFFFF, (Code >> 19 & 0x1F) * channels};
}
