// The installation-folder lookup.
#include "saver/installation_folder.h"

#include <filesystem>

#include "platform/window_system.h"

#ifndef RC_INSTALLED_DATA_FOLDER
#define RC_INSTALLED_DATA_FOLDER "/usr/local/share/rcssaver"
#endif

std::string FindInstallationFolder(const std::string& dataOption, TWindowSystem& system) {
  if (!dataOption.empty()) return dataOption;
  std::string home = system.GetEnvironment("RCSSAVER_HOME");
  if (!home.empty()) return home;
  const std::filesystem::path programFolder = system.ProgramFolder();
  // Beside a program in a build folder; else in the prefix the program is installed
  // in (PREFIX/bin and PREFIX/share/rcssaver), wherever that prefix was put.
  for (const std::filesystem::path& folder :
       {programFolder / "data", programFolder.parent_path() / "share" / "rcssaver"}) {
    std::error_code ignored;
    if (!programFolder.empty() && std::filesystem::is_directory(folder, ignored)) return folder.string();
  }
  return RC_INSTALLED_DATA_FOLDER;
}
