/*
 * Works out a thread count for llvmpipe from the cores the scheduler allows this process, and
 * hands it over through the environment.
 */
#include "platform/backend/SoftwareGl.h"

#include <sched.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

int softwareGlThreads(int cores) { return cores >= 2 && cores <= 4 ? 2 * cores : 0; }

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  // Reached when the affinity cannot be read; hardware_concurrency may itself return 0, hence the
  // floor of 1.
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

void chooseSoftwareGlThreads() {
  // An empty value counts as unset, so setenv below has to overwrite.
  if (const char* set = std::getenv("LP_NUM_THREADS"); set && *set) return;
  const int threads = softwareGlThreads(usableCores());
  if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}

}  // namespace platform
