// The save under kill -9: a child process saves progress over and over and is killed at a
// random instant, a few hundred times. The file is always a whole record, never older than the
// last one seen, and the next start reads it without repair and clears what the cut write left.
#include "ShellSupport.h"

#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

using shelltest::ShellTest;

class SaveCrashTest : public ShellTest {};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheOldOrTheNewRecordAndTheNextStartWorks) {
  constexpr int kKills = 300;
  std::mt19937 random(20261230);
  std::unique_ptr<SharedObjectSaver> saver;
  std::string err;
  GameStats last;  // the record seen after the previous kill
  int cutWrites = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Completes level after level, from the record on disk on, as a player would.
      SharedObjectSaver s;
      s.loadData();
      for (int i = 0;; ++i) s.levelCompleted((kill + i) % 60, 1 + (i + kill / 60) % 3, i % 2, i % 3 == 0);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(200, 4000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    for (const auto& e : std::filesystem::directory_iterator(saves.path()))
      if (e.path().filename().string().rfind("wickfen5.json.tmp-", 0) == 0) ++cutWrites;
    if (!std::filesystem::exists(platform::Store::pathOf("wickfen5"))) {
      ASSERT_EQ(last, GameStats()) << "the file vanished after kill " << kill;
      continue;  // killed before its first save
    }
    // The next start: a whole record, read without repair, never behind the last one.
    ASSERT_TRUE(shelltest::reloadProgress(saver, err)) << "kill " << kill;
    ASSERT_EQ(err, "") << "kill " << kill;
    ASSERT_EQ(SharedObjectSaver::merged(last, SharedObjectSaver::DATA), SharedObjectSaver::DATA)
        << "progress went back at kill " << kill;
    last = SharedObjectSaver::DATA;
    for (const auto& e : std::filesystem::directory_iterator(saves.path()))
      ASSERT_NE(e.path().filename().string().rfind("wickfen5.json.tmp-", 0), 0u)
          << "left after start: " << e.path();
  }
  std::cout << "[ counts   ] " << kKills << " kills, " << cutWrites << " of them during a save's write\n";
  EXPECT_GT(cutWrites, 0) << "no kill landed inside a save: the test shows nothing";
  EXPECT_NE(last, GameStats());
}

}  // namespace
