// TResourceManager's file side: reading the "RC01"/"RC02" directory with every
// count and size checked against the bytes present, and writing "RC02".
#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "basics/atomic_file.h"
#include "basics/byte_order.h"
#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "basics/name_field.h"
#include "basics/text.h"
#include "engine/resources/resource_manager.h"

namespace {

// Signature, Tag_, Revision_ and the entry count, four bytes each.
constexpr int32_t kHeaderBytes = 16;
// The older record holds a name field, a 1-based kind number, size, header bytes and a timestamp.
constexpr int32_t kRc01RecordBytes = 60;
// RC02 holds a second name field with the class name in place of the kind number, so a record
// names its class instead of depending on registry order.
constexpr int32_t kRc02RecordBytes = 84;

}  // namespace

// Stream_ is set even when loading fails. Clear runs before any read, so a refused file leaves an
// empty database and LoadProblem_ says why.
int TResourceManager::Load(TDStream* stream) {
  Stream_ = stream;
  Clear();
  LoadProblem_.clear();
  if (!stream) return Refuse(kStatusReadFailed, "there is nothing to read it from");
  char signature[4];
  if (stream->Read(signature, 4) != kStatusOk) return Refuse(kStatusReadFailed, "it ends inside its header");
  bool rc02 = std::memcmp(signature, "RC02", 4) == 0;
  if (!rc02 && std::memcmp(signature, "RC01", 4) != 0)
    return Refuse(kStatusBadSignature, "it is not a resource database (it starts with neither RC01 nor RC02)");
  int32_t count;
  if (ReadInt32(*stream, Tag_) != kStatusOk || ReadInt32(*stream, Revision_) != kStatusOk ||
      ReadInt32(*stream, count) != kStatusOk)
    return Refuse(kStatusReadFailed, "it ends inside its header");

  // The directory is read first, then one resource object is made per entry; payloads stay in the
  // file, and each entry is marked unread.
  int status = ReadDirectory(*stream, rc02, count);
  if (status == kStatusOk && !CreateResources()) status = Refuse(kStatusReadFailed, "its resources cannot be made");
  if (status != kStatusOk) return status;
  Modified_ = false;
  return kStatusOk;
}

// Every refusal goes through here, so any entries read before the failure are dropped.
int TResourceManager::Refuse(int status, std::string problem) {
  Clear();
  LoadProblem_ = std::move(problem);
  return status;
}

// Reads the directory records and checks them against the registry and the
// bytes that follow; offsets are recomputed from the sizes.
int TResourceManager::ReadDirectory(TDStream& stream, bool rc02, int32_t count) {
  int32_t recordBytes = rc02 ? kRc02RecordBytes : kRc01RecordBytes;
  if (count < 0) return Refuse(kStatusReadFailed, "its entry count is negative (" + std::to_string(count) + ")");
  // Both checks are done in 64 bits before allocating. The directory must fit in what remains of
  // the stream, and DataStart_ must fit in int32. Example: 1,000 RC02 records need 84,000 bytes.
  if (int64_t(count) * recordBytes > int64_t(stream.Remaining()) ||
      kHeaderBytes + int64_t(count) * recordBytes > INT32_MAX)
    return Refuse(kStatusReadFailed, "its directory of " + std::to_string(count) + " entries runs past the end of the file");
  std::vector<uint8_t> records(size_t(count) * size_t(recordBytes));
  if (stream.Read(records.data(), int32_t(records.size())) != kStatusOk)
    return Refuse(kStatusReadFailed, "its directory cannot be read");
  // The check above keeps this product within int32.
  DataStart_ = kHeaderBytes + count * recordBytes;

  Entries_.resize(size_t(count));
  for (int32_t index = 0; index < count; ++index) {
    const uint8_t* record = records.data() + size_t(index) * size_t(recordBytes);
    TResourceEntry& entry = Entries_[size_t(index)];
    const std::string which = "entry " + std::to_string(index);
    if (!DecodeNameField(record, entry.Name)) return Refuse(kStatusReadFailed, which + " has a damaged name");
    const std::string named = which + " \"" + entry.Name + "\"";
    const uint8_t* fields = record + kNameFieldBytes;
    std::string kindName;
    if (rc02) {
      if (!DecodeNameField(fields, kindName)) return Refuse(kStatusReadFailed, named + " has a damaged class name");
      entry.Kind = ClassIndex(kindName);
      // Index arrays are stored as TArrayResource and told apart by name.
      if (entry.Kind == Kinds_.Array && SameText(std::string_view(entry.Name).substr(0, 4), "IND_"))
        entry.Kind = Kinds_.IndexArray;
      kindName = "class \"" + kindName + "\"";
      fields += kNameFieldBytes;
    } else {
      int32_t storedKind = LoadLEInt32(fields);  // 1-based
      // A stored 0 or below becomes -1 rather than a valid kind.
      entry.Kind = storedKind > 0 ? storedKind - 1 : -1;
      kindName = "kind " + std::to_string(storedKind);
      fields += 4;
    }
    entry.Size = LoadLEInt32(fields);
    entry.HeaderBytes = LoadLEInt32(fields + 4);
    // In RC02 the stored offset lies between the header bytes and the timestamp and is not read,
    // since offsets are recomputed from the sizes.
    entry.Timestamp = LoadLEDouble(fields + (rc02 ? 12 : 16));
    entry.State = kResourceUnread;
    const TResourceClass* resourceClass = ClassAt(entry.Kind);
    if (!resourceClass) return Refuse(kStatusReadFailed, named + " is of the unknown " + kindName);
    if (entry.Size < 0) return Refuse(kStatusReadFailed, named + " has a negative size");
    // Offsets are derived from sizes and header bytes, so a header size that disagrees with the
    // class would misplace every later resource.
    if (entry.HeaderBytes != resourceClass->HeaderSize)
      return Refuse(kStatusReadFailed, named + " has a header of " + std::to_string(entry.HeaderBytes) +
                                           " bytes where its class has " + std::to_string(resourceClass->HeaderSize));
  }
  if (!ComputeOffsets(true)) return Refuse(kStatusReadFailed, "its resources add up to more than 2 GB");
  // DataEnd_ is counted from DataStart_: the last entry's offset plus its header and payload.
  DataEnd_ = count == 0 ? 0 : Entries_.back().Offset + Entries_.back().Size + Entries_.back().HeaderBytes;
  // Example: DataStart_ 100 and DataEnd_ 900 need a file of at least 1,000 bytes.
  if (int64_t(DataStart_) + DataEnd_ > int64_t(stream.Size))
    return Refuse(kStatusReadFailed, "it is cut short: its resources end at byte " +
                                         std::to_string(int64_t(DataStart_) + DataEnd_) + ", the file has " +
                                         std::to_string(stream.Size) + " bytes");
  return kStatusOk;
}

bool TResourceManager::CreateResources() {
  for (TResourceEntry& entry : Entries_) {
    // The class comes from entry.Kind, which ReadDirectory has already checked against ClassAt;
    // format starts at 0 until the header is read.
    entry.Resource = Classes_[size_t(entry.Kind)]->Create(this, 0, entry.Size, entry.Kind);
    if (!entry.Resource) return false;
  }
  return true;
}

int TResourceManager::WriteDatabase(TDStream& stream) {
  if (!ComputeOffsets(true)) return kStatusWriteFailed;
  // The revision only grows: at the top it stays there rather than wrap below older files.
  if (Revision_ < INT32_MAX) ++Revision_;
  // Only live entries are written, so the count and the records are compacted and deleted entries
  // vanish from the file.
  int32_t live = 0;
  for (int32_t index = 0; index < Count(); ++index) live += IsLive(index) ? 1 : 0;
  if (stream.Write("RC02", 4) != kStatusOk || WriteInt32(stream, Tag_) != kStatusOk ||
      WriteInt32(stream, Revision_) != kStatusOk || WriteInt32(stream, live) != kStatusOk)
    return kStatusWriteFailed;

  std::vector<uint8_t> records(size_t(live) * kRc02RecordBytes);
  uint8_t* record = records.data();
  for (int32_t index = 0; index < Count(); ++index) {
    if (!IsLive(index)) continue;
    const TResourceEntry& entry = Entries_[size_t(index)];
    EncodeNameField(entry.Name, record);
    // The class name comes from the resource object itself, so it always matches the header that
    // its SaveToStream writes.
    EncodeNameField(entry.Resource->GetClass().Name, record + 32);
    StoreLE32(record + 64, uint32_t(entry.Size));
    StoreLE32(record + 68, uint32_t(entry.HeaderBytes));
    StoreLE32(record + 72, uint32_t(entry.Offset));
    StoreLE64(record + 76, std::bit_cast<uint64_t>(entry.Timestamp));
    record += kRc02RecordBytes;
  }
  if (stream.Write(records.data(), int32_t(records.size())) != kStatusOk) return kStatusWriteFailed;

  // Resources follow the records in directory order, the same order the offsets are computed in on
  // load.
  for (int32_t index = 0; index < Count(); ++index)
    if (IsLive(index) && GetResource(index)->SaveToStream(stream) != kStatusOk)
      return kStatusWriteFailed;
  return kStatusOk;
}

int TResourceManager::SaveTo(TDStream& stream) {
  auto* file = dynamic_cast<TFileDStream*>(&stream);
  // Saving onto the file it was loaded from goes through an atomic replace rather than truncating
  // a file that still holds unread payloads.
  if (&stream == Stream_ && file) return SaveToFile(file->FileName());
  if (&stream == Stream_) {
    // The stream is about to be emptied: everything still unread is read first.
    for (int32_t index = 0; index < Count(); ++index)
      if (IsLive(index)) GetResource(index);
    stream.Close();
    stream.Open(kOpenCreate, 1);
  }
  int status = WriteDatabase(stream);
  if (status != kStatusOk) return status;
  // From now on, unread data is looked for in the stream just written.
  Stream_ = &stream;
  Modified_ = false;
  return kStatusOk;
}

int TResourceManager::SaveToFile(const std::string& fileName) {
  std::unique_ptr<TAtomicFile> file;
  try {
    file = std::make_unique<TAtomicFile>(fileName);
  } catch (const EInOutError&) {
    return kStatusWriteFailed;
  }
  // Reads whatever is still unread from the old file while writing the new one.
  int status = WriteDatabase(file->Stream());
  if (status != kStatusOk) return status;

  auto* own = dynamic_cast<TFileDStream*>(Stream_);
  std::error_code error;
  // The files are compared by identity, not by name string; if the check itself fails, replacesOwn
  // is false.
  bool replacesOwn = own && std::filesystem::equivalent(own->FileName(), file->FileName(), error);
  if (replacesOwn) own->Close();  // some systems refuse to rename over an open file
  status = file->Commit();
  // Reopened whether or not Commit succeeded, so the database still has a stream to read from.
  if (replacesOwn) own->Open(kOpenRead, kDefaultAccess);
  if (status == kStatusOk) Modified_ = false;
  return status;
}

// With no stream there is nowhere to save, and this returns the write-failure status.
int TResourceManager::Save() { return Stream_ ? SaveTo(*Stream_) : kStatusWriteFailed; }
