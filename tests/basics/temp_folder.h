// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class TTempFolder {
 public:
  TTempFolder() {
    std::random_device seed;
    // The folder name is "rc-test-" plus one random_device draw, so two folders collide only if
    // their draws match.
    Path_ = std::filesystem::temp_directory_path() / ("rc-test-" + std::to_string(seed()));
    std::filesystem::create_directories(Path_);
  }
  ~TTempFolder() {
    // Removal errors are swallowed through the error_code overload, so the destructor never
    // throws.
    std::error_code ignored;
    std::filesystem::remove_all(Path_, ignored);
  }
  // Copying is deleted so that only one object removes the folder.
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  std::string File(const std::string& name) const { return (Path_ / name).string(); }
  const std::filesystem::path& Path() const { return Path_; }

 private:
  std::filesystem::path Path_;
};

inline std::vector<uint8_t> ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // Reads the whole file. If the file cannot be opened, the stream is failed and the result is
  // empty.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  // Opening with ofstream truncates any existing file before the bytes are written.
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
