// The progress record and its store: first start, the completion update, restart round trip,
// damaged records, failed writes.
#include "ShellSupport.h"

#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using shelltest::ShellTest;

// Follows progress from a completed level into the record in force, from there into the save slot,
// and back at the next start. levelCompleted updates SharedObjectSaver::DATA and then stores its
// three arrays; reload() builds a new saver, which reads the slot, repairs damaged entries in
// memory and reports them on stderr. DATA is static and outlives any one saver, so a test that
// wants to prove a load sets it to something else first. Neither loading nor initData writes to
// the slot.
class ProgressTest : public ShellTest {
 protected:
  // Asks the store on every call instead of keeping the path, because setFolder can move the store
  // during a test.
  std::string slotFile() const { return platform::Store::pathOf("wickfen5"); }
  bool slotExists() const { return std::filesystem::exists(slotFile()); }

  // Loads with a new saver, as the next run of the program does; stderr is kept in `err`.
  bool reload() { return shelltest::reloadProgress(saver, err); }

  std::unique_ptr<SharedObjectSaver> saver = std::make_unique<SharedObjectSaver>();
  std::string err;
};

// Returns the first n entries, so that a check can spell out just the levels it is about. There is
// no range check: n must not exceed LEVEL_COUNT.
std::vector<int> prefix(const std::array<int, GameStats::LEVEL_COUNT>& a, size_t n) {
  return std::vector<int>(a.begin(), a.begin() + static_cast<long>(n));
}

// Without a slot the load returns false and must replace the leftover entry with a fresh record.
// It also leaves no file behind, so the next start is a first start again.
TEST_F(ProgressTest, FirstStartOpensOnlyTheFirstLevelAndWritesNothing) {
  SharedObjectSaver::DATA.level_apples[5] = 3;  // left over from another run
  EXPECT_FALSE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA, GameStats());
  EXPECT_TRUE(SharedObjectSaver::DATA.isOpen(0));
  for (int i = 1; i < GameStats::LEVEL_COUNT; ++i) EXPECT_FALSE(SharedObjectSaver::DATA.isOpen(i)) << i;
  EXPECT_EQ(GameStats::totalApples(), 0);
  EXPECT_EQ(GameStats::totalRabits(), 0);
  EXPECT_EQ(GameStats::totalFlowers(), 0);
  EXPECT_FALSE(slotExists());
  EXPECT_EQ(err, "");
  EXPECT_EQ(SharedObjectSaver::REFERENCE, saver.get());
}

// In level_apples, -1 marks a closed level and 0 or more an open one. Completing level 0 with 2
// apples therefore turns 0, -1, -1 into 2, 0, -1.
TEST_F(ProgressTest, CompletionKeepsTheBestAndOpensTheNextLevelAndSavesAtOnce) {
  ASSERT_TRUE(saver->levelCompleted(0, 2, 1, true));
  // A reference to the static record, so the later checks see each further completion without
  // fetching it again.
  const GameStats& d = SharedObjectSaver::DATA;
  EXPECT_EQ(prefix(d.level_apples, 3), (std::vector<int>{2, 0, -1}));
  EXPECT_EQ(prefix(d.level_rabbits, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(prefix(d.level_flowers, 2), (std::vector<int>{1, 0}));

  json stored = platform::Store::read("wickfen5");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored["level_apples"], json(d.level_apples));
  EXPECT_EQ(stored["level_flowers"], json(d.level_flowers));
  EXPECT_EQ(stored["level_rabbits"], json(d.level_rabbits));

  // A worse run of the same level changes nothing; the flower mark stays.
  ASSERT_TRUE(saver->levelCompleted(0, 1, 0, false));
  EXPECT_EQ(d.level_apples[0], 2);
  EXPECT_EQ(d.level_rabbits[0], 1);
  EXPECT_EQ(d.level_flowers[0], 1);

  // Zero apples: the entry stays 0 and adds nothing.
  ASSERT_TRUE(saver->levelCompleted(1, 0, 0, false));
  EXPECT_EQ(d.level_apples[1], 0);
  // A run without apples still opens the level after it: this entry was -1 before the call.
  EXPECT_EQ(d.level_apples[2], 0);
  EXPECT_EQ(GameStats::totalApples(), 2);
  EXPECT_EQ(GameStats::totalRabits(), 1);
  EXPECT_EQ(GameStats::totalFlowers(), 1);
  EXPECT_EQ(platform::Store::read("wickfen5")["level_apples"], json(d.level_apples));
}

// Closed levels must not count. A plain sum over the 72 entries would give 3 + 0 - 70 = -67
// instead of 3.
TEST_F(ProgressTest, TotalsReadTheRecordInForce) {
  GameStats other;
  other.level_apples = {};
  other.level_apples.fill(-1);
  other.level_apples[0] = 3;
  other.level_apples[1] = 0;
  SharedObjectSaver::DATA = other;
  EXPECT_EQ(GameStats::totalApples(), 3);
  GameStats unused;
  unused.level_rabbits.fill(1);
  // The totals are static and read DATA, whose rabbits are all 0 here, although this object holds
  // 72 of them.
  EXPECT_EQ(unused.totalRabits(), 0);  // not the record it is called on
}

TEST_F(ProgressTest, CompletionAtTheEndsOfTheArrays) {
  GameStats s;
  s.recordCompletion(59, 3, 1, true);
  EXPECT_EQ(s.level_apples[60], 0);     // belongs to no level
  // 71 is the last index, so there is no following entry to open.
  s.recordCompletion(71, 9, 5, false);  // counts clamped, nothing past the end
  EXPECT_EQ(s.level_apples[71], GameStats::MAX_APPLES);
  EXPECT_EQ(s.level_rabbits[71], GameStats::MAX_RABBITS);
  // Counts that are too high are clamped, but a level outside 0 to 71 throws.
  EXPECT_THROW(s.recordCompletion(72, 1, 0, false), std::logic_error);
  EXPECT_THROW(s.recordCompletion(-1, 1, 0, false), std::logic_error);
}

TEST_F(ProgressTest, RestartReadsBackTheLastRecordWritten) {
  saver->levelCompleted(0, 3, 1, true);
  saver->levelCompleted(1, 1, 0, false);
  saver->levelCompleted(2, 2, 1, true);
  // Raises level 1 from 1 apple and no rabbit to 2 and 1, so the totals below are 3 + 2 + 2 = 7
  // apples and 1 + 1 + 1 = 3 rabbits.
  saver->levelCompleted(1, 2, 1, false);
  const GameStats written = SharedObjectSaver::DATA;

  // Cleared so that the values found after the reload can only come from the slot.
  SharedObjectSaver::DATA = GameStats();
  EXPECT_TRUE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA, written);
  EXPECT_EQ(err, "") << "a record the game wrote needs no repair";
  EXPECT_EQ(GameStats::totalApples(), 7);
  EXPECT_EQ(GameStats::totalRabits(), 3);
}

// The reset stays in memory. The slot keeps the earlier progress until the next completion, which
// would store the fresh record over it.
TEST_F(ProgressTest, InitDataPutsAFreshRecordInForceWithoutWriting) {
  saver->levelCompleted(0, 3, 1, true);
  const json before = platform::Store::read("wickfen5");
  saver->initData();
  EXPECT_EQ(SharedObjectSaver::DATA, GameStats());
  EXPECT_EQ(platform::Store::read("wickfen5"), before);
}

// A stored record and the outcome of loading it. As expect edits a fresh GameStats, a case names
// only the entries that differ from a first start, and an empty body means the load ends at the
// defaults.
struct DamagedCase {
  const char* name;
  json record;
  bool found;                              // what loadData returns
  std::function<void(GameStats&)> expect;  // applied to a fresh record
  const char* mentioned;                   // in the message on stderr, or "" for none
};

// A full-length array, so that it raises no message about its length.
json entries(int value) { return json(std::vector<int>(GameStats::LEVEL_COUNT, value)); }

// Pads with -1, the closed mark, up to 72 entries, so that only the listed values are under test.
// A longer list would not be cut.
json apples(std::vector<json> first) {
  json a = json::array();
  for (auto& v : first) a.push_back(v);
  while (a.size() < static_cast<size_t>(GameStats::LEVEL_COUNT)) a.push_back(-1);
  return a;
}

// The cases rest on one repair rule: the furthest level reached is worked out from all three
// arrays, and every closed level before it is reopened with 0 apples. An apple, rabbit or flower
// at index i shows that level i was completed, so i + 1 counts as reached too.
std::vector<DamagedCase> damagedCases() {
  return {
      {"level_apples null is a first run", {{"level_apples", nullptr}}, false, [](GameStats&) {}, ""},
      {"empty record is a first run", json::object(), false, [](GameStats&) {}, ""},
      {"level_apples null beside the other arrays: they are kept",
       {{"level_apples", nullptr}, {"level_flowers", entries(0)}, {"level_rabbits", entries(0)}},
       true,
       [](GameStats&) {},
       "level_apples is missing"},
      {"only rabbits stored: kept, and the levels they show reached stay open",
       {{"level_rabbits", json::array({1, 1, 0})}},
       true,
       [](GameStats& s) {
         // Rabbits at 0 and 1 show that level 1 was completed, so level 2 is open as well. Entry 0
         // needs no line, as it is already 0 in a fresh record.
         s.level_rabbits[0] = s.level_rabbits[1] = 1;
         s.level_apples[1] = s.level_apples[2] = 0;
       },
       "level_apples is missing"},
      {"apples not an array: flower marks still open their levels",
       {{"level_apples", "lots"},
        {"level_flowers", json::array({1, 0, 0, 1})},
        {"level_rabbits", entries(0)}},
       true,
       [](GameStats& s) {
         s.level_flowers[0] = s.level_flowers[3] = 1;
         // The flower at index 3 opens everything up to level 4, even though no apple entry could
         // be read.
         for (int i = 0; i <= 4; ++i) s.level_apples[i] = 0;
       },
       "level_apples is not an array"},
      {"short arrays keep their entries",
       {{"level_apples", json::array({3, 2, 0})},
        {"level_flowers", json::array({1})},
        {"level_rabbits", json::array({1, 1})}},
       true,
       [](GameStats& s) {
         // Entries beyond the stored ones keep the values of a fresh record.
         s.level_apples[0] = 3;
         s.level_apples[1] = 2;
         s.level_apples[2] = 0;
         s.level_flowers[0] = 1;
         s.level_rabbits[0] = s.level_rabbits[1] = 1;
       },
       "holds 3 entries instead of 72"},
      {"long arrays keep the first 72",
       {{"level_apples",
         [] {
           // 72 padded entries and 8 more make the 80 in the message. The extra ones hold 3
           // apples, so reading past index 71 would show as progress.
           json a = apples({1, 0});
           for (int i = 0; i < 8; ++i) a.push_back(3);
           return a;
         }()},
        {"level_flowers", entries(0)},
        {"level_rabbits", entries(0)}},
       true,
       [](GameStats& s) {
         s.level_apples[0] = 1;
         s.level_apples[1] = 0;
       },
       "holds 80 entries"},
      {"values out of range or of the wrong kind start afresh, the rest is kept",
       {{"level_apples", apples({2, 7, "x", 2.0, -5, 2.5, true, json::object(), 18446744073709551615u, -1})},
        {"level_flowers", json::array({1, 2, -1, 0})},
        {"level_rabbits", json::array({1, 3, nullptr})}},
       true,
       [](GameStats& s) {
         // Index 3 holds 2 apples, so every level up to 4 was reached.
         s.level_apples[0] = 2;
         // Stored as 2.0, which is accepted as the whole number 2. The seven rejected entries are
         // 7, the text, -5, 2.5, true, the object and the huge unsigned number.
         s.level_apples[3] = 2;
         s.level_apples[1] = s.level_apples[2] = s.level_apples[4] = 0;
         s.level_flowers[0] = 1;
         s.level_rabbits[0] = 1;
       },
       "level_apples: 7 entries are not a value from -1 to 3"},
      {"a closed first level opens again",
       {{"level_apples", entries(-1)}, {"level_flowers", entries(0)}, {"level_rabbits", entries(0)}},
       true,
       [](GameStats&) {},
       "1 level before the last level reached reopened"},
      {"a gap before the last level reached is reopened",
       {{"level_apples", apples({3, -1, 2, -1, 0})},
        {"level_flowers", entries(0)},
        {"level_rabbits", entries(0)}},
       true,
       [](GameStats& s) {
         s.level_apples[0] = 3;
         // Level 4 is open, so the closed entries 1 and 3 before it go from -1 to 0; these are the
         // 2 levels of the message.
         s.level_apples[1] = 0;
         s.level_apples[2] = 2;
         s.level_apples[3] = 0;
         s.level_apples[4] = 0;
       },
       "2 levels before"},
  };
}

TEST_F(ProgressTest, DamagedRecordsKeepEveryValidEntryAndNeverCloseProgress) {
  for (const DamagedCase& c : damagedCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::Store::write("wickfen5", c.record));
    // The base for the last check is what the store returns, not c.record, so that only a write
    // during loading can make the two differ.
    const json onDisk = platform::Store::read("wickfen5");
    EXPECT_EQ(reload(), c.found);
    GameStats expected;
    c.expect(expected);
    EXPECT_EQ(SharedObjectSaver::DATA, expected);
    EXPECT_TRUE(SharedObjectSaver::DATA.isOpen(0));
    // An empty text stands for a load that must print nothing at all.
    if (*c.mentioned) {
      EXPECT_NE(err.find(c.mentioned), std::string::npos) << err;
      EXPECT_NE(err.find(slotFile()), std::string::npos) << "names the file: " << err;
    } else {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(platform::Store::read("wickfen5"), onDisk) << "loading writes nothing";
  }
}

// Breaks the write at four different steps in turn. Whatever step fails, the slot must still
// return the previous save whole.
TEST_F(ProgressTest, AFailedSaveKeepsThePreviousSaveAndTheGameState) {
  ASSERT_TRUE(saver->levelCompleted(0, 2, 1, true));
  const json previous = platform::Store::read("wickfen5");
  ASSERT_FALSE(previous.empty());

  for (auto stage : {platform::Store::Stage::CreateTemp, platform::Store::Stage::Write,
                     platform::Store::Stage::Sync, platform::Store::Stage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    const GameStats before = SharedObjectSaver::DATA;
    // The fault applies to the next write only, so each round arms it anew and the save after the
    // loop goes through.
    platform::Store::failNextWriteAt(stage);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saver->levelCompleted(1, 3, 1, true));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("not saved"), std::string::npos) << message;

    // The game goes on with the new progress; the file still holds the previous save.
    GameStats expected = before;
    expected.recordCompletion(1, 3, 1, true);
    EXPECT_EQ(SharedObjectSaver::DATA, expected);
    EXPECT_EQ(platform::Store::read("wickfen5"), previous);
    // Takes the completion back, so that every stage starts from the same progress.
    SharedObjectSaver::DATA = before;
  }

  // The next completion saves everything, the earlier unsaved progress included.
  ASSERT_TRUE(saver->levelCompleted(1, 3, 1, true));
  const GameStats latest = SharedObjectSaver::DATA;
  EXPECT_TRUE(reload());
  EXPECT_EQ(SharedObjectSaver::DATA, latest);
}

TEST_F(ProgressTest, ASaveToAFolderThatCannotBeMadeFailsAndSaysSo) {
  // A plain file takes the place of a parent folder, so the save folder below it cannot be
  // created.
  testsupport::writeFile(saves.path() / "blocker", "a file where the folder should be");
  platform::Store::setFolder((saves.path() / "blocker" / "saves").string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saver->levelCompleted(0, 1, 0, false));
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("not saved"), std::string::npos) << message;
  // As with a failed write, the completion stays in force in memory.
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[0], 1);
}

}  // namespace
