// Builds resource database files byte by byte, so tests can state exactly what
// a file holds, damaged fields included.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basics/byte_order.h"
#include "basics/name_field.h"

struct TRawEntry {
  std::string Name;
  std::string ClassName;  // "RC02" records
  int32_t Kind = 0;       // "RC01" records, as stored (1-based)
  int32_t Size = 0;
  int32_t HeaderBytes = 0;
  double Timestamp = 45000;
  std::vector<uint8_t> Data;  // header and payload as they follow the directory
};

class TRawDatabase {
 public:
  explicit TRawDatabase(const char* signature = "RC02") : Signature_(signature) {}

  TRawDatabase& Add(TRawEntry entry) {
    Entries_.push_back(std::move(entry));
    return *this;
  }

  // Count overrides the number of entries stored in the file header.
  std::vector<uint8_t> Bytes(int64_t count = -1) const {
    std::vector<uint8_t> bytes(Signature_.begin(), Signature_.end());
    AppendWord(bytes, 7);  // tag
    AppendWord(bytes, 1);  // revision
    AppendWord(bytes, uint32_t(count < 0 ? int64_t(Entries_.size()) : count));
    bool rc02 = Signature_ == "RC02";
    for (const TRawEntry& entry : Entries_) {
      AppendName(bytes, entry.Name);
      if (rc02)
        AppendName(bytes, entry.ClassName);
      else
        AppendWord(bytes, uint32_t(entry.Kind));
      AppendWord(bytes, uint32_t(entry.Size));
      AppendWord(bytes, uint32_t(entry.HeaderBytes));
      AppendWord(bytes, 0);  // offset
      if (!rc02) AppendWord(bytes, 0);  // object
      uint64_t time;
      std::memcpy(&time, &entry.Timestamp, 8);
      AppendWord(bytes, uint32_t(time));
      AppendWord(bytes, uint32_t(time >> 32));
    }
    for (const TRawEntry& entry : Entries_) bytes.insert(bytes.end(), entry.Data.begin(), entry.Data.end());
    return bytes;
  }

  static void AppendWord(std::vector<uint8_t>& bytes, uint32_t word) {
    uint8_t le[4];
    StoreLE32(le, word);
    bytes.insert(bytes.end(), le, le + 4);
  }

  static void AppendName(std::vector<uint8_t>& bytes, const std::string& name) {
    uint8_t field[kNameFieldBytes];
    EncodeNameField(name, field);
    bytes.insert(bytes.end(), field, field + kNameFieldBytes);
  }

 private:
  std::string Signature_;
  std::vector<TRawEntry> Entries_;
};

// A text entry: header (format 0, count) and the text.
inline TRawEntry RawText(const std::string& name, const std::string& text, double timestamp = 45000) {
  TRawEntry entry{name, "TTextResource", 7, int32_t(text.size()), 8, timestamp, {}};
  TRawDatabase::AppendWord(entry.Data, 0);
  TRawDatabase::AppendWord(entry.Data, uint32_t(text.size()));
  entry.Data.insert(entry.Data.end(), text.begin(), text.end());
  return entry;
}
