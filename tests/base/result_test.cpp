/*
 * Sends a success and a failure up a chain of three functions with different result types, number
 * to described to checked, and looks at what arrives. One flag handed down the chain decides which
 * it is.
 */
#include "base/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvi {
namespace {

Result<int> number(bool good) {
  if (!good) return fail("no number");
  return 7;
}

Result<std::string> described(bool good) {
  // On failure TRY leaves described here, and the error of a Result<int> becomes that of a
  // Result<std::string>.
  const int n = TRY(number(good).context("Failed to count"));
  return "got " + std::to_string(n);
}

Status checked(bool good) {
  TRY(described(good));
  return {};
}

TEST(Result, TryPassesTheValueOnAndReturnsTheWrappedError) {
  EXPECT_EQ(described(true).value(), "got 7");
  EXPECT_EQ(described(false).error(), "Failed to count: no number");
  EXPECT_TRUE(checked(true).ok());
  EXPECT_EQ(checked(false).error(), "Failed to count: no number");
}

TEST(Result, ContextLeavesASuccessAlone) {
  EXPECT_EQ(number(true).context("Failed to count").value(), 7);
  EXPECT_TRUE(Status().context("Failed to save").ok());
  EXPECT_EQ(Status(fail("disk full")).context("Failed to save").error(),
            "Failed to save: disk full");
}

}  // namespace
}  // namespace korvi
