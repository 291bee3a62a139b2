// TQueue: a growable array of fixed-size items made of 32-bit fields, the base
// of the command queues. Storage belongs to the subclass; TQueue moves items
// as bytes and streams them as little-endian words.
#pragma once

#include <cstdint>
#include <memory>

class TDStream;

class TQueue {
 public:
  virtual ~TQueue() = default;

  virtual void SetCapacity(uint32_t capacity);
  virtual std::unique_ptr<TQueue> Clone() const = 0;
  // Fills the gap with the last item: constant time, order not kept.
  virtual void Delete(int32_t index);
  // Removes n items from index on, keeping the order of the others.
  virtual void Remove(int32_t index, int32_t n);
  virtual void Clear() { Count_ = 0; }
  // Count and capacity 0; a subclass keeps its storage for the next append.
  virtual void Reset();
  virtual int SaveToStream(TDStream& stream) const;
  virtual int LoadFromStream(TDStream& stream);

  int32_t Count() const { return Count_; }
  int32_t ItemSize() const { return ItemSize_; }
  uint32_t Capacity() const { return Capacity_; }
  int32_t Growth() const { return Growth_; }
  void SetGrowth(int32_t growth) { Growth_ = growth; }

 protected:
  explicit TQueue(int32_t itemSize) : ItemSize_(itemSize) {}
  TQueue(const TQueue&) = default;
  TQueue& operator=(const TQueue&) = delete;

  // Room for one more item at the end (growing by Growth when full).
  uint8_t* AppendSlot();
  uint8_t* ItemAt(int32_t index) const { return Items_ + size_t(index) * size_t(ItemSize_); }

  int32_t Count_ = 0;
  int32_t ItemSize_;
  uint32_t Capacity_ = 0;
  int32_t Growth_ = 256;
  uint8_t* Items_ = nullptr;  // into the subclass's storage
};
