// TFileDStream: a TDStream over a file of bytes. Failing to open a file is an
// input/output error (EInOutError); short reads and writes are status codes.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "basics/data_stream.h"

class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFileDStream : public TDStream {
 public:
  // Expands the name to an absolute path and opens it (throws EInOutError).
  TFileDStream(const std::string& fileName, int openMode, int accessFlags = kDefaultAccess);
  ~TFileDStream() override;
  TFileDStream(const TFileDStream&) = delete;
  TFileDStream& operator=(const TFileDStream&) = delete;

  int Open(int mode, int accessFlags) override;
  int Seek(int32_t position) override;
  int Read(void* buffer, int32_t count) override;
  int Write(const void* buffer, int32_t count) override;
  // Returns -3 when buffered bytes could not be stored.
  int Close() override;
  // Pushes written bytes through to the disk; -3 on failure.
  int Sync();

  const std::string& FileName() const { return FileName_; }

 private:
  std::string FileName_;
  std::FILE* File_ = nullptr;
  bool Writing_ = false;  // stdio wants a seek between writing and reading
};
