// The registry reads.
#include "platform/win32/win32_registry.h"

#include <vector>

#include "platform/win32/win32_api.h"

std::string AppPathsFolder(const std::string& programFileName) {
  const std::string path = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + programFileName;
  HKEY key = nullptr;
  // A missing key or one that cannot be opened for reading gives an empty string.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string folder;
  // The first query passes no data buffer, so it reports only the value's type and its size in
  // bytes.
  DWORD type = 0, bytes = 0;
  // Longer than any path: not a folder, and not worth reading.
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes < 32768) {
    // One extra zero byte keeps the text terminated even when the stored string lacks its own
    // terminator.
    std::vector<char> value(bytes + 1, '\0');
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) ==
        ERROR_SUCCESS)
      folder = value.data();
  }
  // The key is closed on every path after a successful open, including a failed second read, which
  // leaves folder empty.
  RegCloseKey(key);
  return folder;
}
