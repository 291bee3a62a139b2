// Write-if-changed storing of generated files.
#include "output_folder.h"

#include <fstream>
#include <iterator>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/memory_stream.h"
#include "build_error.h"

namespace {

bool SameBytes(const std::filesystem::path& File, const std::vector<uint8_t>& Bytes) {
  std::error_code error;
  // Comparing sizes first avoids reading a file whose length already differs. A missing or
  // unreadable file counts as different, so it gets written.
  if (std::filesystem::file_size(File, error) != Bytes.size() || error) return false;
  std::ifstream in(File, std::ios::binary);
  const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == Bytes;
}

}  // namespace

TOutputFolder::TOutputFolder(std::filesystem::path Root) : Root_(std::move(Root)) {}

void TOutputFolder::Store(const std::string& Name, const std::function<int(TDStream&)>& Write) {
  TMemoryDStream stream;
  if (Write(stream) != kStatusOk) throw EBuildError(Name + ": the writer failed");
  StoreBytes(Name, stream.Bytes());
}

void TOutputFolder::StoreBytes(const std::string& Name, const std::vector<uint8_t>& Bytes) {
  const std::filesystem::path file = Root_ / Name;
  // Paths are normalised so that two spellings of one file clash. The file is recorded before the
  // comparison, so an unchanged file still counts as stored for RemoveUnstored.
  if (!Stored_.insert(file.lexically_normal()).second) throw EBuildError(Name + ": written twice by one build");
  if (SameBytes(file, Bytes)) {
    ++Unchanged_;
    return;
  }
  std::error_code error;
  // A failure here is not checked; it shows up as a failed write below.
  std::filesystem::create_directories(file.parent_path(), error);
  const int status = WriteFileAtomically(file.string(), [&Bytes](TDStream& stream) {
    // Empty bytes write nothing but still leave an empty file.
    return Bytes.empty() ? kStatusOk : stream.Write(Bytes.data(), int32_t(Bytes.size()));
  });
  if (status != kStatusOk) throw EBuildError(file.string() + ": cannot write");
  ++Written_;
}

void TOutputFolder::RemoveUnstored(const std::string& Folder, std::string_view Extension) {
  std::error_code error;
  // A missing folder sets the error and the loop does nothing.
  for (const auto& entry : std::filesystem::directory_iterator(Root_ / Folder, error)) {
    // The path is normalised the same way as in StoreBytes, so files stored under this folder
    // match their recorded entries.
    const std::filesystem::path file = entry.path().lexically_normal();
    if (entry.is_regular_file() && file.string().ends_with(Extension) && !Stored_.contains(file) &&
        std::filesystem::remove(file, error))
      ++Removed_;
  }
}
