/*
 * Implements the little-endian field helpers on top of TDStream. Each reader fills a four- or
 * eight-byte buffer through Read and decodes it only when that succeeds, so a short read leaves
 * the caller's value as it was. Each writer encodes into a buffer and returns Write's status.
 * Integers and singles share the 32-bit path and keep its bit pattern.
 */
#include "basics/data_stream.h"

#include <bit>

#include "basics/byte_order.h"

int ReadUInt32(TDStream& stream, uint32_t& value) {
  uint8_t bytes[4];
  int status = stream.Read(bytes, 4);
  if (status == kStatusOk) value = LoadLE32(bytes);
  return status;
}

int ReadInt32(TDStream& stream, int32_t& value) {
  uint32_t word;
  int status = ReadUInt32(stream, word);
  // bit_cast keeps the bits unchanged, so the word 0xFFFFFFFF reads as -1.
  if (status == kStatusOk) value = std::bit_cast<int32_t>(word);
  return status;
}

int ReadSingle(TDStream& stream, float& value) {
  uint32_t word;
  int status = ReadUInt32(stream, word);
  if (status == kStatusOk) value = std::bit_cast<float>(word);
  return status;
}

int ReadDouble(TDStream& stream, double& value) {
  uint8_t bytes[8];
  int status = stream.Read(bytes, 8);
  if (status == kStatusOk) value = LoadLEDouble(bytes);
  return status;
}

int WriteUInt32(TDStream& stream, uint32_t value) {
  uint8_t bytes[4];
  StoreLE32(bytes, value);
  return stream.Write(bytes, 4);
}

int WriteInt32(TDStream& stream, int32_t value) {
  return WriteUInt32(stream, std::bit_cast<uint32_t>(value));
}

int WriteSingle(TDStream& stream, float value) {
  return WriteUInt32(stream, std::bit_cast<uint32_t>(value));
}

int WriteDouble(TDStream& stream, double value) {
  uint8_t bytes[8];
  StoreLE64(bytes, std::bit_cast<uint64_t>(value));
  return stream.Write(bytes, 8);
}
