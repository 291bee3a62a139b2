// Resident memory from /proc/self/status.
#include "platform/sdl/process_memory.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace {

TMemoryUse ParseProcessStatus(const std::string& statusText) {
  TMemoryUse use;
  std::istringstream lines(statusText);
  std::string name;
  uint64_t kilobytes = 0;
  // Lines of "Name:\t  1234 kB"; the lines that are not figures are skipped.
  while (lines >> name) {
    if ((name == "VmRSS:" || name == "VmHWM:") && lines >> kilobytes)
      (name == "VmRSS:" ? use.ResidentBytes : use.PeakResidentBytes) = kilobytes * 1024;
    lines.clear();
    lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return use;
}

}  // namespace

TMemoryUse ReadProcessMemoryUse() {
  std::ifstream file("/proc/self/status");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseProcessStatus(text.str());
}
