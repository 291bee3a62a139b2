// The installation folder being built. Files are written by the engine's own
// writers into memory and stored (atomically) only when their bytes differ
// from what is on disk, so that an unchanged file keeps its time stamp; files
// that a run no longer produces can be swept out of a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TDStream;

class TOutputFolder {
 public:
  explicit TOutputFolder(std::filesystem::path Root);

  // Stores the file Name (relative to the folder, '/' separated) with the
  // bytes that Write puts into a stream; Write returns a stream status.
  void Store(const std::string& Name, const std::function<int(TDStream&)>& Write);
  void StoreBytes(const std::string& Name, const std::vector<uint8_t>& Bytes);
  // Deletes the files of Folder whose name ends in Extension that this run did not store.
  void RemoveUnstored(const std::string& Folder, std::string_view Extension);

  const std::filesystem::path& Root() const { return Root_; }
  int32_t Written() const { return Written_; }
  int32_t Unchanged() const { return Unchanged_; }
  int32_t Removed() const { return Removed_; }

 private:
  std::filesystem::path Root_;
  std::set<std::filesystem::path> Stored_;
  int32_t Written_ = 0, Unchanged_ = 0, Removed_ = 0;
};
