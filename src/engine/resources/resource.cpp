/*
 * Implements the base resource: payload storage through overridable hooks, and reading and writing
 * exactly Size bytes. Bytes left over after the last whole element are skipped on read and
 * zero-filled on write. Also holds the 32-bit header helpers and the shared rule for following
 * index changes. The payload is used in memory order, so a little-endian host is required.
 */
#include "engine/resources/resource.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "basics/data_stream.h"
#include "engine/resources/resource_manager.h"

static_assert(std::endian::native == std::endian::little,
              "payloads are stored little-endian and used in place");

TResource::TResource(const TResourceClass& resourceClass, TResourceManager* manager, int32_t format,
                     int32_t size, int32_t kind)
    : Format_(format),
      Kind_(kind),
      Size_(size),
      HeaderBytes_(resourceClass.HeaderSize),
      Manager_(manager) {
  // Kind -1 asks the manager for the registry index of this class's name.
  if (kind == -1 && manager) Kind_ = manager->ClassIndex(resourceClass.Name);
}

void TResource::SetSize(int32_t newSize) {
  // An unread resource of the same size still gets a fresh allocation here, because HasData_ is
  // false until a payload exists.
  if (newSize == Size_ && HasData_) return;
  FreeData();
  // The database entry learns the new size before Size_ changes; a negative size is clamped to 0
  // and then holds no payload.
  if (newSize != Size_ && Manager_) Manager_->SetEntrySize(this, newSize);
  Size_ = std::max(newSize, 0);
  if (Size_ > 0) {
    AllocatePayload(Size_);
    HasData_ = true;
  }
}

void TResource::AllocatePayload(int32_t size) { Bytes_ = std::make_unique<uint8_t[]>(size_t(size)); }

void TResource::FreeData() {
  ReleasePayload();
  HasData_ = false;
}

int TResource::ReadData(TDStream& stream) {
  // Checked before allocating, so a damaged size cannot allocate more than the stream can fill; a
  // negative Size turns into a huge unsigned value and fails here too.
  if (uint32_t(Size_) > stream.Remaining()) return kStatusReadFailed;
  SetSize(Size_);
  std::span<uint8_t> bytes = PayloadBytes();
  if (stream.Read(bytes.data(), int32_t(bytes.size())) != kStatusOk) return kStatusReadFailed;
  // A typed payload holds whole elements; the bytes of a partial one are skipped.
  uint8_t rest[16];
  // Example: a font of Size 40 holds 2 rectangles of 16 bytes, so 8 trailing bytes are read into
  // rest and dropped.
  int32_t restSize = Size_ - int32_t(bytes.size());
  return restSize > 0 ? stream.Read(rest, std::min<int32_t>(restSize, sizeof rest)) : kStatusOk;
}

int TResource::WriteData(TDStream& stream) {
  if (!HasPayload()) return kStatusWriteFailed;
  std::span<uint8_t> bytes = Data() ? PayloadBytes() : std::span<uint8_t>();
  if (stream.Write(bytes.data(), int32_t(bytes.size())) != kStatusOk) return kStatusWriteFailed;
  const uint8_t zeros[16] = {};
  int32_t restSize = Size_ - int32_t(bytes.size());
  // Zero bytes fill the place of the partial element, so the stream gets exactly Size bytes, as
  // ReadData expects.
  return restSize > 0 ? stream.Write(zeros, std::min<int32_t>(restSize, sizeof zeros)) : kStatusOk;
}

void TResource::IndexChanged(int32_t, int32_t, int32_t) {}

int TResource::ReadFields(TDStream& stream, std::initializer_list<int32_t*> fields) {
  for (int32_t* field : fields)
    if (ReadInt32(stream, *field) != kStatusOk) return kStatusReadFailed;
  return kStatusOk;
}

int TResource::WriteFields(TDStream& stream, std::initializer_list<int32_t> fields) {
  for (int32_t field : fields)
    if (WriteInt32(stream, field) != kStatusOk) return kStatusWriteFailed;
  return kStatusOk;
}

// Example: link 5 with (kIndexMoved, 2, 5) becomes 2; with (kIndexRemoved, 5, any) it becomes -1.
// Links to other indexes keep their value.
void FollowIndexChange(int32_t& link, int32_t event, int32_t index, int32_t oldIndex) {
  if (event == kIndexRemoved && link == index) link = -1;
  if (event == kIndexMoved && link == oldIndex) link = index;
}
