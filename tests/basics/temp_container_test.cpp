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
  EXPECT_EQ(store.GetDataSize(0), 12);
  EXPECT_EQ(store.TotalDataChains(), 1);
  EXPECT_EQ(store.AddData("xy", 2), 0);
  EXPECT_EQ(store.EntryCount(), 2);
  EXPECT_EQ(std::memcmp(store.GetData(1), "abcd", 4), 0);

  store.DeleteData(0);
  store.DeleteData(0);  // already free
  store.DeleteData(7);  // unknown
  EXPECT_EQ(store.TotalDataChains(), 1);
  EXPECT_EQ(store.GetDataSize(-1), 0);
}

TEST(TempContainer, ExtractHandsTheBlockOverAndFreesTheEntry) {
  TTempContainer store;
  int32_t entry = store.AddData("hello", 5);
  std::unique_ptr<uint8_t[]> block = store.ExtractData(entry);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block.get(), "hello", 5), 0);
  EXPECT_EQ(store.GetData(entry), nullptr);
  EXPECT_EQ(store.TotalDataChains(), 0);
  EXPECT_EQ(store.ExtractData(entry), nullptr);
}
