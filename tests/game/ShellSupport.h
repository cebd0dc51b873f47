#pragma once
// Helpers of the shell's tests: a service outlet that records what reaches it, and a fixture
// that puts every game-wide static the shell touches back to its start-of-run value.
#include "services/ServiceOutlet.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class SharedObjectSaver;

namespace shelltest {

class RecordingOutlet : public services::ServiceOutlet {
 public:
  void deliver(const services::ServiceCall& call) override { calls.push_back(call); }
  std::vector<services::ServiceCall> calls;
};

// Fresh statics before and after each test (testsupport::resetGameStatics), saves in a
// temporary folder, the data folder another one, the development screen first (--dev).
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testsupport::TempDir saves;
  testsupport::TempDir data;
  RecordingOutlet outlet;
};

// Loads the progress with a new saver put in `saver`, as the next run of the program does;
// returns what loadData returned and puts what it said on stderr in `err`.
bool reloadProgress(std::unique_ptr<SharedObjectSaver>& saver, std::string& err);

}  // namespace shelltest
