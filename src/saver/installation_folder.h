// Finding the installation folder, the folder of the data files and the
// program's current directory.
#pragma once

#include <string>

class TWindowSystem;

// The --data option when given; else the RCSSAVER_HOME variable when set; else the
// folder "data" beside the program when it exists; else "../share/rcssaver" from the
// program's folder when it exists (an installed program); else the folder the program
// was built to be installed with. On Windows the last three are the folder recorded in
// the registry's App Paths key for rcssaver.scr, else the folder "data" beside the
// program when it exists, else the program's own folder.
std::string FindInstallationFolder(const std::string& dataOption, TWindowSystem& system);
