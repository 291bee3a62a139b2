/*
 * Tests TTempContainer, which stores byte blocks under integer entries. A freed entry is reused
 * lowest first and keeps its old size. ExtractData hands a block out as an owned array, and
 * AddValue/TakeValue move a typed value in and out exactly once.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "basics/temp_container.h"

TEST(TempContainer, ReusesTheLowestFreeEntryAndKeepsTheOldSize) {
  TTempContainer store;
  float position[3] = {1, 2, 3};
  EXPECT_EQ(store.AddData(position, sizeof position), 0);
  EXPECT_EQ(store.AddData("abcd", 4), 1);
  store.DeleteData(0);
  EXPECT_EQ(store.GetData(0), nullptr);
  // A freed entry keeps its byte size, here 12 for three floats, while GetData returns null.
  EXPECT_EQ(store.GetDataSize(0), 12);
  EXPECT_EQ(store.TotalDataChains(), 1);
  // Entry 0 is the lowest free entry, so the next AddData reuses it instead of adding a third.
  EXPECT_EQ(store.AddData("xy", 2), 0);
  EXPECT_EQ(store.EntryCount(), 2);
  EXPECT_EQ(std::memcmp(store.GetData(1), "abcd", 4), 0);

  store.DeleteData(0);
  // Deleting an entry that is already free or that does not exist changes nothing.
  store.DeleteData(0);  // already free
  store.DeleteData(7);  // unknown
  EXPECT_EQ(store.TotalDataChains(), 1);
  EXPECT_EQ(store.GetDataSize(-1), 0);
}

TEST(TempContainer, ExtractHandsTheBlockOverAndFreesTheEntry) {
  TTempContainer store;
  int32_t entry = store.AddData("hello", 5);
  // Ownership of the block moves to the caller and the entry is freed, so a second extract returns
  // null.
  std::unique_ptr<uint8_t[]> block = store.ExtractData(entry);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block.get(), "hello", 5), 0);
  EXPECT_EQ(store.GetData(entry), nullptr);
  EXPECT_EQ(store.TotalDataChains(), 0);
  EXPECT_EQ(store.ExtractData(entry), nullptr);
}

TEST(TempContainer, AValueComesBackOnceAsItsOwnTypeAndOnlyFromABlockOfItsSize) {
  struct TPoint {
    float X, Y, Z;
  };
  TTempContainer store;
  const int32_t entry = store.AddValue(TPoint{1.5f, -2, 1e30f});
  const std::optional<TPoint> point = store.TakeValue<TPoint>(entry);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->X, 1.5f);
  EXPECT_EQ(point->Y, -2);
  EXPECT_EQ(point->Z, 1e30f);
  EXPECT_EQ(store.TotalDataChains(), 0);
  EXPECT_FALSE(store.TakeValue<TPoint>(entry)) << "taken once";
  EXPECT_FALSE(store.TakeValue<TPoint>(-1));

  const int32_t other = store.AddValue(int32_t{7});
  // A value whose type has a different size is not returned, yet its entry is freed anyway.
  EXPECT_FALSE(store.TakeValue<TPoint>(other)) << "a block of another size";
  EXPECT_EQ(store.TotalDataChains(), 0) << "is freed all the same";
}
