/*
 * These tests cover TCommandQueue, a growable array of items that each hold a code and argument
 * words. Posting pads missing arguments with zero and drops extra ones. Capacity grows in steps of
 * 256. Delete moves the last item into the gap, while Remove shifts the items after it. RemoveCode
 * drops either the newest match or every match, and Clone makes a separate copy. Streaming writes
 * a 4-byte count followed by 16-byte little-endian items.
 */
#include <gtest/gtest.h>

#include "basics/assertion.h"
#include "basics/command_queue.h"
#include "basics/memory_stream.h"

namespace {

std::vector<int32_t> Codes(const TCommandQueue& queue) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < queue.Count(); ++i) codes.push_back(queue[i].Code);
  return codes;
}

// Each code is posted with code × 10 as its first argument.
TCommandQueue QueueOf(std::initializer_list<int32_t> codes) {
  TCommandQueue queue;
  for (int32_t code : codes) queue.Post(code, code * 10);
  return queue;
}

}  // namespace

// TCommandQueue keeps three arguments, so 4 and 5 are dropped. PostSingles stores floats in the
// argument words, read back through Single. TCommandQueue4 keeps four, so an item is five 4-byte
// words, 20 bytes.
TEST(CommandQueue, PostFillsMissingArgumentsWithZeroAndDropsExtraOnes) {
  TCommandQueue queue;
  queue.Post(7);
  queue.Post(8, 1, 2, 3, 4, 5);
  queue.PostSingles(9, 0.5f, -2.0f);
  EXPECT_EQ(queue[0].Args[0], 0);
  EXPECT_EQ(queue[0].Args[2], 0);
  EXPECT_EQ(queue[1].Args[2], 3);
  EXPECT_EQ(queue[2].Single(0), 0.5f);
  EXPECT_EQ(queue[2].Single(1), -2.0f);
  EXPECT_EQ(queue[2].Args[2], 0);

  TCommandQueue4 queue4;
  queue4.Post(1, 1, 2, 3, 4, 5);
  EXPECT_EQ(queue4[0].Args[3], 4);
  EXPECT_EQ(queue4.ItemSize(), 20);
}

// Reset frees the storage, leaving capacity 0. 256 posts fill exactly 256 slots, and the 257th
// grows capacity by 256 to 512 rather than doubling it.
TEST(CommandQueue, GrowsLinearlyAndKeepsItsRecordsAcrossReset) {
  TCommandQueue queue;
  for (int i = 0; i < 300; ++i) queue.Post(i);
  queue.Reset();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(queue.Capacity(), 0u);
  for (int i = 0; i < 256; ++i) queue.Post(i);
  EXPECT_EQ(queue.Capacity(), 256u);
  queue.Post(256);
  EXPECT_EQ(queue.Capacity(), 512u);
  EXPECT_EQ(queue[256].Code, 256);
}

// Delete(0) on 1,2,3 moves 3 into slot 0, giving 3,2. Remove(1, 2) takes two items from index 1
// and keeps the order, and Remove(0, 0) changes nothing. A range past the end or a negative index
// throws and leaves the queue unchanged.
TEST(CommandQueue, DeleteMovesTheLastItemWhileRemoveKeepsOrder) {
  TCommandQueue deleted = QueueOf({1, 2, 3});
  deleted.Delete(0);
  EXPECT_EQ(Codes(deleted), (std::vector<int32_t>{3, 2}));

  TCommandQueue removed = QueueOf({1, 2, 3, 4});
  removed.Remove(1, 2);
  EXPECT_EQ(Codes(removed), (std::vector<int32_t>{1, 4}));
  removed.Remove(0, 0);
  EXPECT_EQ(removed.Count(), 2);

  TCommandQueue three = QueueOf({1, 2, 3});
  EXPECT_THROW(three.Remove(2, 2), EAssertionFailed);
  EXPECT_THROW(three.Remove(-1, 1), EAssertionFailed);
  EXPECT_THROW(three.Delete(3), EAssertionFailed);
  EXPECT_EQ(Codes(three), (std::vector<int32_t>{1, 2, 3}));
}

// Without the all flag only the newest code-5 item, the one with argument 2, is removed, and the
// older one with argument 1 stays.
TEST(CommandQueue, RemoveCodeTakesTheNewestOrAll) {
  TCommandQueue queue;
  queue.Post(5, 1);
  queue.Post(6);
  queue.Post(5, 2);
  TCommandQueue all(queue);
  queue.RemoveCode(5, false);
  ASSERT_EQ(Codes(queue), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(queue[0].Args[0], 1);
  all.RemoveCode(5, true);
  EXPECT_EQ(Codes(all), (std::vector<int32_t>{6}));
}

// Clone returns a TQueue pointer whose object is a TCommandQueue with its own storage, with
// capacity 256 for two items.
TEST(CommandQueue, CloneIsAnIndependentQueueOfTheSameClass) {
  TCommandQueue queue = QueueOf({1, 2});
  std::unique_ptr<TQueue> clone = queue.Clone();
  auto* copy = dynamic_cast<TCommandQueue*>(clone.get());
  ASSERT_NE(copy, nullptr);
  queue.Post(3);
  queue[0].Code = 100;
  EXPECT_EQ(Codes(*copy), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(copy->Capacity(), 256u);
}

// The 4-byte count comes first, so byte 4 is 0x04, the low byte of the first code, which shows
// little-endian order. A truncated stream fails and leaves the queue empty, and so does a count of
// 0x7FFFFFFF with no items behind it. A stream limited to 10 bytes cannot take the 36 bytes and
// reports a write failure.
TEST(CommandQueue, StreamsAsLittleEndianWordsAndRejectsShortOrOversizedInput) {
  TCommandQueue queue;
  queue.Post(0x01020304, -1);
  queue.PostSingles(2, 1.0f);
  TMemoryDStream stream;
  ASSERT_EQ(queue.SaveToStream(stream), kStatusOk);
  ASSERT_EQ(stream.Size, 4u + 2 * 16);
  EXPECT_EQ(stream.Bytes()[4], 0x04);

  stream.Seek(0);
  TCommandQueue loaded;
  ASSERT_EQ(loaded.LoadFromStream(stream), kStatusOk);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded[0].Args[0], -1);
  EXPECT_EQ(loaded[1].Single(0), 1.0f);

  std::vector<uint8_t> truncated(stream.Bytes().begin(), stream.Bytes().end() - 1);
  TMemoryDStream shortStream(truncated);
  EXPECT_EQ(loaded.LoadFromStream(shortStream), kStatusReadFailed);
  EXPECT_EQ(loaded.Count(), 0);
  TMemoryDStream hugeCount({0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_EQ(loaded.LoadFromStream(hugeCount), kStatusReadFailed);

  TMemoryDStream full({}, 10);
  EXPECT_EQ(queue.SaveToStream(full), kStatusWriteFailed);
}
