/*
 * Checks how many threads software GL is given: the plain rule from a core count, where 0 means
 * leave the variable unset, and the step that writes LP_NUM_THREADS only if it has no value yet.
 */
#include "platform/backend/SoftwareGl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

TEST(SoftwareGlTest, FewCoresGetTwiceTheirThreadsOthersLlvmpipesOwnChoice) {
  const struct {
    int cores, threads;
  } cases[] = {{0, 0}, {1, 0}, {2, 4}, {3, 6}, {4, 8}, {5, 0}, {15, 0}, {64, 0}};
  for (const auto& c : cases) EXPECT_EQ(softwareGlThreads(c.cores), c.threads) << c.cores << " cores";
}

TEST(SoftwareGlTest, TheEnvironmentsCountStandsAndOneIsSetOnlyWhereItHelps) {
  const char* was = std::getenv("LP_NUM_THREADS");
  // Copied at once, since setenv may invalidate the pointer getenv returned.
  const std::string saved = was ? was : "";
  setenv("LP_NUM_THREADS", "7", 1);
  chooseSoftwareGlThreads();
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
  unsetenv("LP_NUM_THREADS");
  chooseSoftwareGlThreads();
  const int want = softwareGlThreads(usableCores());
  const char* now = std::getenv("LP_NUM_THREADS");
  if (want == 0)
    EXPECT_EQ(now, nullptr);
  else
    EXPECT_STREQ(now, std::to_string(want).c_str());
  // An unset variable is unset again, not left as an empty string.
  if (was)
    setenv("LP_NUM_THREADS", saved.c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
}

}  // namespace
}  // namespace platform
