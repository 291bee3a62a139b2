#include "basics/atomic_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "basics/file_stream.h"

namespace fs = std::filesystem;

namespace {

// Makes the new name of a file durable once its rename is done.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
  int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
#endif
}

// Creates the file only when no file has its name.
bool CreateExclusively(const fs::path& name) {
#ifdef _WIN32
  // The Windows C library knows no "x" mode.
  const int handle = _wopen(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (handle < 0) return false;
  _close(handle);
  return true;
#else
  std::FILE* file = std::fopen(name.c_str(), "wbx");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
#endif
}

// Moves the finished file over the target in one step.
void ReplaceWith(const fs::path& temp, const fs::path& target, std::error_code& error) {
#ifdef _WIN32
  // The replacing move is atomic on one volume; write-through returns once it is on disk.
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
  fs::rename(temp, target, error);
#endif
}

// Claims a fresh name beside the target.
std::string CreateTempSibling(const fs::path& target) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = target;
    candidate += ".tmp" + std::to_string(random() % 1000000);
    if (CreateExclusively(candidate)) return candidate.string();
  }
  throw EInOutError("Cannot create a temporary file beside " + target.string());
}

// A writer killed between creating its temporary file and renaming it leaves
// the file behind. Siblings named like ours and untouched for a while are such
// leftovers: a writer still at work has touched its file within that time.
void RemoveStaleSiblings(const fs::path& target) {
  constexpr auto kStaleAge = std::chrono::minutes(10);
  const std::string prefix = target.filename().string() + ".tmp";
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
      continue;
    std::error_code ignored;
    const auto written = fs::last_write_time(entry->path(), ignored);
    if (!ignored && now - written > kStaleAge) fs::remove(entry->path(), ignored);
  }
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& fileName)
    : FileName_(fs::absolute(fileName).string()), TempName_(CreateTempSibling(FileName_)) {
  std::error_code ignored;
  if (fs::exists(FileName_, ignored))
    fs::permissions(TempName_, fs::status(FileName_, ignored).permissions(), ignored);
  try {
    Temp_ = std::make_unique<TFileDStream>(TempName_, kOpenCreate);
  } catch (...) {
    fs::remove(TempName_, ignored);
    throw;
  }
}

TAtomicFile::~TAtomicFile() {
  if (Committed_) return;
  Temp_.reset();
  std::error_code ignored;
  fs::remove(TempName_, ignored);
}

TDStream& TAtomicFile::Stream() { return *Temp_; }

int TAtomicFile::Commit() {
  if (Committed_ || Temp_->Sync() != kStatusOk || Temp_->Close() != kStatusOk)
    return kStatusWriteFailed;
  std::error_code error;
  ReplaceWith(TempName_, FileName_, error);
  if (error) return kStatusWriteFailed;
  Committed_ = true;
  SyncFolder(fs::path(FileName_).parent_path());
  RemoveStaleSiblings(FileName_);
  return kStatusOk;
}

int WriteFileAtomically(const std::string& fileName, const std::function<int(TDStream&)>& write) {
  std::unique_ptr<TAtomicFile> file;
  try {
    file = std::make_unique<TAtomicFile>(fileName);
  } catch (const EInOutError&) {
    return kStatusWriteFailed;
  }
  int status = write(file->Stream());
  return status != kStatusOk ? status : file->Commit();
}
