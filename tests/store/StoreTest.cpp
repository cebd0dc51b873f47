// The persistent store on a real temporary folder: round trips, failed writes at every stage,
// unreadable slots moved aside with their bytes, limits and slot-name checks.
#include "platform/store/Store.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

using nlohmann::json;
using platform::Store;
namespace fs = std::filesystem;

namespace {

// Writes straight to the path, past the store, to plant contents that the store itself would
// refuse or to play another program's save.
void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// A progress-like record: three arrays of 72 integers.
json progress(int apples) {
  json r = json::object();
  std::vector<int> a(72, -1), f(72, 0), rb(72, 0);
  a[0] = apples;
  a[1] = 0;
  rb[0] = 1;
  r["level_apples"] = a;
  r["level_flowers"] = f;
  r["level_rabbits"] = rb;
  return r;
}

// Gives exactly `depth` levels of nesting: nested(3) is {"k":[[0]]}. The outermost level is an
// object because a record has to be one; the rest are arrays.
std::string nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += i == 0 ? "{\"k\":" : "[";
  s += "0";
  for (int i = depth - 1; i >= 0; --i) s += i == 0 ? "}" : "]";
  return s;
}

class StoreTest : public ::testing::Test {
 protected:
  // The random name keeps test runs at the same time out of each other's folders.
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("wickfen-store-" + std::to_string(rd()));
    fs::create_directories(root);
    // Neither of these two levels is made here, so the first write has to create both, and a test
    // can tell from the folder's absence that nothing was written.
    folder = root / "deep" / "saves";
    Store::setFolder(folder.string());
  }
  // The store's settings are shared by the process. StoreFolderTest expects the folder "saves",
  // and a hook left set would fail the next test's first write.
  void TearDown() override {
    Store::failNextWriteAt(Store::Stage::None);
    Store::setFolder("saves");
    fs::remove_all(root);
  }

  fs::path slotFile() const { return folder / "wickfen5.json"; }

  // Names in the folder other than the slot file itself.
  std::vector<std::string> others() const {
    // A folder not made yet counts as empty; iterating over it would throw.
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "wickfen5.json") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root, folder;
};

TEST_F(StoreTest, WriteThenReadGivesTheSameRecordAndAMissingSlotIsQuietlyEmpty) {
  // Standard error is captured to show that a slot never written is an ordinary case and not worth
  // a message.
  testing::internal::CaptureStderr();
  json first = Store::read("wickfen5");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(first.is_object());
  EXPECT_TRUE(first.empty());
  EXPECT_FALSE(fs::exists(folder)) << "reading creates nothing";

  ASSERT_TRUE(Store::write("wickfen5", progress(2)));
  EXPECT_EQ(Store::pathOf("wickfen5"), slotFile().string());
  EXPECT_EQ(Store::read("wickfen5"), progress(2));
  ASSERT_TRUE(Store::write("wickfen5", progress(3)));
  EXPECT_EQ(Store::read("wickfen5"), progress(3));
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(others().empty()) << "no temporary file is left: " << others().front();

  // Letters outside ASCII, escaped characters, an integer beyond 32 bits, a fraction with no exact
  // binary form and a null must all come back equal.
  json odd = {{"text", "ünïcödé \"quoted\"\n"}, {"big", 1ULL << 60}, {"real", 0.1}, {"none", nullptr}};
  ASSERT_TRUE(Store::write("other_slot-2", odd));
  EXPECT_EQ(Store::read("other_slot-2"), odd);
}

TEST_F(StoreTest, AFailureAtAnyStageBeforeTheRenameKeepsThePreviousRecord) {
  ASSERT_TRUE(Store::write("wickfen5", progress(1)));
  // The raw bytes are kept as well as the record, since a file rewritten with the same meaning
  // would pass a comparison of records alone.
  const std::string before = testsupport::readFile(slotFile());
  using S = Store::Stage;
  for (S stage : {S::CreateTemp, S::Write, S::Sync, S::Close, S::Rename}) {
    Store::failNextWriteAt(stage);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Store::write("wickfen5", progress(3))) << static_cast<int>(stage);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(slotFile().string()), std::string::npos) << err;
    // One newline means one message: a failed write is told once, not again by each layer it
    // passes through.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(testsupport::readFile(slotFile()), before) << static_cast<int>(stage);
    EXPECT_EQ(Store::read("wickfen5"), progress(1));
    EXPECT_TRUE(others().empty()) << "temporary file left after stage " << static_cast<int>(stage);
  }
  // The hook clears itself when it acts, so this write succeeds without a reset.
  EXPECT_TRUE(Store::write("wickfen5", progress(3))) << "the hook fails one write only";
  EXPECT_EQ(Store::read("wickfen5"), progress(3));
}

TEST_F(StoreTest, AFailedFolderSyncIsReportedThoughTheNewRecordIsInPlace) {
  ASSERT_TRUE(Store::write("wickfen5", progress(1)));
  // This stage follows the rename, so false here means that the record may not last through a
  // power loss, not that the old one is still there.
  Store::failNextWriteAt(Store::Stage::SyncFolder);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Store::write("wickfen5", progress(2)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(slotFile().string()), std::string::npos);
  EXPECT_EQ(Store::read("wickfen5"), progress(2));
}

// The folder's lock as another copy of the game holds it while it saves.
class HeldLock {
 public:
  // A flock belongs to the opened file and not to the process, so this second opening of the
  // folder keeps the store out just as another process would.
  explicit HeldLock(const fs::path& folder) : _fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // LOCK_NB makes the test fail at once if the lock is taken already, instead of waiting for it.
    EXPECT_EQ(::flock(_fd, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { release(); }
  // Closing the only descriptor gives up the lock. Setting it to -1 lets the destructor follow an
  // explicit release without closing a number that may be in use again.
  void release() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

 private:
  int _fd;
};

TEST_F(StoreTest, WritesThatFindTheFolderLockedWaitOffTheCallerAndLandInOrder) {
  // This write also makes the folder, which must exist before it can be opened and locked.
  ASSERT_TRUE(Store::write("wickfen5", progress(1)));
  HeldLock other(folder);
  testing::internal::CaptureStderr();
  // Each returns while the lock is still held: nothing waits on the caller's thread.
  EXPECT_TRUE(Store::write("wickfen5", progress(2)));
  // The function is handed the record found on disk when its turn comes, so it must not rely on
  // what was there when update was called.
  EXPECT_TRUE(Store::update("wickfen5", [](const json& onDisk) {
    json r = onDisk;
    r["after"] = true;
    return r;
  }));
  EXPECT_TRUE(Store::write("wickfen5", progress(3)));
  // Each call stays in the queue by itself; a later write does not swallow an earlier one. True
  // from a write thus means accepted, not yet on disk.
  EXPECT_EQ(Store::pendingWrites(), 3u);
  EXPECT_EQ(Store::read("wickfen5"), progress(1)) << "nothing is written under another copy's lock";
  // The lock is still held, so the wait runs out after its 50 ms and says so by returning false.
  EXPECT_FALSE(Store::waitForPendingWrites(50));

  other.release();
  ASSERT_TRUE(Store::waitForPendingWrites(10000));
  const std::string err = testing::internal::GetCapturedStderr();
  // Three writes waited behind the same lock, but there is a single line about it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "the wait is told once: " << err;
  EXPECT_NE(err.find(folder.string()), std::string::npos) << err;
  // In the order made: the update saw the second record, the last write replaced both.
  json expected = progress(3);
  // If the update had run last, "after" would be in the record; its absence shows that the final
  // write came later.
  EXPECT_EQ(Store::read("wickfen5"), expected);
  EXPECT_TRUE(others().empty());

  // Once free, writes are done at once again.
  ASSERT_TRUE(Store::update("wickfen5", [](const json& onDisk) {
    json r = onDisk;
    r["after"] = true;
    return r;
  }));
  // With the lock free the update runs on the calling thread, so nothing is queued and the record
  // can be read straight away.
  EXPECT_EQ(Store::pendingWrites(), 0u);
  expected["after"] = true;
  EXPECT_EQ(Store::read("wickfen5"), expected);
}

TEST_F(StoreTest, AnUpdateQueuedBehindTheLockMergesWithWhatTheOtherCopyWrote) {
  ASSERT_TRUE(Store::write("wickfen5", progress(1)));
  {
    // The lock is held to the end of this scope, past the other copy's save, so the queued update
    // cannot run before that save is on disk.
    HeldLock other(folder);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Store::update("wickfen5", [](const json& onDisk) {
      json r = onDisk;
      r["mine"] = true;
      return r;
    }));
    // The other copy saves while it holds the lock.
    json theirs = progress(5);
    theirs["theirs"] = true;
    // Written directly, because a write through the store would only queue up behind the lock.
    spit(slotFile(), theirs.dump());
  }
  ASSERT_TRUE(Store::waitForPendingWrites(10000));
  testing::internal::GetCapturedStderr();
  // Both marks must be there on top of progress(5). Had the function run when update was called,
  // it would have started from progress(1), and its result would have wiped out "theirs".
  json expected = progress(5);
  expected["theirs"] = true;
  expected["mine"] = true;
  EXPECT_EQ(Store::read("wickfen5"), expected);
}

TEST_F(StoreTest, WithoutAFolderNothingIsWrittenAnywhereAndThePlayerIsTold) {
  const fs::path launchFolder = fs::current_path();
  // The current folder becomes the test's empty one, so a file written to a relative path by
  // mistake would show up in the count below.
  fs::current_path(root);
  testing::internal::CaptureStderr();
  Store::setNoFolder("HOME is not set");
  EXPECT_NE(Store::takeNotice().find("HOME is not set"), std::string::npos);
  EXPECT_TRUE(Store::read("wickfen5").empty());
  EXPECT_FALSE(Store::write("wickfen5", progress(1)));
  // Taking the notice clears it, and the failed write after it does not raise it again.
  EXPECT_EQ(Store::takeNotice(), "") << "told once";
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no folder for saved progress"), std::string::npos) << err;
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0) << "nothing in the launch folder";
  // Goes back before the test's folder is removed, or the process would be left in a folder that
  // no longer exists.
  fs::current_path(launchFolder);
  // Naming a folder ends the state without one: the reason is cleared and writes work again.
  Store::setFolder(folder.string());
  EXPECT_EQ(Store::noFolder(), "");
  EXPECT_TRUE(Store::write("wickfen5", progress(1)));
}

TEST_F(StoreTest, AFolderThatCannotBeMadeFailsTheWrite) {
  spit(root / "plainfile", "I am a file");
  // In the first case a plain file stands where the folder should be; in the second it stands in
  // place of the folder's parent. The file must survive both.
  for (fs::path bad : {root / "plainfile", root / "plainfile" / "saves"}) {
    Store::setFolder(bad.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Store::write("wickfen5", progress(1))) << bad;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((bad / "wickfen5.json").string()), std::string::npos) << err;
  }
  EXPECT_EQ(testsupport::readFile(root / "plainfile"), "I am a file");
}

TEST_F(StoreTest, AStaleTemporaryFileFromAnInterruptedWriteChangesNothing) {
  ASSERT_TRUE(Store::write("wickfen5", progress(2)));
  // What a write cut short could leave behind: the start of a record, under a temporary's name. It
  // must be neither read as the slot nor get in the way of the next write.
  spit(folder / "wickfen5.json.tmp-Ab12Cd", "{\"level_apples\": [3, 3");
  spit(folder / "wickfen5.json.tmp", "{\"level_apples\": [3");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Store::read("wickfen5"), progress(2));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(Store::write("wickfen5", progress(3)));
  EXPECT_EQ(Store::read("wickfen5"), progress(3));
}

TEST_F(StoreTest, AnUnreadableSlotIsMovedAsideWithItsBytesAndReadsAsEmpty) {
  // The frame around the text adds 8 bytes, so this is valid JSON that is over the limit by just
  // those 8.
  std::string tooBig = "{\"a\":\"" + std::string(Store::MAX_BYTES, 'x') + "\"}";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Some of these are valid JSON but not an object, which a record must be. The two deep ones test
  // the nesting limit, one level past it and far past it, where a parser that calls itself for
  // each level could run out of stack.
  const Case cases[] = {
      {"truncated", "{\"level_apples\": [0, -1"},
      {"not json", "hello"},
      {"empty file", ""},
      {"array", "[1, 2, 3]"},
      {"number", "42"},
      {"null", "null"},
      {"trailing garbage", "{} {}"},
      {"bad utf-8", "{\"a\": \"\xff\xfe\"}"},
      {"too deep", nested(Store::MAX_DEPTH + 1)},
      {"far too deep", std::string(100000, '[') + std::string(100000, ']')},
      {"too big", tooBig},
  };
  for (const Case& c : cases) {
    fs::create_directories(folder);
    spit(slotFile(), c.bytes);
    testing::internal::CaptureStderr();
    json r = Store::read("wickfen5");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.is_object() && r.empty()) << c.what;
    EXPECT_FALSE(fs::exists(slotFile())) << c.what;
    auto moved = others();
    ASSERT_EQ(moved.size(), 1u) << c.what;
    // rfind with position 0 looks only at the start, so this tests the prefix; what follows it is
    // left open.
    EXPECT_EQ(moved[0].rfind("wickfen5.json.corrupt-", 0), 0u) << moved[0];
    EXPECT_EQ(testsupport::readFile(folder / moved[0]), c.bytes) << c.what;
    EXPECT_NE(err.find(slotFile().string()), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(moved[0]), std::string::npos) << c.what << ": " << err;
    // Each round counts the files beside the slot, so the moved copy must go before the next one.
    fs::remove(folder / moved[0]);
  }
}

TEST_F(StoreTest, RecordsAtTheLimitsStillRead) {
  fs::create_directories(folder);
  spit(slotFile(), nested(Store::MAX_DEPTH));
  EXPECT_EQ(Store::read("wickfen5"), json::parse(nested(Store::MAX_DEPTH)));

  // The braces, key and quotes take 8 bytes, so the text is shortened by 8 to land exactly on the
  // limit; the assertion below guards that sum.
  std::string atLimit = "{\"a\":\"" + std::string(Store::MAX_BYTES - 8, 'x') + "\"}";
  ASSERT_EQ(atLimit.size(), Store::MAX_BYTES);
  spit(slotFile(), atLimit);
  EXPECT_EQ(Store::read("wickfen5")["a"].get<std::string>().size(), Store::MAX_BYTES - 8);
  EXPECT_TRUE(others().empty());
}

TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
  fs::create_directories(folder);
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    spit(slotFile(), "broken " + std::to_string(i));
    testing::internal::CaptureStderr();
    // The result is not needed: the read is made for its side effect of moving the slot aside.
    Store::read("wickfen5");
    testing::internal::GetCapturedStderr();
  }
  auto moved = others();
  ASSERT_EQ(moved.size(), 3u);
  // A set, because the moved files' names need not sort in the order they were made. Three
  // different contents show that no copy replaced another.
  std::set<std::string> contents;
  for (const auto& m : moved) contents.insert(testsupport::readFile(folder / m));
  EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(StoreTest, WhatCannotBeReadBackIsNotWritten) {
  ASSERT_TRUE(Store::write("wickfen5", progress(1)));
  // The JSON library itself takes this depth; it is the store's own limit that must turn it down.
  json deep = json::parse(nested(Store::MAX_DEPTH + 1));
  json big = {{"a", std::string(Store::MAX_BYTES, 'x')}};
  // The byte 0xff never occurs in valid UTF-8, so this text cannot be put into a JSON file.
  json badText = {{"a", "\xff"}};
  for (const json* r : {&deep, &big, &badText}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Store::write("wickfen5", *r));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(slotFile().string()), std::string::npos);
    // The check comes before the file is touched, so the earlier record can still be read after
    // each refusal.
    EXPECT_EQ(Store::read("wickfen5"), progress(1));
  }
  EXPECT_TRUE(Store::write("wickfen5", json::parse(nested(Store::MAX_DEPTH))));
  // A record that is not an object is the caller's mistake and throws, while an object that cannot
  // be stored only returns false.
  EXPECT_THROW(Store::write("wickfen5", json::array()), std::invalid_argument);
  EXPECT_THROW(Store::write("wickfen5", json(3)), std::invalid_argument);
}

TEST_F(StoreTest, SlotNamesOutsideTheSafeAlphabetThrow) {
  // The explicit length keeps the zero byte and the letter after it; without it the string would
  // be the valid name "x". The 65 letters are one more than the longest name accepted below.
  const std::string bad[] = {"",      "../wickfen5",          "a/b", "a.b", "with space",
                             "tab\t", std::string("x\0y", 3), "é",   "..",  std::string(65, 'a')};
  for (const std::string& name : bad) {
    // All three entry points must check the name for themselves, as each can be called first.
    EXPECT_THROW(Store::pathOf(name), std::invalid_argument) << name;
    EXPECT_THROW(Store::read(name), std::invalid_argument) << name;
    EXPECT_THROW(Store::write(name, json::object()), std::invalid_argument) << name;
  }
  EXPECT_FALSE(fs::exists(folder)) << "nothing was written for a bad name";
  for (const std::string& name : {std::string("wickfen5"), std::string("A-b_9"), std::string(64, 'z')})
    EXPECT_NO_THROW(Store::pathOf(name)) << name;
}

// Runs without the fixture, so the first two checks see the default folder, which StoreTest also
// sets again after each of its tests.
TEST(StoreFolderTest, DefaultsAndNormalisation) {
  EXPECT_EQ(Store::folder(), "saves");
  EXPECT_EQ(Store::pathOf("wickfen5"), "saves/wickfen5.json");
  Store::setFolder("/tmp/x/");
  // The slash at the end is dropped, so the path does not get two.
  EXPECT_EQ(Store::pathOf("s"), "/tmp/x/s.json");
  Store::setFolder("");
  // An empty folder name stands for the current folder and not for the root, which joining "" and
  // "/s.json" would give.
  EXPECT_EQ(Store::pathOf("s"), "./s.json");
  Store::setFolder("saves");
}

}  // namespace
