/*
 * Keeps a registry of resource classes and a directory of named entries, each holding a shared
 * resource. Payloads are read lazily from the kept stream when an unread entry is first fetched or
 * set to loaded. AddResource appends after DataEnd_, while DeleteResource only marks an entry, so
 * indexes stay stable. MergeFrom shares resource pointers with another manager and re-homes them
 * to this one. The destructor and Clear touch only resources whose manager is still this one.
 */
#include "engine/resources/resource_manager.h"

#include <climits>
#include <vector>

#include "basics/assertion.h"
#include "basics/data_stream.h"
#include "basics/date_time.h"
#include "basics/name_field.h"
#include "basics/text.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"

TResourceManager::TResourceManager(TDStream* stream,
                                   std::span<const TResourceClass* const> extraClasses) {
  // The array class is registered three times in a row, so Kinds_ can name three consecutive kinds
  // from one ClassIndex result. Extra classes go after these, which shifts the audio, path and
  // char-map indexes by their count.
  for (const TResourceClass* builtIn :
       {&TImageResource::Class, &TTextureResource::Class, &TArrayResource::Class,
        &TArrayResource::Class, &TArrayResource::Class, &TFontResource::Class,
        &TTextResource::Class, &TScriptResource::Class})
    RegisterClass(*builtIn);
  for (const TResourceClass* extra : extraClasses) RegisterClass(*extra);
  for (const TResourceClass* builtIn :
       {&TAudioResource::Class, &TPathResource::Class, &TCharMapResource::Class})
    RegisterClass(*builtIn);

  // ClassIndex returns the first of the three array registrations. With no extras that is 2 (image
  // 0, texture 1), so the kinds are array 2, index array 3, extra array 4 and font 5.
  int32_t array = ClassIndex(TArrayResource::Class.Name);
  Kinds_ = {ClassIndex(TImageResource::Class.Name), ClassIndex(TTextureResource::Class.Name),
            array, array + 1, array + 2, ClassIndex(TFontResource::Class.Name),
            ClassIndex(TAudioResource::Class.Name), ClassIndex(TPathResource::Class.Name),
            ClassIndex(TTextResource::Class.Name), ClassIndex(TScriptResource::Class.Name)};
  if (stream) Load(stream);
}

TResourceManager::~TResourceManager() {
  // Resources merged into another database outlive this one.
  for (TResourceEntry& entry : Entries_)
    if (entry.Resource && entry.Resource->Manager() == this) entry.Resource->SetManager(nullptr);
}

void TResourceManager::RegisterClass(const TResourceClass& resourceClass) {
  Classes_.push_back(&resourceClass);
}

// Linear search by exact, case-sensitive name; the first match wins.
int32_t TResourceManager::ClassIndex(std::string_view className) const {
  for (size_t kind = 0; kind < Classes_.size(); ++kind)
    if (className == Classes_[kind]->Name) return int32_t(kind);
  return -1;
}

const TResourceClass* TResourceManager::ClassAt(int32_t kind) const {
  return kind >= 0 && kind < ClassCount() ? Classes_[size_t(kind)] : nullptr;
}

TResource* TResourceManager::GetResource(int32_t index) {
  if (!IsIndex(index)) return nullptr;
  if (Entries_[size_t(index)].State == kResourceUnread) SetState(index, kResourceLoaded);
  return Entries_[size_t(index)].Resource.get();
}

int32_t TResourceManager::GetState(int32_t index) const {
  return IsIndex(index) ? Entries_[size_t(index)].State : 0;
}

void TResourceManager::SetState(int32_t index, int32_t state) {
  if (!IsIndex(index)) return;
  TResourceEntry& entry = Entries_[size_t(index)];
  // Only the unread-to-loaded step with a stream reads anything. For DataStart_ 64 and Offset 100
  // it seeks to 164, then HeaderBytes 16 plus Size 200 must fit in the remaining bytes. The sum is
  // taken in 64 bits so it cannot overflow.
  if (state == kResourceLoaded && entry.State == kResourceUnread && Stream_ && entry.Resource) {
    // A failure leaves the payload missing; the entry is not read again.
    const bool read = Stream_->Seek(DataStart_ + entry.Offset) == kStatusOk &&
                      int64_t(entry.HeaderBytes) + entry.Size <= int64_t(Stream_->Remaining()) &&
                      entry.Resource->LoadFromStream(*Stream_) == kStatusOk;
    entry.State = state;
    if (!read && OnUnreadable) OnUnreadable(index);
    return;
  }
  entry.State = state;
}

// Skips deleted entries and compares without case, unlike the exact-case duplicate test in
// AddResource.
int32_t TResourceManager::FindByName(std::string_view name) const {
  for (int32_t index = 0; index < Count(); ++index)
    if (IsLive(index) && SameText(Entries_[size_t(index)].Name, name)) return index;
  return -1;
}

// Compares pointers and also finds deleted entries.
int32_t TResourceManager::IndexOf(const TResource* resource) const {
  for (int32_t index = 0; index < Count(); ++index)
    if (Entries_[size_t(index)].Resource.get() == resource) return index;
  return -1;
}

int32_t TResourceManager::AddResource(std::string_view name, std::shared_ptr<TResource> resource) {
  RC_ASSERT(resource != nullptr, "TResourceManager.AddResource: Resource is nil");
  // The name is cut to the field length before the duplicate test, so two long names that differ
  // only past the limit collide.
  name = name.substr(0, kNameFieldMaxLength);
  // A duplicate returns its index with bit 31 set, so index 5 gives 0x80000005, which is negative.
  for (int32_t index = 0; index < Count(); ++index)
    if (IsLive(index) && Entries_[size_t(index)].Name == name)
      return int32_t(uint32_t(index) | 0x80000000u);

  TResourceEntry entry;
  entry.Name = name;
  entry.Kind = resource->Kind();
  entry.Size = resource->Size();
  entry.HeaderBytes = resource->HeaderBytes();
  // The entry goes after the current end. For DataEnd_ 1000, Size 200 and HeaderBytes 16, the
  // offset is 1000 and DataEnd_ becomes 1216.
  entry.Offset = DataEnd_;
  entry.Timestamp = NowAsDateTime();
  entry.State = resource->LoadState();
  // From here the destructor and Clear treat the resource as this manager's own.
  resource->SetManager(this);
  DataEnd_ += entry.Size + entry.HeaderBytes;
  entry.Resource = std::move(resource);
  Entries_.push_back(std::move(entry));
  Modified_ = true;
  return Count() - 1;
}

void TResourceManager::DeleteResource(int32_t index) {
  if (!IsIndex(index)) return;
  // Size and offset stay as they are and DataEnd_ is not reduced; only the state changes.
  Entries_[size_t(index)].State = kResourceDeleted;
  Modified_ = true;
}

int32_t TResourceManager::MergeFrom(TResourceManager& other, int32_t mode) {
  std::vector<TResource*> taken;
  for (int32_t index = 0; index < other.Count(); ++index) {
    if (!other.IsLive(index)) continue;
    const TResourceEntry& incoming = other.Entry(index);
    int32_t present = FindByName(incoming.Name);
    // Mode 0 takes only missing names, mode 1 also takes strictly newer ones, and any other value
    // replaces every match.
    bool take = present < 0 ||
                (mode != 0 && (mode != 1 || incoming.Timestamp > Entry(present).Timestamp));
    if (!take) continue;
    // Reads the payload from the other database's stream if it is still unread.
    TResource* resource = other.GetResource(index);
    // A damaged update entry never replaces a good one.
    if (!resource->HasPayload()) continue;
    // The old entry must stop being live first, or AddResource would refuse the name.
    if (present >= 0) DeleteResource(present);
    // AddResource copies the resource's LoadState, and an unread state would try to read from this
    // database's stream at a wrong offset.
    resource->SetLoadState(kResourceLoaded);
    int32_t added = AddResource(incoming.Name, other.Entries_[size_t(index)].Resource);
    if (added < 0) continue;
    // Keeps the incoming timestamp instead of the time of adding, so later mode-1 merges compare
    // the original dates.
    SetTimestamp(added, incoming.Timestamp);
    taken.push_back(resource);
  }
  // Indexes held by the resources referred to the other database's entries.
  for (TResource* resource : taken) resource->ResolveLinks(other);
  return int32_t(taken.size());
}

bool TResourceManager::ComputeOffsets(bool countDeleted) {
  int64_t offset = 0;
  for (int32_t index = 0; index < Count(); ++index) {
    TResourceEntry& entry = Entries_[size_t(index)];
    const TResourceClass* resourceClass = ClassAt(entry.Kind);
    if (!resourceClass) return false;
    // Offsets use the class header size, not the entry's HeaderBytes. With sizes 100 (header 16),
    // a deleted 50 and 30, and countDeleted false, the offsets are 0, 116 and 116.
    entry.Offset = int32_t(offset);
    if (countDeleted || IsLive(index)) offset += resourceClass->HeaderSize + int64_t(entry.Size);
    // Offsets already written stay changed when this returns false partway.
    if (offset > INT32_MAX) return false;
  }
  return true;
}

void TResourceManager::Clear() {
  // Resources merged into another database are that database's now.
  for (TResourceEntry& entry : Entries_)
    if (entry.Resource && entry.Resource->Manager() == this) entry.Resource->FreeData();
  Entries_.clear();
  // The next AddResource places its entry at offset 0.
  DataEnd_ = 0;
  Modified_ = true;
}

void TResourceManager::Reset() {
  Clear();
  Classes_.clear();
}

void TResourceManager::SetEntrySize(const TResource* resource, int32_t size) {
  // Only the entry's size changes; the offsets and DataEnd_ stay until ComputeOffsets runs.
  if (int32_t index = IndexOf(resource); index >= 0) Entries_[size_t(index)].Size = size;
}
