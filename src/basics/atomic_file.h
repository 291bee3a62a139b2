// Replacing a file so that an interrupted write leaves the old file whole: the
// new contents go to a temporary file in the same folder, which is synced and
// then renamed over the old one. Every writer of the system goes through here.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TDStream;
class TFileDStream;

class TAtomicFile {
 public:
  // Creates the temporary sibling of fileName (throws EInOutError if it cannot).
  explicit TAtomicFile(const std::string& fileName);
  // Without a successful Commit the temporary file is removed and the target untouched.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  TDStream& Stream();
  // Syncs, closes and renames the temporary file over the target; 0 or -3.
  int Commit();

  const std::string& FileName() const { return FileName_; }

 private:
  std::string FileName_;
  std::string TempName_;
  std::unique_ptr<TFileDStream> Temp_;
  bool Committed_ = false;
};

// Writes fileName atomically: write fills the stream and returns a status; the
// target is replaced only when that status is 0. Returns write's status, or -3
// when the file could not be created or stored.
int WriteFileAtomically(const std::string& fileName, const std::function<int(TDStream&)>& write);
