// rctool: the data tool for people who make data sets. "rctool GROUP COMMAND
// ..." runs a command of one group; "rctool --help" lists the groups.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tool_group.h"

namespace {

void PrintGroups(std::FILE* out) {
  std::fprintf(out, "usage: rctool GROUP COMMAND [ARGUMENTS]\n\ngroups:\n");
  for (const TToolGroup& group : ToolGroups()) std::fprintf(out, "  %-8s %s\n", group.Name, group.Summary);
  std::fprintf(out, "\n\"rctool GROUP --help\" describes the commands of a group.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintGroups(argc < 2 ? stderr : stdout);
    return argc < 2 ? kToolBadUsage : kToolOk;
  }
  for (const TToolGroup& group : ToolGroups()) {
    if (group.Name != std::string(argv[1])) continue;
    try {
      return group.Run(TToolArguments(argv + 2, argv + argc));
    } catch (const EToolError& error) {
      std::fprintf(stderr, "rctool %s: %s\n", group.Name, error.what());
      return error.ExitCode;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "rctool %s: %s\n", group.Name, error.what());
      return kToolFailed;
    }
  }
  std::fprintf(stderr, "rctool: unknown group \"%s\" (see rctool --help)\n", argv[1]);
  return kToolBadUsage;
}
