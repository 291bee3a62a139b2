// TTempContainer: numbered heap blocks, so fixed-size command records can refer
// to variable-size data by entry index. Entries are reused lowest first and are
// never renumbered while the container lives.
#pragma once

#include <cstdint>
#include <memory>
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

  int32_t TotalDataChains() const { return TotalDataChains_; }
  int32_t EntryCount() const { return int32_t(Blocks_.size()); }

 private:
  bool IsEntry(int32_t entry) const { return entry >= 0 && entry < EntryCount(); }

  int32_t TotalDataChains_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> Blocks_;
  std::vector<int32_t> BlockSizes_;
};
