/*
 * Keeps the list of command groups and the command-line and file helpers that every group shares.
 * Each group's RC_TOOL_GROUP line registers it during static initialization, and ToolGroups hands
 * the list back sorted by name. A group's Run passes its arguments to ParseToolOptions and reads
 * the result through Has and Value. Errors in the command line throw EToolError with
 * kToolBadUsage, while file errors keep the default kToolFailed.
 */
#include "tool_group.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"

namespace {

// A function-local static is built on its first call, so a group in another file that registers
// during static initialization never finds the list unbuilt.
std::vector<TToolGroup>& Registry() {
  static std::vector<TToolGroup> groups;
  return groups;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool RegisterToolGroup(const TToolGroup& group) {
  Registry().push_back(group);
  // The list is sorted again after every push, so it stays ordered by Name whatever order the
  // files initialize in. Two groups with the same name are both kept.
  std::sort(Registry().begin(), Registry().end(),
            [](const TToolGroup& a, const TToolGroup& b) { return std::strcmp(a.Name, b.Name) < 0; });
  // The true has no meaning of its own; it exists so the macro can store the call's result in a
  // static const bool.
  return true;
}

const std::vector<TToolGroup>& ToolGroups() { return Registry(); }

bool TToolOptions::Has(const std::string& flag) const { return Contains(Flags, flag); }

// When an option is given twice, the first one wins: "--rdb a --rdb b" yields "a".
const std::string* TToolOptions::Value(const std::string& name) const {
  for (const auto& [key, value] : Valued)
    if (key == name) return &value;
  return nullptr;
}

TToolOptions ParseToolOptions(const TToolArguments& arguments,
                              const std::vector<std::string>& valuedNames,
                              const std::vector<std::string>& flagNames) {
  TToolOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only a "--" prefix marks an option, so "-" and "-x" count as positional arguments.
    if (argument.rfind("--", 0) != 0) {
      options.Positional.push_back(argument);
    } else if (Contains(flagNames, argument)) {
      options.Flags.push_back(argument);
    } else if (Contains(valuedNames, argument)) {
      // The next argument is taken as the value even when it starts with "--".
      if (i + 1 >= arguments.size()) throw EToolError(argument + " needs a value", kToolBadUsage);
      options.Valued.emplace_back(argument, arguments[++i]);
    } else {
      throw EToolError("unknown option " + argument, kToolBadUsage);
    }
  }
  return options;
}

int32_t ParseToolNumber(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 0);
  // strtoll with base 0 also reads a leading 0 as octal, so "010" becomes 8. The accepted range
  // runs from the int32 minimum up to the uint32 maximum.
  if (text.empty() || *end != '\0' || errno != 0 ||
      value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
    throw EToolError(option + ": not a 32-bit number: " + text, kToolBadUsage);
  // Values above the int32 maximum wrap through uint32, so "0xFFFFFFFF" comes back as -1.
  return int32_t(uint32_t(value));
}

std::vector<uint8_t> ReadToolFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EToolError(fileName + ": cannot read (" + std::strerror(errno) + ")");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets failbit; only badbit signals a real read error.
  if (in.bad()) throw EToolError(fileName + ": cannot read");
  return bytes;
}

void WriteToolFile(const std::string& fileName, const uint8_t* bytes, size_t size) {
  int status = WriteFileAtomically(fileName, [&](TDStream& out) {
    return out.Write(bytes, int32_t(size));
  });
  if (status != kStatusOk) throw EToolError(fileName + ": cannot write");
}
