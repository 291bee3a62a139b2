/*
 * Tests the byte streams: file streams opened to read, append or create, a memory stream with a
 * size limit, 32-byte name fields, and replacing a file through a temporary sibling. Each test
 * builds its files in a TTempFolder that is removed when the test ends. Results are read back with
 * ReadFileBytes, so the stream under test never checks its own output. Failures come back as
 * status codes, except opening a missing file, which throws EInOutError.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "basics/atomic_file.h"
#include "basics/file_stream.h"
#include "basics/memory_stream.h"
#include "basics/name_field.h"
#include "basics/temp_folder.h"

// A read that asks for more than remains still copies what is there. From position 2 in a 6-byte
// file, a 10-byte read puts bytes 3 to 6 into buffer[0..3], reports kStatusReadFailed and leaves
// Position at 6.
TEST(FileStream, ShortReadReportsAndAdvancesByWhatWasRead) {
  TTempFolder folder;
  WriteFileBytes(folder.File("f"), {1, 2, 3, 4, 5, 6});
  TFileDStream stream(folder.File("f"), kOpenRead);
  EXPECT_EQ(stream.Size, 6u);
  ASSERT_EQ(stream.Seek(2), kStatusOk);
  uint8_t buffer[10] = {};
  EXPECT_EQ(stream.Read(buffer, 10), kStatusReadFailed);
  EXPECT_EQ(stream.Position, 6);
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(buffer[3], 6);
  EXPECT_EQ(stream.Remaining(), 0u);
  // A negative position is refused with a status, not clamped to 0.
  EXPECT_EQ(stream.Seek(-1), kStatusSeekFailed);
}

// A write after seeking back sets Size to where the write ended. Seeking to 1 and writing 4 bytes
// gives Size 5, yet the file on disk still ends with the sixth byte.
TEST(FileStream, WriteInTheMiddleSetsSizeToPosition) {
  TTempFolder folder;
  WriteFileBytes(folder.File("f"), {1, 2, 3, 4, 5, 6});
  {
    TFileDStream stream(folder.File("f"), kOpenAppend);
    EXPECT_EQ(stream.Position, 6);  // append opens at the end
    ASSERT_EQ(stream.Seek(1), kStatusOk);
    // Stored little-endian: 0x0A0B0C0D lands as 0D 0C 0B 0A at offsets 1 to 4.
    EXPECT_EQ(WriteInt32(stream, 0x0A0B0C0D), kStatusOk);
    EXPECT_EQ(stream.Size, 5u);
  }
  // The inner scope closes the stream first, so the bytes are on disk before ReadFileBytes opens
  // the file.
  EXPECT_EQ(ReadFileBytes(folder.File("f")), (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A, 6}));

  // kOpenCreate empties the existing file, so Size starts at 0.
  TFileDStream created(folder.File("f"), kOpenCreate);
  EXPECT_EQ(created.Size, 0u);
  // Reads and writes interleave on one stream.
  int32_t value = 0;
  ASSERT_EQ(WriteInt32(created, 11), kStatusOk);
  ASSERT_EQ(created.Seek(0), kStatusOk);
  ASSERT_EQ(ReadInt32(created, value), kStatusOk);
  EXPECT_EQ(value, 11);
  // The read left the position at 4, so this write fills offsets 4 to 7, and Seek(4) reads it
  // back.
  ASSERT_EQ(WriteInt32(created, 22), kStatusOk);
  ASSERT_EQ(created.Seek(4), kStatusOk);
  ASSERT_EQ(ReadInt32(created, value), kStatusOk);
  EXPECT_EQ(value, 22);
}

TEST(FileStream, MissingFileRaisesInOutError) {
  TTempFolder folder;
  EXPECT_THROW(TFileDStream(folder.File("missing"), kOpenRead), EInOutError);
}

// Opening this device succeeds but writing to it fails, so a 1 MiB write must return
// kStatusWriteFailed. The test is skipped where the device is absent.
TEST(FileStream, ShortWriteOnAFullDevice) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFileDStream stream("/dev/full", kOpenCreate);
  std::vector<uint8_t> block(1 << 20);
  EXPECT_EQ(stream.Write(block.data(), int32_t(block.size())), kStatusWriteFailed);
}

// The stream starts empty with a 10-byte limit. The int32 and the float take 8 bytes, which leaves
// 2 bytes for an 8-byte double.
TEST(MemoryStream, FieldsRoundTripLittleEndianAndStopShortAtTheLimit) {
  TMemoryDStream stream({}, 10);
  EXPECT_EQ(WriteInt32(stream, -2), kStatusOk);
  EXPECT_EQ(WriteSingle(stream, 1.5f), kStatusOk);
  EXPECT_EQ(WriteDouble(stream, 2.25), kStatusWriteFailed);  // 8 bytes into the last 2
  // Size reaching 10 shows that the failing double still wrote the 2 bytes that fit.
  EXPECT_EQ(stream.Size, 10u);
  // In two's complement little-endian, -2 is FE FF FF FF.
  EXPECT_EQ(stream.Bytes()[0], 0xFE);
  EXPECT_EQ(stream.Bytes()[3], 0xFF);

  stream.Seek(0);
  int32_t i = 0;
  float f = 0;
  double d = 0;
  EXPECT_EQ(ReadInt32(stream, i), kStatusOk);
  EXPECT_EQ(ReadSingle(stream, f), kStatusOk);
  // The double runs into the end after 2 bytes and fails, but the first two fields read back
  // intact.
  EXPECT_EQ(ReadDouble(stream, d), kStatusReadFailed);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(f, 1.5f);
}

// Each field takes 32 bytes, so two fields give Size 64. A 40-character name is cut to 31
// characters, and a first byte above 31 is refused as a length.
TEST(NameField, RoundTripCutsLongNamesAndRejectsALengthAbove31) {
  TMemoryDStream stream;
  EXPECT_EQ(WriteNameField(stream, "Grass"), kStatusOk);
  EXPECT_EQ(WriteNameField(stream, std::string(40, 'x')), kStatusOk);
  EXPECT_EQ(stream.Size, 64u);
  stream.Seek(0);
  std::string name;
  EXPECT_EQ(ReadNameField(stream, name), kStatusOk);
  EXPECT_EQ(name, "Grass");
  EXPECT_EQ(ReadNameField(stream, name), kStatusOk);
  EXPECT_EQ(name, std::string(31, 'x'));
  // At position 64 no further field remains to read.
  EXPECT_EQ(ReadNameField(stream, name), kStatusReadFailed);  // at the end

  std::vector<uint8_t> damaged(32, 'a');
  damaged[0] = 32;
  TMemoryDStream bad(damaged);
  EXPECT_EQ(ReadNameField(bad, name), kStatusReadFailed);
}

// WriteFileAtomically hands a stream to the writer callback. When the callback returns a failure,
// the target keeps its old bytes {9, 9}.
TEST(AtomicFile, ReplacesOnlyOnSuccessAndLeavesNoTemporaryFile) {
  TTempFolder folder;
  std::string target = folder.File("data.bin");
  WriteFileBytes(target, {9, 9});

  // It writes 4 bytes before failing, so partly written output exists when the failure is
  // reported.
  auto writeThenFail = [](TDStream& out) {
    WriteInt32(out, 1);
    return kStatusWriteFailed;
  };
  EXPECT_EQ(WriteFileAtomically(target, writeThenFail), kStatusWriteFailed);
  EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{9, 9}));

  EXPECT_EQ(WriteFileAtomically(target, [](TDStream& out) { return WriteInt32(out, 7); }),
            kStatusOk);
  EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{7, 0, 0, 0}));
  // After the successful write the folder holds only data.bin, so no temporary file is left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  // A target whose folder does not exist gives kStatusWriteFailed rather than an exception.
  EXPECT_EQ(WriteFileAtomically(folder.File("no/such/folder"), writeThenFail), kStatusWriteFailed);
}

// A successful write removes sibling files named after the target plus ".tmp" and digits that are
// 60 minutes old. A fresh one, one whose suffix is not digits and another target's temporary file
// all stay.
TEST(AtomicFile, ASuccessfulWriteRemovesTheLeftoversOfKilledWritersOnly) {
  TTempFolder folder;
  const std::string target = folder.File("data.bin");
  const auto now = std::filesystem::file_time_type::clock::now();
  const struct {
    const char* Name;
    std::chrono::minutes Age;
    bool Kept;
  } files[] = {{"data.bin.tmp123", std::chrono::minutes(60), false},  // a killed writer's
               {"data.bin.tmp456", std::chrono::minutes(0), true},    // a writer at work
               {"data.bin.tmpnote", std::chrono::minutes(60), true},  // not a temporary name
               {"other.bin.tmp789", std::chrono::minutes(60), true}};
  for (const auto& file : files) {
    WriteFileBytes(folder.File(file.Name), {1});
    // Each file's modification time is set back by its Age, so only the 60-minute files look
    // abandoned.
    std::filesystem::last_write_time(folder.File(file.Name), now - file.Age);
  }
  ASSERT_EQ(WriteFileAtomically(target, [](TDStream& out) { return WriteInt32(out, 7); }), kStatusOk);
  for (const auto& file : files) EXPECT_EQ(std::filesystem::exists(folder.File(file.Name)), file.Kept) << file.Name;
}
