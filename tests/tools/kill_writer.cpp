// The kill test's writer and reader of settings and campaign files, through
// the program's own code. "write" replaces the file with version 0 or 1 (see
// kill_write_versions.h); "read" prints the version the file holds whole and
// exits 0, or exits 1 when the file cannot be read or holds neither.
// Usage: kill_writer write settings|campaigns FILE 0|1
//        kill_writer read settings|campaigns FILE
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kill_write_versions.h"

namespace {

bool SameSettings(const TConfig& a, const TConfig& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (a.Options()[size_t(i)].Name != b.Options()[size_t(i)].Name ||
        a.Options()[size_t(i)].Value != b.Options()[size_t(i)].Value)
      return false;
  return true;
}

bool SameCampaigns(const TCampaigns& a, const TCampaigns& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].CampaignName != b[i].CampaignName || a[i].Maps != b[i].Maps) return false;
  return true;
}

// The version the file holds, or -1.
int Read(const std::string& kind, const std::string& file) {
  for (int version : {0, 1}) {
    if (kind == "settings") {
      TConfig read;
      if (!read.Load(file)) return -1;
      if (SameSettings(read, KillTestSettings(version))) return version;
    } else {
      TCampaigns read;
      if (ReadCampaigns(read, file) != 0) return -1;
      if (SameCampaigns(read, KillTestCampaigns(version))) return version;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool known = args.size() >= 3 && (args[1] == "settings" || args[1] == "campaigns");
  if (known && args[0] == "write" && args.size() == 4) {
    const int version = args[3] == "1" ? 1 : 0;
    if (args[1] == "settings") return KillTestSettings(version).Save(args[2]) ? 0 : 1;
    return WriteCampaigns(KillTestCampaigns(version), args[2]) == 0 ? 0 : 1;
  }
  if (known && args[0] == "read" && args.size() == 3) {
    const int version = Read(args[1], args[2]);
    if (version < 0) return 1;
    std::printf("%d\n", version);
    return 0;
  }
  std::fputs("usage: kill_writer write settings|campaigns FILE 0|1\n"
             "       kill_writer read settings|campaigns FILE\n",
             stderr);
  return 2;
}
