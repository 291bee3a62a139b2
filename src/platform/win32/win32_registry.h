// Values of the Windows registry the program reads.
#pragma once

#include <string>

// The default value of HKEY_LOCAL_MACHINE's App Paths key for the program file
// (a name such as "rcssaver.scr"): the folder an installer recorded. Empty when
// the key or its value is missing.
std::string AppPathsFolder(const std::string& programFileName);
