// The saved progress under faults: a save file that cannot be opened or read stays as it is
// and nothing in it is lost, a corrupt one is moved aside, two copies of the game saving
// stale records keep the best of both, and a record saved after playing a later level
// directly reads back without repair.
#include "ShellSupport.h"

#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using platform::Store;
using shelltest::ShellTest;
namespace fs = std::filesystem;

class SaveFaultTest : public ShellTest {
 protected:
  void TearDown() override {
    Store::failNextWriteAt(Store::Stage::None);
    Store::takeNotice();
    ShellTest::TearDown();
  }

  fs::path slotFile() const { return Store::pathOf("wickfen5"); }

  // Loads with a new saver, as the next run of the program does; stderr is kept in `err`.
  bool reload() { return shelltest::reloadProgress(saver, err); }

  bool complete(int level, int apples, int rabbits, bool flowers) {
    testing::internal::CaptureStderr();
    bool saved = saver->levelCompleted(level, apples, rabbits, flowers);
    err = testing::internal::GetCapturedStderr();
    return saved;
  }

  // Files in the save folder whose name starts with `prefix`.
  std::vector<std::string> named(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(saves.path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }

  std::unique_ptr<SharedObjectSaver> saver = std::make_unique<SharedObjectSaver>();
  std::string err;
};

enum class Fate { Stays, MovedAside, Read };

struct FaultCase {
  const char* name;
  // Puts the fault in place of (or into) the good save file at `path`.
  std::function<void(const fs::path& path)> make;
  Fate fate;
  // Stays: whether the fault lasts until it is taken away (else only the start's read fails).
  bool lasting;
};

std::vector<FaultCase> faultCases() {
  auto replaceWith = [](std::function<void(const fs::path&)> f) {
    return [f](const fs::path& p) {
      fs::remove(p);
      f(p);
    };
  };
  std::vector<FaultCase> cases = {
      {"unopenable: a loop of links", replaceWith([](const fs::path& p) {
         fs::create_symlink(p.string() + ".loop", p);
         fs::create_symlink(p, p.string() + ".loop");
       }),
       Fate::Stays, true},
      {"unopenable: too many open files", [](const fs::path&) { Store::failNextWriteAt(Store::Stage::Open); },
       Fate::Stays, false},
      {"unreadable: an I/O error", [](const fs::path&) { Store::failNextWriteAt(Store::Stage::Read); },
       Fate::Stays, false},
      {"non-regular: a FIFO", replaceWith([](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }),
       Fate::Stays, true},
      {"non-regular: a folder", replaceWith([](const fs::path& p) { fs::create_directory(p); }), Fate::Stays,
       true},
      {"too large",
       [](const fs::path& p) { testsupport::writeFile(p, std::string(Store::MAX_BYTES + 1, ' ')); },
       Fate::MovedAside, false},
      {"truncated",
       [](const fs::path& p) {
         std::string bytes = testsupport::readFile(p);
         testsupport::writeFile(p, bytes.substr(0, bytes.size() / 2));
       },
       Fate::MovedAside, false},
      {"wrong types",
       [](const fs::path& p) {
         json r = json::parse(testsupport::readFile(p));
         r["level_rabbits"] = "one";
         r["level_apples"][1] = "zero";
         testsupport::writeFile(p, r.dump());
       },
       Fate::Read, false},
  };
  if (::geteuid() != 0)  // root opens any file
    cases.push_back({"unopenable: no permission",
                     [](const fs::path& p) { fs::permissions(p, fs::perms::none); }, Fate::Stays, true});
  return cases;
}

TEST_F(SaveFaultTest, EachFaultOfTheSaveFileKeepsWhatWasSaved) {
  for (const FaultCase& c : faultCases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(saves.path());
    fs::create_directories(saves.path());
    SharedObjectSaver::DATA = GameStats();
    ASSERT_TRUE(complete(0, 2, 1, true));
    ASSERT_TRUE(complete(1, 3, 0, false));
    const GameStats saved = SharedObjectSaver::DATA;
    const std::string goodBytes = testsupport::readFile(slotFile());
    Store::takeNotice();

    c.make(slotFile());
    const bool found = reload();
    EXPECT_NE(err.find(slotFile().string()), std::string::npos) << "names the file: " << err;

    if (c.fate == Fate::Stays) {
      EXPECT_FALSE(found);
      EXPECT_EQ(SharedObjectSaver::DATA, GameStats()) << "the game runs on from a fresh record in memory";
      EXPECT_TRUE(named("wickfen5.json.corrupt").empty()) << "nothing is moved aside";
      const std::string notice = Store::takeNotice();
      EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
      EXPECT_NE(notice.find(slotFile().string()), std::string::npos) << notice;
      if (c.lasting) {
        const auto type = fs::symlink_status(slotFile()).type();
        EXPECT_FALSE(complete(0, 1, 0, false)) << "a save would replace what could not be read";
        EXPECT_EQ(fs::symlink_status(slotFile()).type(), type) << "the file is left as it is";
        EXPECT_EQ(Store::takeNotice(), "") << "the same fault is told once";
        // The player mends the file; the next save keeps both the old and the new progress.
        fs::remove(slotFile().string() + ".loop");
        fs::remove_all(slotFile());
        testsupport::writeFile(slotFile(), goodBytes);
      }
      ASSERT_TRUE(complete(0, 1, 0, false)) << err;
      EXPECT_TRUE(reload());
      EXPECT_EQ(SharedObjectSaver::DATA, saved) << "the earlier progress is all there";
    } else if (c.fate == Fate::MovedAside) {
      EXPECT_FALSE(found);
      const auto moved = named("wickfen5.json.corrupt-");
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_NE(err.find(moved[0]), std::string::npos) << err;
      EXPECT_FALSE(fs::exists(slotFile()));
      const std::string keptBytes = testsupport::readFile(saves.path() / moved[0]);
      ASSERT_TRUE(complete(0, 1, 0, false));
      EXPECT_EQ(testsupport::readFile(saves.path() / moved[0]), keptBytes) << "the copy aside is never overwritten";
      EXPECT_EQ(Store::takeNotice(), "") << "a corrupt file does not stop saving";
    } else {
      EXPECT_TRUE(found);
      GameStats expected = saved;
      expected.level_rabbits.fill(0);
      expected.level_apples[1] = 0;  // its apples were lost, the level stays open
      EXPECT_EQ(SharedObjectSaver::DATA, expected) << "only the bad entries start afresh";
      EXPECT_NE(err.find("level_rabbits"), std::string::npos) << err;
    }
  }
}

TEST_F(SaveFaultTest, StaleTemporaryFilesOfTheSaveAreRemovedAtStart) {
  ASSERT_TRUE(complete(0, 2, 1, true));
  testsupport::writeFile(saves.path() / "wickfen5.json.tmp-Ab12Cd", "{\"level_apples\": [3, 3");
  testsupport::writeFile(saves.path() / "wickfen5.json.tmp-zzzzzz", "");
  testsupport::writeFile(saves.path() / "other.json.tmp-Ab12Cd", "not ours");
  testsupport::writeFile(saves.path() / "wickfen5.json.tmp-notmine", "not a name a save makes");
  EXPECT_TRUE(reload());
  EXPECT_EQ(err, "");
  EXPECT_EQ(named("wickfen5.json.tmp-"), std::vector<std::string>{"wickfen5.json.tmp-notmine"});
  EXPECT_EQ(named("other.json.tmp-").size(), 1u);
}

TEST_F(SaveFaultTest, TwoCopiesSavingStaleRecordsKeepTheBestOfBoth) {
  // Both copies start from the same record on disk.
  ASSERT_TRUE(complete(0, 1, 0, false));
  const GameStats atStart = SharedObjectSaver::DATA;

  // The first copy completes levels 1 and 2, and level 0 better.
  GameStats first = atStart;
  first.recordCompletion(0, 3, 0, false);
  first.recordCompletion(1, 2, 1, false);
  first.recordCompletion(2, 1, 0, true);
  SharedObjectSaver::DATA = first;
  ASSERT_TRUE(saver->saveData());

  // The second, still holding what it read at its start, gets the rabbit and flowers of
  // level 0 and then saves.
  GameStats second = atStart;
  second.recordCompletion(0, 2, 1, true);
  SharedObjectSaver::DATA = second;
  ASSERT_TRUE(saver->saveData());

  GameStats best = first;
  best.level_rabbits[0] = 1;
  best.level_flowers[0] = 1;
  EXPECT_EQ(SharedObjectSaver::DATA, best) << "the copy in memory takes the other's progress too";
  EXPECT_TRUE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA, best);
  EXPECT_EQ(SharedObjectSaver::merged(first, second), best);
  EXPECT_EQ(SharedObjectSaver::merged(second, first), best);
}

TEST_F(SaveFaultTest, CopiesSavingAtTheSameTimeNeverEraseEachOther) {
  // Two processes save turn and turn about, as fast as they can, each its own levels.
  constexpr int kSaves = 12;
  std::vector<pid_t> children;
  for (int copy = 0; copy < 2; ++copy) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SharedObjectSaver::DATA = GameStats();
      bool ok = true;
      for (int i = 0; i < kSaves; ++i) {
        SharedObjectSaver::DATA.level_rabbits[copy * kSaves + i] = 1;
        ok = SharedObjectSaver::REFERENCE->saveData() && ok;
      }
      // A save that found the other copy holding the lock is done off the frame: a run waits
      // for those at its end.
      ok = platform::Store::waitForPendingWrites(10000) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(reload());
  for (int i = 0; i < 2 * kSaves; ++i) EXPECT_EQ(SharedObjectSaver::DATA.level_rabbits[i], 1) << i;
}

TEST_F(SaveFaultTest, ALevelCompletedWhileAnotherCopyHoldsTheLockIsSavedWhenItFrees) {
  ASSERT_TRUE(complete(0, 3, 1, false));
  const int other = ::open(saves.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // Completions made while the other copy holds the lock: none waits for it, none is lost.
  EXPECT_TRUE(complete(1, 2, 0, true));
  EXPECT_NE(err.find("locked"), std::string::npos) << err;
  EXPECT_TRUE(complete(2, 1, 1, false));
  EXPECT_GE(Store::pendingWrites(), 1u);
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[2], 1) << "the progress stays in memory";
  ::close(other);
  ASSERT_TRUE(Store::waitForPendingWrites(10000));
  EXPECT_TRUE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[0], 3);
  EXPECT_EQ(SharedObjectSaver::DATA.level_flowers[1], 1);
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[2], 1);
  EXPECT_EQ(SharedObjectSaver::DATA.level_rabbits[2], 1);
  EXPECT_TRUE(SharedObjectSaver::DATA.isOpen(3));
}

TEST_F(SaveFaultTest, AResetQueuedBehindTheLockStaysAResetAfterTheSavesBeforeIt) {
  ASSERT_TRUE(complete(0, 3, 1, false));
  const int other = ::open(saves.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(complete(1, 2, 0, true));
  EXPECT_TRUE(saver->resetProgress());
  ::close(other);
  ASSERT_TRUE(Store::waitForPendingWrites(10000));
  // A later completion must not bring back what the save queued before the reset found.
  ASSERT_TRUE(complete(0, 1, 0, false));
  EXPECT_TRUE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[0], 1);
  EXPECT_EQ(SharedObjectSaver::DATA.level_rabbits[0], 0);
  EXPECT_EQ(SharedObjectSaver::DATA.level_flowers[1], 0);
}

TEST_F(SaveFaultTest, ALaterLevelCompletedOnAFreshRecordReadsBackWithoutRepair) {
  // As after `--level 2-4` on a first run: levels 0 to 14 were never completed.
  ASSERT_TRUE(complete(15, 2, 1, false));
  EXPECT_TRUE(reload());
  EXPECT_EQ(err, "") << "the record needs no repair";
  for (int i = 0; i <= 16; ++i) EXPECT_TRUE(SharedObjectSaver::DATA.isOpen(i)) << i;
  EXPECT_FALSE(SharedObjectSaver::DATA.isOpen(17));
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[15], 2);
}

}  // namespace
