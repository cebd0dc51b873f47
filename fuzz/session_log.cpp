// The session-log reader on any text: a log it accepts writes back as text that reads again
// to the same log.
#include "FuzzCheck.h"
#include "app/GameLaunch.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto log = parseSessionLog(text, "fuzz.log", error);
  FUZZ_CHECK(log.has_value() == error.empty());
  if (!log) return 0;
  std::string again;
  const auto reread = parseSessionLog(log->toText(), "fuzz.log", again);
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(reread->seed == log->seed && reread->level == log->level);
  FUZZ_CHECK(reread->viewportWidth == log->viewportWidth && reread->viewportHeight == log->viewportHeight);
  FUZZ_CHECK(reread->frames == log->frames);
  return 0;
}
