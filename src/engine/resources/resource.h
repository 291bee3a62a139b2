// TResource, the base of every kind of resource (image, texture, array, font,
// text, sound...): a kind-specific header and a payload, read and written
// through a data stream. TResourceClass is a kind's class reference: its name,
// header size and virtual constructor, as the resource database registers it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class TDStream;
class TResource;
class TResourceManager;

struct TResourceClass {
  const char* Name;
  int32_t HeaderSize;  // bytes of the header on the stream
  std::shared_ptr<TResource> (*Create)(TResourceManager* manager, int32_t format, int32_t size,
                                       int32_t kind);
};

// Load states of a resource, as the database records them per entry.
inline constexpr int32_t kResourceUnread = 1;     // header and payload still in the file
inline constexpr int32_t kResourceLoaded = 2;     // in memory, or nothing to read
inline constexpr int32_t kResourceInTexture = 3;  // loaded and made into a texture
inline constexpr int32_t kResourceDeleted = 20;   // kept in memory until the next save

// Events of IndexChanged.
inline constexpr int32_t kIndexRemoved = 2;  // (2, index): links to index become -1
inline constexpr int32_t kIndexMoved = 3;    // (3, new index, old index)

class TResource {
 public:
  virtual ~TResource() = default;
  TResource(const TResource&) = delete;
  TResource& operator=(const TResource&) = delete;

  // Releases the payload and allocates newSize bytes (none for 0), unless the
  // size is unchanged and a payload is held; the database entry follows the size.
  virtual void SetSize(int32_t newSize);
  // Header fields in order, then the payload; 0, or -2 at the first failing read.
  virtual int LoadFromStream(TDStream& stream) = 0;
  // 0, or -3 at the first failing write.
  virtual int SaveToStream(TDStream& stream) = 0;
  // Size bytes into a fresh payload; -2 (nothing allocated) when the stream holds fewer.
  virtual int ReadData(TDStream& stream);
  // Size bytes of the payload; -3 when there is no payload to write.
  virtual int WriteData(TDStream& stream);
  // Keeps database indexes held by the resource valid (kIndexRemoved, kIndexMoved).
  virtual void IndexChanged(int32_t event, int32_t index, int32_t oldIndex);
  // After a merge moved the resource here from previous: finds what it links
  // to by name in its new database.
  virtual void ResolveLinks(const TResourceManager& /*previous*/) {}
  virtual void SetFormat(int32_t value) { Format_ = value; }
  virtual void FreeData();
  // The class reference of the resource's own class.
  virtual const TResourceClass& GetClass() const = 0;

  int32_t HeaderSize() const { return GetClass().HeaderSize; }
  int32_t Kind() const { return Kind_; }
  int32_t Format() const { return Format_; }
  int32_t Size() const { return Size_; }
  int32_t HeaderBytes() const { return HeaderBytes_; }
  TResourceManager* Manager() const { return Manager_; }
  void SetManager(TResourceManager* manager) { Manager_ = manager; }
  int32_t LoadState() const { return LoadState_; }
  void SetLoadState(int32_t state) { LoadState_ = state; }

  // The payload bytes, or null while there is none.
  uint8_t* Data() { return HasData_ ? PayloadBytes().data() : nullptr; }
  const uint8_t* Data() const { return const_cast<TResource*>(this)->Data(); }
  // The payload held: Size bytes, or the whole elements of a typed payload.
  std::span<const uint8_t> Payload() const {
    return HasData_ ? const_cast<TResource*>(this)->PayloadBytes() : std::span<uint8_t>();
  }
  // False when the payload is missing although Size asks for one (unread or damaged).
  bool HasPayload() const { return HasData_ || Size_ == 0; }

 protected:
  // Kind -1 takes the registry index of the class in the manager.
  TResource(const TResourceClass& resourceClass, TResourceManager* manager, int32_t format,
            int32_t size, int32_t kind);

  // Storage of the payload; kinds with a typed payload override all three.
  virtual void AllocatePayload(int32_t size);
  virtual void ReleasePayload() { Bytes_.reset(); }
  virtual std::span<uint8_t> PayloadBytes() { return {Bytes_.get(), size_t(Size_)}; }

  // Header helpers: 32-bit little-endian fields in order, stopping at the first failure.
  static int ReadFields(TDStream& stream, std::initializer_list<int32_t*> fields);
  static int WriteFields(TDStream& stream, std::initializer_list<int32_t> fields);

  int32_t Format_;

 private:
  int32_t Kind_;
  int32_t Size_;
  int32_t HeaderBytes_;
  TResourceManager* Manager_;
  int32_t LoadState_ = kResourceUnread;
  bool HasData_ = false;
  std::unique_ptr<uint8_t[]> Bytes_;
};

// The virtual constructor of a resource class.
template <typename TKind>
std::shared_ptr<TResource> CreateResourceOf(TResourceManager* manager, int32_t format, int32_t size,
                                            int32_t kind) {
  return std::make_shared<TKind>(manager, format, size, kind);
}

// For IndexChanged: a link to a removed index becomes -1, a link to a moved one follows it.
void FollowIndexChange(int32_t& link, int32_t event, int32_t index, int32_t oldIndex);
