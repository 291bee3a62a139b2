/*
 * Turns a failed check into EAssertionFailed and names the module by its base name, so
 * "src/basics/file_stream.cpp" becomes "file_stream".
 */
#include "basics/assertion.h"

void AssertionFailed(const std::string& text, const char* module, int line) {
  std::string name = module;
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  throw EAssertionFailed(text + " (" + name + ", line " + std::to_string(line) + ")");
}
