// Update databases merged into the main resource database, which is saved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "app_test_support.h"
#include "basics/file_stream.h"
#include "engine/app/update_databases.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"

namespace {

// One text resource for a test database: its name, its text and the timestamp that merging
// compares.
struct TEntry {
  std::string Name, Text;
  double Timestamp;
};

// Builds an in-memory manager with no source stream. For each entry it adds a text resource sized
// to the entry's text, copies the bytes in, marks the resource loaded and stamps it. It then saves
// the whole set, asserting that SaveToFile returned 0.
void WriteDatabase(const std::string& file, const std::vector<TEntry>& entries) {
  TResourceManager database(nullptr);
  for (const TEntry& entry : entries) {
    auto text = std::make_shared<TTextResource>(&database, 0, int32_t(entry.Text.size()), -1);
    text->SetSize(int32_t(entry.Text.size()));
    std::memcpy(text->Data(), entry.Text.data(), entry.Text.size());
    text->Count = int32_t(entry.Text.size());
    text->SetLoadState(kResourceLoaded);
    database.SetTimestamp(database.AddResource(entry.Name, text), entry.Timestamp);
  }
  ASSERT_EQ(database.SaveToFile(file), 0);
}

// Name -> text of every live entry of the database file.
std::map<std::string, std::string> ReadDatabase(const std::string& file) {
  TFileDStream stream(file, kOpenRead);
  TResourceManager database(&stream);
  std::map<std::string, std::string> texts;
  for (int32_t i = 0; i < database.Count(); ++i)
    if (auto* text = dynamic_cast<TTextResource*>(database.GetResource(i))) texts[database.Entry(i).Name] = text->GetText();
  return texts;
}

// An update entry replaces a main entry only when its timestamp is later: "Newer" at 300 beats
// 100, while "Older" at 150 loses to 200. Names absent from the main database are added. 2.RDB is
// read despite its upper-case extension, and its "Added" at 60 beats the 50 taken from 1.rdb. The
// damaged 3.rdb is reported and skipped, and notes.txt is not read.
TEST(UpdateDatabasesTest, NewerAndNewEntriesAreMergedInNameOrderAndSaved) {
  TTempFolder folder;
  const std::string main = folder.File("rcssaver.rdb");
  const std::string updates = folder.File("update");
  std::filesystem::create_directories(updates);
  WriteDatabase(main, {{"Kept", "kept", 100}, {"Newer", "old", 100}, {"Older", "main", 200}});
  WriteDatabase(updates + "/1.rdb", {{"Newer", "new", 300}, {"Older", "stale", 150}, {"Added", "first", 50}});
  // Listed after 1.rdb: its newer "Added" wins.
  WriteDatabase(updates + "/2.RDB", {{"Added", "second", 60}});
  WriteText(updates + "/3.rdb", "damaged");
  WriteText(updates + "/notes.txt", "not a database");

  {
    TFileDStream stream(main, kOpenRead);
    TResourceManager database(&stream);
    testing::internal::CaptureStderr();
    // The 3 counts entries taken: "Newer" and "Added" from 1.rdb, then "Added" again from 2.RDB.
    EXPECT_EQ(MergeUpdateDatabases(database, updates), 3);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string report = "3.rdb cannot be read: it is not a resource database";
    EXPECT_NE(errors.find(report), std::string::npos) << errors;
    // find equal to rfind means the phrase occurs exactly once, so no other update was reported.
    EXPECT_EQ(errors.find("cannot be read"), errors.rfind("cannot be read")) << "only the damaged update: " << errors;
  }
  const std::map<std::string, std::string> expected = {
      {"Kept", "kept"}, {"Newer", "new"}, {"Older", "main"}, {"Added", "second"}};
  EXPECT_EQ(ReadDatabase(main), expected);

  // The updates stay and are merged again at the next start, taking nothing now.
  TFileDStream stream(main, kOpenRead);
  TResourceManager database(&stream);
  // The saved main database now holds every winning timestamp, so no update entry is newer.
  EXPECT_EQ(MergeUpdateDatabases(database, updates), 0);
  // A folder that does not exist merges nothing and returns 0.
  EXPECT_EQ(MergeUpdateDatabases(database, folder.File("no-updates")), 0);
}

}  // namespace
