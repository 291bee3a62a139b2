/*
 * Wraps a stdio FILE in the TDStream interface, mirroring the file's length in Size and the
 * current offset in Position. A failed open or a stdio read error throws EInOutError with the
 * system's error text. Short transfers and bad counts return status codes instead. stdio needs a
 * seek between writing and reading, so Writing_ records the last direction and Read and Write seek
 * again when it changes.
 */
#include "basics/file_stream.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "basics/assertion.h"

namespace {

[[noreturn]] void RaiseInOutError(const std::string& what, const std::string& fileName) {
  throw EInOutError(what + " " + fileName + ": " + std::strerror(errno));
}

}  // namespace

TFileDStream::TFileDStream(const std::string& fileName, int openMode, int accessFlags)
    : FileName_(std::filesystem::absolute(fileName).string()) {
  Open(openMode, accessFlags);
}

TFileDStream::~TFileDStream() { Close(); }

int TFileDStream::Open(int mode, int /*accessFlags*/) {
  // Reopening first closes any file already open, so Open may be called again on a live stream.
  Close();
  const char* how = nullptr;
  switch (mode) {
    case kOpenRead: how = "rb"; break;
    case kOpenCreate: how = "w+b"; break;
    // Mode "a" would force every write to the end, and "r+b" fails on a missing file, hence the
    // fallback to "w+b".
    case kOpenAppend: how = std::filesystem::exists(FileName_) ? "r+b" : "w+b"; break;
    default: RC_ASSERT(false, "TFileDStream.Open: unknown open mode");
  }
  File_ = std::fopen(FileName_.c_str(), how);
  Writing_ = false;
  if (!File_) RaiseInOutError("Cannot open", FileName_);
  if (std::fseek(File_, 0, SEEK_END) != 0) RaiseInOutError("Cannot seek in", FileName_);
  long length = std::ftell(File_);
  if (length < 0) RaiseInOutError("Cannot seek in", FileName_);
  Size = uint32_t(length);
  Position = mode == kOpenAppend ? int32_t(length) : 0;
  if (std::fseek(File_, Position, SEEK_SET) != 0) RaiseInOutError("Cannot seek in", FileName_);
  return kStatusOk;
}

int TFileDStream::Seek(int32_t position) {
  // Staying put keeps the read buffer; after a write, stdio needs the seek.
  if (File_ && position == Position && !Writing_) return kStatusOk;
  if (!File_ || position < 0 || std::fseek(File_, position, SEEK_SET) != 0) return kStatusSeekFailed;
  Position = position;
  Writing_ = false;
  return kStatusOk;
}

int TFileDStream::Read(void* buffer, int32_t count) {
  // A zero count succeeds without touching the file, and a negative count fails.
  if (count <= 0) return count == 0 ? kStatusOk : kStatusReadFailed;
  if (!File_) return kStatusReadFailed;
  if (Writing_ && Seek(Position) != kStatusOk) return kStatusReadFailed;
  size_t got = std::fread(buffer, 1, size_t(count), File_);
  Position += int32_t(got);
  if (got == size_t(count)) return kStatusOk;
  // Only a stdio error throws. Reaching the end returns -2, with Position advanced by the bytes
  // that did arrive.
  if (std::ferror(File_)) RaiseInOutError("Cannot read", FileName_);
  return kStatusReadFailed;
}

int TFileDStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return count == 0 ? kStatusOk : kStatusWriteFailed;
  if (!File_) return kStatusWriteFailed;
  if (!Writing_ && std::fseek(File_, Position, SEEK_SET) != 0) return kStatusWriteFailed;
  Writing_ = true;
  size_t put = std::fwrite(buffer, 1, size_t(count), File_);
  Position += int32_t(put);
  Size = uint32_t(Position);
  return put == size_t(count) ? kStatusOk : kStatusWriteFailed;
}

int TFileDStream::Close() {
  if (!File_) return kStatusOk;
  int result = std::fclose(File_);
  File_ = nullptr;
  return result == 0 ? kStatusOk : kStatusWriteFailed;
}

// fflush hands stdio's buffer to the system, and fsync or _commit then asks the system to put it
// on the disk.
int TFileDStream::Sync() {
  if (!File_ || std::fflush(File_) != 0) return kStatusWriteFailed;
#ifdef _WIN32
  return _commit(_fileno(File_)) == 0 ? kStatusOk : kStatusWriteFailed;
#else
  return fsync(fileno(File_)) == 0 ? kStatusOk : kStatusWriteFailed;
#endif
}
