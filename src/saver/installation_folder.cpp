// The installation-folder lookup.
#include "saver/installation_folder.h"

#include <filesystem>

#include "platform/window_system.h"
#ifdef _WIN32
#include "platform/win32/win32_registry.h"
#endif

#ifndef RC_INSTALLED_DATA_FOLDER
#define RC_INSTALLED_DATA_FOLDER "/usr/local/share/rcssaver"
#endif

std::string FindInstallationFolder(const std::string& dataOption, TWindowSystem& system) {
  if (!dataOption.empty()) return dataOption;
  std::string home = system.GetEnvironment("RCSSAVER_HOME");
  if (!home.empty()) return home;
  const std::filesystem::path programFolder = system.ProgramFolder();
#ifdef _WIN32
  // Where the installer put the screen saver, else the data beside the program,
  // else the program's own folder.
  if (std::string registered = AppPathsFolder("rcssaver.scr"); !registered.empty()) return registered;
  std::error_code ignored;
  if (std::filesystem::is_directory(programFolder / "data", ignored)) return (programFolder / "data").string();
  return programFolder.string();
#else
  // Beside a program in a build folder; else in the prefix the program is installed
  // in (PREFIX/bin and PREFIX/share/rcssaver), wherever that prefix was put.
  for (const std::filesystem::path& folder :
       {programFolder / "data", programFolder.parent_path() / "share" / "rcssaver"}) {
    std::error_code ignored;
    if (!programFolder.empty() && std::filesystem::is_directory(folder, ignored)) return folder.string();
  }
  return RC_INSTALLED_DATA_FOLDER;
#endif
}
