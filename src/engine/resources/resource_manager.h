// TResourceManager, the resource database: a directory of named resources read
// from an ".rdb" file ("RC01" or "RC02"), each resource loaded from the file on
// its first GetResource; written back as "RC02", replacing the file atomically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resource.h"

class TDStream;

struct TResourceEntry {
  std::string Name;       // at most 31 characters
  int32_t Kind = 0;       // index into the class registry
  int32_t Size = 0;       // payload bytes
  int32_t HeaderBytes = 0;
  int32_t Offset = 0;     // of the header, relative to the data area
  double Timestamp = 0;   // days since 30 December 1899, local time
  int32_t State = kResourceUnread;
  std::shared_ptr<TResource> Resource;  // shared with a database it was merged from
};

// Registry indexes of the kinds the engine asks for by role.
struct TResourceKinds {
  int32_t Image, Texture, Array, IndexArray, ExtraArray, Font, Audio, Path, Text, Script;
};

class TResourceManager {
 public:
  // Registers the built-in classes (extraClasses between script and audio) and
  // loads the directory from stream when one is given; a missing or damaged
  // file leaves the database empty (call Load to see the status).
  explicit TResourceManager(TDStream* stream,
                            std::span<const TResourceClass* const> extraClasses = {});
  virtual ~TResourceManager();
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  void RegisterClass(const TResourceClass& resourceClass);
  // First registration with exactly this class name; -1 if none.
  int32_t ClassIndex(std::string_view className) const;
  const TResourceClass* ClassAt(int32_t kind) const;
  int32_t ClassCount() const { return int32_t(Classes_.size()); }
  const TResourceKinds& Kinds() const { return Kinds_; }

  // Reads the directory (not the resources) and keeps stream for loading on
  // demand. 0; -2 for a short or inconsistent directory; -4 for another format.
  // On failure the database is empty and LoadProblem says why.
  int Load(TDStream* stream);
  // What made the last Load fail, in words ("it is cut short: ..."); empty after success.
  const std::string& LoadProblem() const { return LoadProblem_; }

  // Null outside the directory; loads an unread resource first. A resource
  // whose bytes could not be read comes back without payload (HasPayload false).
  TResource* GetResource(int32_t index);
  int32_t GetState(int32_t index) const;
  // Setting kResourceLoaded on an unread entry reads it from the stream.
  void SetState(int32_t index, int32_t state);
  // First live entry whose name equals name ignoring case; -1 if none.
  int32_t FindByName(std::string_view name) const;
  int32_t IndexOf(const TResource* resource) const;

  // Appends an entry at the end of the data (the resource's LoadState becomes
  // the entry's state: set kResourceLoaded on a resource built in memory).
  // A live entry of exactly that name wins: its index with bit 31 set (< 0).
  int32_t AddResource(std::string_view name, std::shared_ptr<TResource> resource);
  // Marks the entry deleted; it keeps its index until the program ends.
  void DeleteResource(int32_t index);
  // Takes over other's entries: missing names always; present ones with mode 2,
  // or with mode 1 when other's timestamp is strictly later. Returns how many.
  int32_t MergeFrom(TResourceManager& other, int32_t mode);
  // Offsets from the class header sizes and payload sizes; false on a bad kind.
  virtual bool ComputeOffsets(bool countDeleted);

  // Writes the live entries as "RC02" to stream, which becomes the database's
  // stream. 0, or -3 when a write fails or a resource has no payload to write.
  // Saving onto the database's own stream reads everything still unread first;
  // a file stream's file is then replaced atomically (SaveToFile) and reopened.
  int SaveTo(TDStream& stream);
  // Writes the database to the named file through a temporary sibling, so a
  // failed save leaves the old file whole; the stream stays the database's.
  int SaveToFile(const std::string& fileName);
  // SaveTo the database's own stream.
  int Save();

  // Frees every payload and empties the directory.
  void Clear();
  // Clear, then empties the class registry.
  void Reset();

  int32_t Count() const { return int32_t(Entries_.size()); }
  const TResourceEntry& Entry(int32_t index) const { return Entries_[size_t(index)]; }
  void SetTimestamp(int32_t index, double timestamp) { Entries_[size_t(index)].Timestamp = timestamp; }
  TDStream* Stream() const { return Stream_; }
  int32_t Tag() const { return Tag_; }
  int32_t Revision() const { return Revision_; }
  int32_t DataStart() const { return DataStart_; }
  int32_t DataEnd() const { return DataEnd_; }
  bool Modified() const { return Modified_; }

  // Called by a resource whose payload size changes.
  void SetEntrySize(const TResource* resource, int32_t size);

  // Told the index of an entry whose header or payload cannot be read from the
  // stream when it is first used: once, since the entry is not read again.
  std::function<void(int32_t index)> OnUnreadable;

 private:
  bool IsIndex(int32_t index) const { return index >= 0 && index < Count(); }
  bool IsLive(int32_t index) const { return Entries_[size_t(index)].State != kResourceDeleted; }
  // Empties the database after a failed Load; returns status.
  int Refuse(int status, std::string problem);
  int ReadDirectory(TDStream& stream, bool rc02, int32_t count);
  bool CreateResources();
  int WriteDatabase(TDStream& stream);

  TDStream* Stream_ = nullptr;
  int32_t DataStart_ = 0;
  int32_t Tag_ = -1;
  int32_t Revision_ = 0;
  std::vector<const TResourceClass*> Classes_;
  std::vector<TResourceEntry> Entries_;
  TResourceKinds Kinds_{};
  bool Modified_ = false;
  int32_t DataEnd_ = 0;
  std::string LoadProblem_;
};
