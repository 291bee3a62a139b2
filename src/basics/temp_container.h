// TTempContainer: numbered heap blocks, so fixed-size command records can refer
// to variable-size data by entry index. Entries are reused lowest first and are
// never renumbered while the container lives. AddValue and TakeValue carry one
// plain value of a type through an entry.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TTempContainer {
 public:
  TTempContainer() = default;
  virtual ~TTempContainer();
  TTempContainer(const TTempContainer&) = delete;
  TTempContainer& operator=(const TTempContainer&) = delete;

  // Copies size bytes into a new block; returns its entry.
  virtual int32_t AddData(const void* data, int32_t size);
  // Frees the entry's block; nothing for a free or unknown entry.
  virtual void DeleteData(int32_t entry);
  // The block (still owned here), or null for a free or unknown entry.
  virtual uint8_t* GetData(int32_t entry) const;
  // Size last stored in the entry (kept after DeleteData); 0 for an unknown entry.
  virtual int32_t GetDataSize(int32_t entry) const;
  // Hands the entry's block to the caller and frees the entry.
  virtual std::unique_ptr<uint8_t[]> ExtractData(int32_t entry);

  // A copy of value in a new entry; returns the entry.
  template <typename T>
  int32_t AddValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return AddData(&value, int32_t(sizeof(T)));
  }
  // Frees the entry and returns its value when it holds one of T's size;
  // nothing for a free or unknown entry or a block of another size.
  template <typename T>
  std::optional<T> TakeValue(int32_t entry) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
    std::optional<T> value;
    if (GetData(entry) && GetDataSize(entry) == int32_t(sizeof(T)))
      std::memcpy(&value.emplace(), GetData(entry), sizeof(T));
    DeleteData(entry);
    return value;
  }

  int32_t TotalDataChains() const { return TotalDataChains_; }
  int32_t EntryCount() const { return int32_t(Blocks_.size()); }

 private:
  bool IsEntry(int32_t entry) const { return entry >= 0 && entry < EntryCount(); }

  int32_t TotalDataChains_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> Blocks_;
  std::vector<int32_t> BlockSizes_;
};
