// Command groups of rctool. A group lives in its own <name>_group.cpp and
// registers itself with one line:
//   RC_TOOL_GROUP(rdb, "resource databases: list, extract, add, merge", RunRdb);
// Run gets the arguments after the group's name and returns the exit code;
// it reports failures by throwing EToolError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using TToolArguments = std::vector<std::string>;

struct TToolGroup {
  const char* Name;
  const char* Summary;  // one line for "rctool --help"
  int (*Run)(const TToolArguments& arguments);
};

bool RegisterToolGroup(const TToolGroup& group);
const std::vector<TToolGroup>& ToolGroups();

#define RC_TOOL_GROUP(name, summary, run) \
  [[maybe_unused]] static const bool kToolGroup_##name = RegisterToolGroup({#name, summary, run})

// Exit codes.
inline constexpr int kToolOk = 0;
inline constexpr int kToolFailed = 1;    // a file is missing, damaged or unwritable
inline constexpr int kToolBadUsage = 2;  // the command line is wrong

// Ends the command with a one-line message on standard error.
class EToolError : public std::runtime_error {
 public:
  EToolError(const std::string& message, int exitCode = kToolFailed)
      : std::runtime_error(message), ExitCode(exitCode) {}
  int ExitCode;
};

// Command-line pieces shared by the groups.
struct TToolOptions {
  TToolArguments Positional;
  std::vector<std::pair<std::string, std::string>> Valued;  // "--name value"
  std::vector<std::string> Flags;                           // "--name"
  bool Has(const std::string& flag) const;
  const std::string* Value(const std::string& name) const;
};
// Splits arguments; valuedNames lists the options that take a value.
TToolOptions ParseToolOptions(const TToolArguments& arguments,
                              const std::vector<std::string>& valuedNames,
                              const std::vector<std::string>& flagNames);
// A decimal or 0x-prefixed number that fits in 32 bits (EToolError otherwise).
int32_t ParseToolNumber(const std::string& option, const std::string& text);
// A file's bytes (EToolError when it cannot be read).
std::vector<uint8_t> ReadToolFile(const std::string& fileName);
// Writes a file atomically (EToolError when it cannot be written).
void WriteToolFile(const std::string& fileName, const uint8_t* bytes, size_t size);
