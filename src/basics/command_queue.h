// Command records (a code and 32-bit arguments) and the queues that carry them
// between the engine's parts: TCommandQueue (three arguments) and
// TCommandQueue4 (four). An argument holds an integer or a single by the
// convention of its code; unused arguments are 0.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "basics/queue.h"

template <int ArgCount>
struct TCommandRecord {
  int32_t Code = 0;
  int32_t Args[ArgCount] = {};

  float Single(int index) const { return std::bit_cast<float>(Args[index]); }
};
using TCommand = TCommandRecord<3>;
using TCommand4 = TCommandRecord<4>;

// The storage and operations both command queues share; TSelf is the queue
// class itself, so that Clone makes one of the same class.
template <typename TRecord, typename TSelf>
class TCommandQueueOf : public TQueue {
 public:
  TCommandQueueOf() : TQueue(int32_t(sizeof(TRecord))) {}

  void SetCapacity(uint32_t capacity) override {
    TQueue::SetCapacity(capacity);
    Records_.resize(capacity);
    Items_ = reinterpret_cast<uint8_t*>(Records_.data());
  }

  std::unique_ptr<TQueue> Clone() const override {
    return std::make_unique<TSelf>(static_cast<const TSelf&>(*this));
  }

  // Extra arguments are dropped; missing ones are 0.
  template <typename... Ints>
  void Post(int32_t code, Ints... args) {
    Add(MakeRecord(code, std::array<int32_t, sizeof...(Ints)>{int32_t(args)...}));
  }

  template <typename... Singles>
  void PostSingles(int32_t code, Singles... args) {
    Add(MakeRecord(code, std::array<int32_t, sizeof...(Singles)>{
                             std::bit_cast<int32_t>(float(args))...}));
  }

  void Add(const TRecord& command) { *reinterpret_cast<TRecord*>(AppendSlot()) = command; }

  // Removes the newest command with the code, or every one when all is set.
  void RemoveCode(int32_t code, bool all) {
    for (int32_t index = Count_ - 1; index >= 0; --index) {
      if ((*this)[index].Code != code) continue;
      Delete(index);
      if (!all) return;
    }
  }

  const TRecord& operator[](int32_t index) const { return Records_[size_t(index)]; }
  TRecord& operator[](int32_t index) { return Records_[size_t(index)]; }

 protected:
  TCommandQueueOf(const TCommandQueueOf& other) : TQueue(other), Records_(other.Records_) {
    if (other.Items_) Items_ = reinterpret_cast<uint8_t*>(Records_.data());
  }

 private:
  template <size_t N>
  static TRecord MakeRecord(int32_t code, const std::array<int32_t, N>& args) {
    TRecord record;
    record.Code = code;
    constexpr size_t kept = std::min(N, sizeof(TRecord::Args) / sizeof(int32_t));
    for (size_t i = 0; i < kept; ++i) record.Args[i] = args[i];
    return record;
  }

  std::vector<TRecord> Records_;
};

class TCommandQueue final : public TCommandQueueOf<TCommand, TCommandQueue> {
 public:
  TCommandQueue() = default;
  TCommandQueue(const TCommandQueue&) = default;
};

class TCommandQueue4 final : public TCommandQueueOf<TCommand4, TCommandQueue4> {
 public:
  TCommandQueue4() = default;
  TCommandQueue4(const TCommandQueue4&) = default;
};
