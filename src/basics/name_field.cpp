/*
 * Converts names to and from the fixed 32-byte field, either in a buffer or through a TDStream.
 * Reading decodes only after a full-field read, and writing encodes before writing the whole
 * field.
 */
#include "basics/name_field.h"

#include <algorithm>
#include <cstring>

#include "basics/data_stream.h"

bool DecodeNameField(const uint8_t* field, std::string& name) {
  // Lengths 0..31 pass, and bytes after the length are never looked at.
  if (field[0] > kNameFieldMaxLength) return false;
  name.assign(reinterpret_cast<const char*>(field + 1), field[0]);
  return true;
}

void EncodeNameField(std::string_view name, uint8_t* field) {
  size_t length = std::min(name.size(), size_t(kNameFieldMaxLength));
  // Zeroing first leaves the padding after the characters all zeros.
  std::memset(field, 0, kNameFieldBytes);
  field[0] = uint8_t(length);
  std::memcpy(field + 1, name.data(), length);
}

int ReadNameField(TDStream& stream, std::string& name) {
  uint8_t field[kNameFieldBytes];
  int status = stream.Read(field, kNameFieldBytes);
  // A stream failure is returned unchanged; only a damaged length becomes kStatusReadFailed.
  if (status != kStatusOk) return status;
  return DecodeNameField(field, name) ? kStatusOk : kStatusReadFailed;
}

int WriteNameField(TDStream& stream, std::string_view name) {
  uint8_t field[kNameFieldBytes];
  EncodeNameField(name, field);
  return stream.Write(field, kNameFieldBytes);
}
