// The 32-byte name field of every file format: one length byte (at most 31),
// the characters, then padding. Names longer than 31 bytes are cut on writing;
// a length byte above 31 is damage, reported as a failed read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TDStream;

inline constexpr int kNameFieldBytes = 32;
inline constexpr int kNameFieldMaxLength = kNameFieldBytes - 1;

// Field in a buffer of kNameFieldBytes bytes. Decoding returns false on damage.
bool DecodeNameField(const uint8_t* field, std::string& name);
void EncodeNameField(std::string_view name, uint8_t* field);  // pads with zeros

// Field on a stream; status 0, or -2 for a short read or a damaged field, -3 for a short write.
int ReadNameField(TDStream& stream, std::string& name);
int WriteNameField(TDStream& stream, std::string_view name);
