// Choosing the settings file's folder.
#include "engine/app/settings_location.h"

#include <filesystem>

#include "platform/window_system.h"

std::string SettingsFileName(const std::string& name, bool inInstallationFolder,
                             TWindowSystem& system) {
  const std::string fileName = name + ".ini";
  // Only the current directory is tested, so this holds only when the caller has entered the
  // installation folder.
  if (inInstallationFolder && system.IsFolderWritable(".")) return fileName;
#ifdef _WIN32
  // A user's settings on Windows live in the roaming application data folder.
  const std::filesystem::path appData = system.GetEnvironment("APPDATA");
  // An unset or relative APPDATA leaves the bare file name in the current directory.
  if (!appData.is_absolute()) return fileName;
  return (appData / name / fileName).string();
#else
  std::filesystem::path folder = system.GetEnvironment("XDG_CONFIG_HOME");
  if (!folder.is_absolute()) {
    std::string home = system.GetEnvironment("HOME");
    // With neither an absolute XDG_CONFIG_HOME nor a HOME, the bare file name is used.
    if (home.empty()) return fileName;
    folder = std::filesystem::path(home) / ".config";
  }
  // For name "rcssaver" and HOME "/home/u" this gives "/home/u/.config/rcssaver/rcssaver.ini".
  return (folder / name / fileName).string();
#endif
}
