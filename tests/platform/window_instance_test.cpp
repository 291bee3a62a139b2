// The per-user instance claim and the activation notice between instances.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/sdl/single_instance.h"

namespace {

// Appending the process id gives every run of the test its own claim name, so two runs at the same
// time do not see each other's claim.
std::string UniqueName(const char* what) {
  return std::string("window_instance_test.") + what + "." + std::to_string(getpid());
}

TEST(WindowInstanceTest, OneClaimPerNameUntilItsHolderEnds) {
  const std::string name = UniqueName("claim");
  // No object holds the name yet, so Notify finds no holder and returns false.
  EXPECT_FALSE(TSingleInstance::Notify(name, false));
  {
    TSingleInstance first(name);
    ASSERT_TRUE(first.Claimed());
    // While first still lives, a second claim on the same name fails, but Notify now finds the
    // holder.
    TSingleInstance second(name);
    EXPECT_FALSE(second.Claimed());
    EXPECT_TRUE(TSingleInstance::Notify(name, false));
    EXPECT_TRUE(TSingleInstance(UniqueName("other")).Claimed());
  }
  // Leaving the block destroyed both objects, and the name can be claimed again.
  EXPECT_TRUE(TSingleInstance(name).Claimed()) << "released with its holder";
}

TEST(WindowInstanceTest, ActivationReachesTheHolderOnlyWhenAskedFor) {
  const std::string name = UniqueName("activate");
  TSingleInstance holder(name);
  ASSERT_TRUE(holder.Claimed());
  EXPECT_TRUE(TSingleInstance::Notify(name, false));
  // A notice sent with false reaches the holder but leaves no activation to take.
  EXPECT_FALSE(holder.TakeActivation());
  EXPECT_TRUE(TSingleInstance::Notify(name, true));
  EXPECT_TRUE(TSingleInstance::Notify(name, true));
  // The two activation notices are taken together in one call, so the next call finds nothing.
  EXPECT_TRUE(holder.TakeActivation());
  EXPECT_FALSE(holder.TakeActivation()) << "both notices taken at once";
}

}  // namespace
