#pragma once
// Whole runs of the game as the executable makes them (flags parsed, runGame), on a data folder
// of test fixtures and throwaway save and log folders.
#include "PlayTestSupport.h"

#include "app/GameLaunch.h"
#include "levels/WorldData.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace playtest {

// The command line as the executable reads it: the backend's flags and the game's.
inline std::optional<LaunchOptions> parseLaunch(const std::vector<std::string>& args, std::string& error) {
  auto o = platform::parseOptions(args, error, gameFlags());
  if (!o) return std::nullopt;
  return launchOptions(*o, error);
}

class LaunchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStatics();
    makeDataFolder(data.path());
  }
  void TearDown() override {
    resetStatics();
    WorldData::reload();
    platform::Store::setFolder("");
  }

  // `args` with this fixture's data and save folders.
  LaunchOptions options(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.str(), "--save-dir", saves.str()});
    std::string error;
    auto o = parseLaunch(args, error);
    EXPECT_TRUE(o) << error;
    return o ? *o : LaunchOptions{};
  }
  int run(const LaunchOptions& o, std::string& out, std::string& err) {
    std::ostringstream o1, e1;
    const int code = runGame(o, o1, e1);
    out = o1.str();
    err = e1.str();
    resetStatics();
    return code;
  }

  testsupport::TempDir data;
  testsupport::TempDir saves;
  testsupport::TempDir logs;
};

}  // namespace playtest
