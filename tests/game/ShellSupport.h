#pragma once
// Helpers of the shell's tests: a temporary folder, a tiny WAV writer, a host and a service
// outlet that record what reaches them, and a fixture that puts every game-wide static the
// shell touches back to its start-of-run value.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Host.h"
#include "services/ServiceOutlet.h"

namespace shelltest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

// A mono 16-bit PCM WAV of 20 ms of silence.
void writeWav(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

// Records every address it is asked to open, web or not, and answers true.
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

class RecordingOutlet : public services::ServiceOutlet {
 public:
  void deliver(const services::ServiceCall& call) override { calls.push_back(call); }
  std::vector<services::ServiceCall> calls;
};

// Fresh statics before and after each test: no settings, services off, nothing registered,
// layout ratio 1, world and level 0, saves in a temporary folder, no data folder.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempDir saves;
  TempDir data;
  RecordingOutlet outlet;
};

}  // namespace shelltest
