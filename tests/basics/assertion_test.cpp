/*
 * RC_ASSERT throws EAssertionFailed when its condition is false, and the message is its text
 * followed by the source file's base name and the line of the assertion; it does nothing when the
 * condition holds.
 */
#include "basics/assertion.h"

#include <gtest/gtest.h>

TEST(Assertion, MessageNamesModuleAndLine) {
  try {
    RC_ASSERT(1 + 1 == 3, "THCNMap.GetHeight: XI or ZI exceeds bounds");
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    // __LINE__ - 4 points back at the RC_ASSERT line, so adding or removing lines between the two
    // breaks this expectation.
    std::string expected = "THCNMap.GetHeight: XI or ZI exceeds bounds (assertion_test, line " +
                           std::to_string(__LINE__ - 4) + ")";
    EXPECT_EQ(e.what(), expected);
  }
  EXPECT_NO_THROW(RC_ASSERT(true, "never"));
}
