#pragma once
// A host that records every address it is asked to open, web or not, and answers true. Its
// timer stands at 0; it never asks to exit. Header only: the test executables that use it link
// the platform, the others need not.
#include "platform/Host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class RecordingHost : public platform::Host {
 public:
  uint64_t timerMs() const override { return 0; }
  bool openURL(const std::string& url) override {
    asked.push_back(url);
    return true;
  }
  void exitApplication() override {}
  bool exitRequested() const override { return false; }
  void showPointer(bool) override {}

  std::vector<std::string> asked;
};

}  // namespace testsupport
