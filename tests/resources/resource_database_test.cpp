/*
 * Checks the resource database manager against files built byte by byte with TRawDatabase and
 * against databases built in memory with AddResource. A file is a 16-byte header (signature, tag,
 * revision, entry count), then a directory of 84-byte RC02 or 60-byte RC01 entries, then each
 * entry's header words and payload in directory order. A manager constructed on a stream reads the
 * directory at once but reads a resource only when GetResource first asks for it. Saving, merging
 * by mode, duplicate names and many kinds of damage are exercised, and LoadProblem messages are
 * matched by substring.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "basics/file_stream.h"
#include "basics/memory_stream.h"
#include "basics/temp_folder.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "resources/raw_database.h"

namespace {

// Builds a text resource in memory with its payload copied in and Count set to the text length;
// marking it loaded keeps the manager from reading it from a stream.
std::shared_ptr<TTextResource> NewText(TResourceManager& db, const std::string& text) {
  auto resource = std::make_shared<TTextResource>(&db, 0, int32_t(text.size()), -1);
  resource->SetSize(int32_t(text.size()));
  std::memcpy(resource->Data(), text.data(), text.size());
  resource->Count = int32_t(text.size());
  resource->SetLoadState(kResourceLoaded);
  return resource;
}

// A resource that is not a text gives a marker string, so a wrong class shows up in the failed
// comparison instead of a null dereference.
std::string TextAt(TResourceManager& db, int32_t index) {
  auto* text = dynamic_cast<TTextResource*>(db.GetResource(index));
  return text ? text->GetText() : "<not a text>";
}

// An entry of any class with the given header words and payload.
TRawEntry RawEntry(const std::string& name, const std::string& className,
                   std::vector<uint32_t> header, std::vector<uint8_t> payload) {
  // Header words take four bytes each, so HeaderBytes is their count times 4; Kind 0 is not
  // written, since RC02 stores the class name.
  TRawEntry entry{name, className, 0, int32_t(payload.size()), int32_t(header.size() * 4), 45000, {}};
  for (uint32_t word : header) TRawDatabase::AppendWord(entry.Data, word);
  entry.Data.insert(entry.Data.end(), payload.begin(), payload.end());
  return entry;
}

int LoadBytes(TResourceManager& db, TMemoryDStream& stream) { return db.Load(&stream); }

}  // namespace

TEST(ResourceDatabase, SavedDatabaseReloadsWithEntriesReadOnFirstUse) {
  TResourceManager db(nullptr);
  auto texture = std::make_shared<TTextureResource>(&db, 21, 16, -1);
  texture->SetSize(16);
  texture->Width = 2;
  texture->Height = 2;
  texture->SetLoadState(kResourceLoaded);
  db.AddResource("Grass", texture);
  db.AddResource("Hello", NewText(db, "Hello, world"));
  // Texture header 16 + payload 16 + text header 8 + 12 characters = 52 bytes of data.
  EXPECT_EQ(db.DataEnd(), 16 + 16 + 8 + 12);

  TMemoryDStream stream;
  ASSERT_EQ(db.SaveTo(stream), kStatusOk);
  EXPECT_EQ(db.Revision(), 1);
  EXPECT_FALSE(db.Modified());
  // Header 16 + two 84-byte directory entries + 32 + 20 bytes of entry data = 236 bytes.
  EXPECT_EQ(stream.Size, 16u + 2 * 84 + 32 + 20);

  TMemoryDStream copy(stream.Bytes());
  TResourceManager loaded(&copy);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Tag(), -1);
  EXPECT_EQ(loaded.DataStart(), 16 + 2 * 84);
  EXPECT_EQ(loaded.GetState(1), kResourceUnread);
  // The first GetResource reads entry 1 from the stream and leaves entry 0 unread.
  EXPECT_EQ(TextAt(loaded, 1), "Hello, world");
  EXPECT_EQ(loaded.GetState(1), kResourceLoaded);
  EXPECT_EQ(loaded.GetState(0), kResourceUnread);
  // FindByName ignores case, so "GRASS" finds "Grass".
  auto* grass = dynamic_cast<TTextureResource*>(loaded.GetResource(loaded.FindByName("GRASS")));
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->Format(), 21);
  EXPECT_EQ(grass->Height, 2);
  EXPECT_EQ(loaded.Entry(0).Timestamp, db.Entry(0).Timestamp);
  // Indexes outside 0..Count-1 give null.
  EXPECT_EQ(loaded.GetResource(-1), nullptr);
  EXPECT_EQ(loaded.GetResource(2), nullptr);
}

TEST(ResourceDatabase, ArraysNamedIndInAnyCaseAreIndexArrays) {
  struct Case {
    const char* name;
    const char* className;
    std::vector<uint32_t> header;
    int32_t kind;
  };
  // Only array entries whose name starts with "IND_" in any case become index arrays (kind 3);
  // "INDX" has no underscore and stays an array (kind 2), and a texture keeps kind 1 whatever its
  // name.
  const Case cases[] = {
      {"IND_Tank", "TArrayResource", {0, 0}, 3},
      {"ind_tank", "TArrayResource", {0, 0}, 3},
      {"iNd_x", "TArrayResource", {0, 0}, 3},
      {"INDX", "TArrayResource", {0, 0}, 2},
      {"VTX_Tank", "TArrayResource", {0, 0}, 2},
      {"IND_Sky", "TTextureResource", {0, 0, 0, 0}, 1},  // only arrays change kind
  };
  for (const Case& c : cases) {
    // Each case writes a one-entry file whose header words match the class (8 bytes for an array,
    // 16 for a texture) and whose payload is empty.
    TMemoryDStream stream(TRawDatabase().Add(RawEntry(c.name, c.className, c.header, {})).Bytes());
    TResourceManager db(nullptr);
    ASSERT_EQ(LoadBytes(db, stream), kStatusOk) << c.name;
    EXPECT_EQ(db.Entry(0).Kind, c.kind) << c.name;
    EXPECT_EQ(db.GetResource(0)->Kind(), c.kind) << c.name;
  }
}

TEST(ResourceDatabase, ReadsRc01WithOneBasedKinds) {
  // The header words {5, 1, 1, 0} fill the texture's 16-byte header and the four bytes that follow
  // are its payload.
  TRawEntry texture = RawEntry("Sand", "", {5, 1, 1, 0}, {1, 2, 3, 4});
  texture.Kind = 2;  // TTextureResource
  // RawText stores kind 7 and the texture kind 2: RC01 kinds are 1-based, one above the kinds the
  // manager uses.
  TMemoryDStream stream(TRawDatabase("RC01").Add(RawText("Note", "hi")).Add(texture).Bytes());
  TResourceManager db(nullptr);
  ASSERT_EQ(LoadBytes(db, stream), kStatusOk);
  // An RC01 directory entry is 60 bytes, so data starts at 16 + 2 x 60 = 136.
  EXPECT_EQ(db.DataStart(), 16 + 2 * 60);
  EXPECT_EQ(db.Entry(0).Kind, db.Kinds().Text);
  EXPECT_EQ(db.Entry(1).Kind, db.Kinds().Texture);
  EXPECT_EQ(TextAt(db, 0), "hi");
  auto* sand = dynamic_cast<TTextureResource*>(db.GetResource(1));
  ASSERT_NE(sand, nullptr);
  // The first header word is read back as the texture format.
  EXPECT_EQ(sand->Format(), 5);
  EXPECT_EQ(sand->Data()[3], 4);
}

TEST(ResourceDatabase, AnEmptyFileHoldsNoEntries) {
  // Only the 16-byte header with a count of 0: a valid, empty database.
  TMemoryDStream stream(TRawDatabase().Bytes());
  TResourceManager db(nullptr);
  EXPECT_EQ(LoadBytes(db, stream), kStatusOk);
  EXPECT_EQ(db.LoadProblem(), "");
  EXPECT_EQ(db.Count(), 0);
  EXPECT_EQ(db.DataEnd(), 0);
}

TEST(ResourceDatabase, DamagedFilesGiveTheirStatusAndAnEmptyDatabase) {
  // Each damaged file must make Load return its status, leave no entries and set a LoadProblem
  // message.
  auto text = RawText("Note", "hello");
  auto withText = [&](auto change) {
    TRawEntry entry = text;
    change(entry);
    return TRawDatabase().Add(RawText("Good", "ok")).Add(entry).Bytes();
  };
  std::vector<uint8_t> nameTooLong = withText([](TRawEntry&) {});
  // Byte 16 + 84 = 100 is the length byte of the second entry's name; 32 is above the 31
  // characters a name field holds.
  nameTooLong[16 + 84] = 32;  // length byte of the second name
  std::vector<uint8_t> truncated = withText([](TRawEntry&) {});
  // Dropping the last payload byte makes the data end one byte short of what the directory
  // promises.
  truncated.resize(truncated.size() - 1);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int status;
    const char* problem;  // part of LoadProblem
  };
  // A count of 0x80000000 or 0xFFFFFFFF reads as a negative signed value; 0x7FFFFFFF entries of 84
  // bytes cannot fit in the file; a size of 0x7FFFFFF0 pushes the payload total past 2 GB; a text
  // header is 8 bytes, so 16 belongs to another class.
  const Case cases[] = {
      {"empty file", {}, kStatusReadFailed, "it ends inside its header"},
      {"bad signature", {'R', 'C', '0', '3', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kStatusBadSignature,
       "it is not a resource database"},
      {"header cut short", {'R', 'C', '0', '2', 0, 0}, kStatusReadFailed, "it ends inside its header"},
      {"count of 2^31", TRawDatabase().Add(text).Bytes(0x80000000LL), kStatusReadFailed,
       "its entry count is negative (-2147483648)"},
      {"count past the end", TRawDatabase().Add(text).Bytes(0x7FFFFFFF), kStatusReadFailed,
       "its directory of 2147483647 entries runs past the end of the file"},
      {"count of -1", TRawDatabase().Bytes(0xFFFFFFFFLL), kStatusReadFailed, "its entry count is negative (-1)"},
      {"payload past the end", truncated, kStatusReadFailed, "it is cut short: its resources end at byte "},
      {"huge payload size", withText([](TRawEntry& e) { e.Size = 0x7FFFFFF0; }), kStatusReadFailed,
       "its resources add up to more than 2 GB"},
      {"negative payload size", withText([](TRawEntry& e) { e.Size = -8; }), kStatusReadFailed,
       "entry 1 \"Note\" has a negative size"},
      {"header size of another class", withText([](TRawEntry& e) { e.HeaderBytes = 16; }),
       kStatusReadFailed, "entry 1 \"Note\" has a header of 16 bytes where its class has"},
      {"unregistered class", withText([](TRawEntry& e) { e.ClassName = "TMeshResource"; }),
       kStatusReadFailed, "entry 1 \"Note\" is of the unknown class \"TMeshResource\""},
      {"name length above 31", nameTooLong, kStatusReadFailed, "entry 1 has a damaged name"},
  };
  for (const Case& c : cases) {
    TMemoryDStream stream(c.bytes);
    TResourceManager db(nullptr);
    EXPECT_EQ(LoadBytes(db, stream), c.status) << c.what;
    // The printed LoadProblem helps read a failure when the expected substring is missing.
    EXPECT_NE(db.LoadProblem().find(c.problem), std::string::npos) << c.what << ": " << db.LoadProblem();
    EXPECT_EQ(db.Count(), 0) << c.what;
    EXPECT_EQ(db.GetResource(0), nullptr) << c.what;
  }

  // In RC01 a stored kind of 0 is below the 1-based range and -5 and 100 are outside it; each is
  // refused by its number.
  for (int32_t storedKind : {0, -5, 100}) {
    TRawEntry entry = text;
    entry.Kind = storedKind;
    TMemoryDStream stream(TRawDatabase("RC01").Add(entry).Bytes());
    TResourceManager db(nullptr);
    EXPECT_EQ(LoadBytes(db, stream), kStatusReadFailed) << storedKind;
    EXPECT_NE(db.LoadProblem().find("is of the unknown kind " + std::to_string(storedKind)), std::string::npos)
        << db.LoadProblem();
    EXPECT_EQ(db.Count(), 0);
  }
}

TEST(ResourceDatabase, AddResourceRefusesALiveNameOfExactlyTheSameSpelling) {
  TResourceManager db(nullptr);
  // The first name takes index 0; a repeated name gives a negative result whose low 31 bits hold
  // the index of the entry already there.
  ASSERT_EQ(db.AddResource("Tex", NewText(db, "a")), 0);
  int32_t again = db.AddResource("Tex", NewText(db, "b"));
  EXPECT_LT(again, 0);
  EXPECT_EQ(again & 0x7FFFFFFF, 0);
  EXPECT_EQ(db.Count(), 1);
  // The duplicate check compares exact spelling, unlike FindByName, which ignores case.
  EXPECT_EQ(db.AddResource("tex", NewText(db, "c")), 1);  // another spelling is another name
  db.DeleteResource(0);
  // A deleted entry no longer blocks its name, and the new entry is appended at index 2 rather
  // than taking slot 0.
  EXPECT_EQ(db.AddResource("Tex", NewText(db, "d")), 2);
  // Of the live names matching "TEX" ignoring case, index 1 is the one found.
  EXPECT_EQ(db.FindByName("TEX"), 1);
  // A 40-character name is cut to 31, the capacity of the name field.
  EXPECT_EQ(db.AddResource(std::string(40, 'n'), NewText(db, "e")), 3);
  EXPECT_EQ(db.Entry(3).Name.size(), 31u);
}

TEST(ResourceDatabase, MergeTakesMissingNamesAndReplacesByMode) {
  struct Case {
    int32_t mode;
    double updateTime;
    bool replaced;
  };
  // Mode 1 replaces only a strictly newer entry (101 over 100); mode 0 never replaces; modes 2 and
  // 5 replace even an older one. The result counts the entries taken: "Extra" always, "SHARED"
  // only when replaced.
  const Case cases[] = {
      {1, 101, true}, {1, 100, false}, {1, 99, false}, {0, 101, false},
      {2, 99, true},  {5, 99, true},
  };
  for (const Case& c : cases) {
    // The update spells "SHARED" in capitals, so names are matched across case when merging.
    TMemoryDStream mainBytes(TRawDatabase().Add(RawText("Shared", "old", 100)).Bytes());
    TMemoryDStream updateBytes(
        TRawDatabase().Add(RawText("SHARED", "new", c.updateTime)).Add(RawText("Extra", "x")).Bytes());
    TResourceManager main(&mainBytes);
    TResourceManager update(&updateBytes);
    EXPECT_EQ(main.MergeFrom(update, c.mode), c.replaced ? 2 : 1) << c.mode << " " << c.updateTime;
    int32_t shared = main.FindByName("shared");
    EXPECT_EQ(TextAt(main, shared), c.replaced ? "new" : "old");
    EXPECT_EQ(main.Entry(shared).Timestamp, c.replaced ? c.updateTime : 100);
    EXPECT_EQ(TextAt(main, main.FindByName("Extra")), "x");
    // A merged entry belongs to the manager it was merged into.
    EXPECT_EQ(main.GetResource(main.FindByName("Extra"))->Manager(), &main);
  }
}

TEST(ResourceDatabase, AMergedFontFollowsItsTextureByName) {
  TResourceManager update(nullptr);
  update.AddResource("Other", NewText(update, "o"));
  auto texture = std::make_shared<TTextureResource>(&update, 0, 0, -1);
  texture->SetLoadState(kResourceLoaded);
  update.AddResource("FontTexture", texture);
  auto font = std::make_shared<TFontResource>(&update, 0, 0, -1);
  font->TextureIndex = 1;
  font->SetLoadState(kResourceLoaded);
  update.AddResource("Font", font);

  TResourceManager main(nullptr);
  main.AddResource("A", NewText(main, "a"));
  main.AddResource("B", NewText(main, "b"));
  // The three update entries are appended after A and B at indexes 2, 3 and 4, so FontTexture
  // moves from index 1 to 3 and the font's link is rewritten to follow it.
  ASSERT_EQ(main.MergeFrom(update, 1), 3);
  // The font is read through the pointer created above, which sees the rewritten index.
  EXPECT_EQ(font->TextureIndex, main.FindByName("FontTexture"));
  EXPECT_EQ(font->TextureIndex, 3);
}

TEST(ResourceDatabase, AReplacedEntryStaysListedInMemoryButLeavesTheFile) {
  TTempFolder folder;
  std::string mainFile = folder.File("rcssaver.rdb");
  WriteFileBytes(mainFile,
                 TRawDatabase().Add(RawText("Intro", "old", 100)).Add(RawText("Keep", "k")).Bytes());
  TMemoryDStream updateBytes(TRawDatabase().Add(RawText("Intro", "new", 200)).Bytes());
  {
    TFileDStream stream(mainFile, kOpenRead);
    TResourceManager main(&stream);
    TResourceManager update(&updateBytes);
    // Mode 1 with time 200 over 100 replaces "Intro"; the old entry stays listed as deleted and
    // the new one is appended at index 2, so the count is 3 in memory.
    ASSERT_EQ(main.MergeFrom(update, 1), 1);
    ASSERT_EQ(main.Save(), kStatusOk);
    EXPECT_EQ(main.Count(), 3);
    EXPECT_EQ(main.GetState(0), kResourceDeleted);
    EXPECT_EQ(main.FindByName("Intro"), 2);
    EXPECT_EQ(TextAt(main, 1), "k");
    // After Save the manager reads from the rewritten file, whose size the stream now reports.
    EXPECT_EQ(stream.Size, std::filesystem::file_size(mainFile));  // reopened on the new file
  }
  // Saving leaves exactly one file in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  TFileDStream stream(mainFile, kOpenRead);
  TResourceManager saved(&stream);
  // The deleted entry is not written, so "Keep" comes first and the new "Intro" second, with its
  // timestamp and a revision raised from 1 to 2.
  ASSERT_EQ(saved.Count(), 2);
  EXPECT_EQ(saved.Entry(0).Name, "Keep");
  EXPECT_EQ(TextAt(saved, 1), "new");
  EXPECT_EQ(saved.Entry(1).Timestamp, 200);
  EXPECT_EQ(saved.Revision(), 2);
}

TEST(ResourceDatabase, ARevisionAtTheTopStaysThereWhenSaved) {
  std::vector<uint8_t> bytes = TRawDatabase().Add(RawText("Note", "n")).Bytes();
  // The revision is the word at byte 8, after the signature and the tag.
  StoreLE32(bytes.data() + 8, uint32_t(INT32_MAX));  // the stored revision
  TMemoryDStream stream(bytes);
  TResourceManager db(&stream);
  ASSERT_EQ(db.Revision(), INT32_MAX);
  TMemoryDStream saved;
  ASSERT_EQ(db.SaveTo(saved), kStatusOk);
  // A revision already at INT32_MAX is not incremented on save, so it cannot overflow.
  EXPECT_EQ(db.Revision(), INT32_MAX);
  EXPECT_EQ(LoadLEInt32(saved.Bytes().data() + 8), INT32_MAX);
}

TEST(ResourceDatabase, ADamagedResourceLoadsWithoutPayloadAndIsNeverWrittenOrMerged) {
  // 48 bytes: the font's 32-byte texture name field, then a 16-byte payload.
  std::vector<uint8_t> nameAndPayload(32 + 16, 'x');
  // 40 is above the 31 characters a name field holds, so the font's texture name is damaged; the 8
  // header bytes {0, 1} and the name field make the 40-byte font header set below.
  nameAndPayload[0] = 40;  // the texture name's length byte
  TRawEntry font = RawEntry("Font", "TFontResource", {0, 1}, nameAndPayload);
  font.HeaderBytes = 40;
  font.Size = 16;
  TTempFolder folder;
  std::string file = folder.File("main.rdb");
  std::vector<uint8_t> bytes = TRawDatabase().Add(RawText("Note", "n")).Add(font).Bytes();
  WriteFileBytes(file, bytes);

  TFileDStream stream(file, kOpenRead);
  TResourceManager db(&stream);
  ASSERT_EQ(db.Count(), 2);
  std::vector<int32_t> unreadable;
  // OnUnreadable is told the index of each entry whose data cannot be read.
  db.OnUnreadable = [&unreadable](int32_t index) { unreadable.push_back(index); };
  TResource* damaged = db.GetResource(1);
  ASSERT_NE(damaged, nullptr);
  // The damaged font still comes back as an object, but without payload, while the text entry
  // loads normally.
  EXPECT_FALSE(damaged->HasPayload());
  EXPECT_TRUE(db.GetResource(0)->HasPayload());
  // Asking again does not report the entry a second time.
  db.GetResource(1);
  EXPECT_EQ(unreadable, std::vector<int32_t>{1}) << "told once, of the damaged entry only";
  // Save refuses while a resource is damaged and leaves the file byte for byte as it was.
  EXPECT_EQ(db.Save(), kStatusWriteFailed);
  EXPECT_EQ(ReadFileBytes(file), bytes);

  TResourceManager other(nullptr);
  // Merging takes only the readable text; the damaged font is left out.
  EXPECT_EQ(other.MergeFrom(db, 2), 1);
  EXPECT_EQ(other.FindByName("Font"), -1);
}

TEST(ResourceDatabase, SetSizeFollowsIntoTheDirectory) {
  TResourceManager db(nullptr);
  auto text = NewText(db, "abc");
  db.AddResource("T", text);
  // SetSize on the resource updates the size in the manager's directory entry.
  text->SetSize(10);
  EXPECT_EQ(db.Entry(0).Size, 10);
}
