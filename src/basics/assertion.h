// Assertions for programming errors: a failed check throws EAssertionFailed
// whose message is the text, then " (" module ", line " number ")".
#pragma once

#include <stdexcept>
#include <string>

class EAssertionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws EAssertionFailed; module is a source path, reduced to its base name.
[[noreturn]] void AssertionFailed(const std::string& text, const char* module, int line);

#define RC_ASSERT(condition, text)                                  \
  do {                                                              \
    if (!(condition)) ::AssertionFailed((text), __FILE__, __LINE__); \
  } while (0)
