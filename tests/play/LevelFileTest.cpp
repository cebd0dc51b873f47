// `wickfen --level-file FILE`: a designer's level played at once, recorded and replayed like
// --level, refused with the file and field when it is bad or has changed since the recording.
#include "LaunchTestSupport.h"

#include "app/GameLaunch.h"
#include "levels/WorldData.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::InputEvent;

using playtest::parseLaunch;

// This level lives in the source tree, outside the temporary data folder that SetUp fills, so the
// test plays the level file kept there.
const std::string kBestiary = std::string(WICKFEN_SOURCE_DATA_DIR) + "/levels/dev/bestiary.json";

class LevelFileTest : public playtest::LaunchFixture {};

TEST_F(LevelFileTest, TheFlagIsReadAndRefusedWithAReplay) {
  std::string error;
  auto o = parseLaunch({"--headless", "--level-file", "mine.json", "--level", "48"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->levelFile, "mine.json");
  EXPECT_EQ(o->level, 48);
  // Each refused parse overwrites the shared `error`, so its text has to be checked before the
  // next call.
  EXPECT_FALSE(parseLaunch({"--level-file", "a.json", "--replay", "b.log"}, error));
  EXPECT_EQ(error, "--level-file cannot be used with --replay: the log names its level file");
  EXPECT_FALSE(parseLaunch({"--level-file", "a.json", "--scene", "2"}, error));
  EXPECT_EQ(error, "--scene and --level-file cannot be used together");
  // The session log keeps the path as the rest of one line, so a line break inside it could not be
  // read back.
  EXPECT_FALSE(parseLaunch({"--level-file", "a\nb.json"}, error));
  EXPECT_EQ(error, "--level-file wants a path without line breaks");
  EXPECT_NE(platform::usage("wickfen", gameFlags()).find("--level-file FILE"), std::string::npos);

  // The log's level file line: a hash and the rest of the line as the path, spaces and all.
  const std::string head = "wickfen-session 1\nseed 1\nlevel 0\n";
  // The hash is 16 hex digits, so the leading zeros are required; ff is 15 * 16 + 15 = 255, the
  // value expected below.
  auto log = parseSessionLog(head + "levelfile 00000000000000ff /my levels/a b.json\nviewport 8 8\nend\n",
                             "s.log", error);
  ASSERT_TRUE(log) << error;
  EXPECT_EQ(log->levelFile, "/my levels/a b.json");
  EXPECT_EQ(log->levelFileHash, 255u);
  // Writing the parsed log out and reading it again must keep the path's spaces.
  EXPECT_EQ(parseSessionLog(log->toText(), "s.log", error)->levelFile, "/my levels/a b.json");
  const std::pair<const char*, const char*> bad[] = {
      {"levelfile ff /a.json\n",
       "s.log:4: 'levelfile' wants the level text's hash (16 hex digits) and the file's path"},
      {"levelfile 00000000000000ff\n", "s.log:4: 'levelfile' names no file"},
      {"levelfile 00000000000000ff /a\nlevelfile 00000000000000ff /a\n", "s.log:5: 'levelfile' given twice"},
  };
  for (const auto& [line, message] : bad) {
    EXPECT_FALSE(parseSessionLog(head + line + "viewport 8 8\nend\n", "s.log", error)) << line;
    EXPECT_EQ(error, message);
  }
}

TEST_F(LevelFileTest, ABestiarySessionRecordsAndReplaysToTheSameResultTwice) {
  const std::string log = (logs.path() / "bestiary.log").string();
  auto rec =
      options({"--headless", "--level-file", kBestiary, "--level", "48", "--frames", "400", "--record", log});
  // Each down and up share one time and one point, which makes two clicks in the middle of an 800
  // by 480 stage.
  rec.script = {{90, InputEvent::pointerDown(400, 300)},
                {90, InputEvent::pointerUp(400, 300)},
                {200, InputEvent::pointerDown(400, 300)},
                {200, InputEvent::pointerUp(400, 300)}};
  std::string recorded, err;
  ASSERT_EQ(run(rec, recorded, err), LAUNCH_OK) << err;
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // result line begins.
  EXPECT_EQ(recorded.rfind("result: level=48 complete=no", 0), 0u) << recorded;
  EXPECT_NE(recorded.find("flowers=0/6"), std::string::npos)
      << "the bestiary, not a catalogue level: " << recorded;

  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->level, 48);
  // The log stores the absolute path, so a replay does not depend on the working directory it is
  // started from.
  EXPECT_EQ(read->levelFile, std::filesystem::absolute(kBestiary).string());
  EXPECT_EQ(read->levelFileHash, levelTextHash(*WorldData::readLevelFile(kBestiary)));
  EXPECT_EQ(read->frames.size(), 400u);

  // The replay is given neither the level file nor the level number; both come from the log. All
  // runs share one save folder, so the second pass also shows that what earlier runs left behind
  // does not alter the result.
  for (int i = 0; i < 2; ++i) {
    std::string replayed;
    ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
    EXPECT_EQ(replayed, recorded) << i;
  }
  EXPECT_EQ(PlayState::levelFile(), nullptr) << "the session takes its level file away";
}

TEST_F(LevelFileTest, ABadOrChangedLevelFileIsRefusedNamingTheFileAndTheField) {
  const std::string level = (logs.path() / "mine.json").string();
  testsupport::writeFile(
      level,
      "{\"planets\": [{\"x\": 1, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 5},"
      " {\"x\": 400, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 5}],"
      " \"crows\": [{\"planet\": 1, \"rotation\": 0, \"velocity\": 5, \"distance\": -3}]}");
  std::string out, err;
  // `options` expects its flags to parse, so a bad or absent level file is refused only when the
  // game is run, with LAUNCH_FAILED.
  EXPECT_EQ(run(options({"--headless", "--level-file", level, "--frames", "5"}), out, err), LAUNCH_FAILED);
  EXPECT_EQ(err, "wickfen: the level file cannot be played:\n" + level +
                     ": crows[0].distance: -3 is out of range (0 to 1000000)\n");
  const std::string absent = (logs.path() / "absent.json").string();
  EXPECT_EQ(run(options({"--headless", "--level-file", absent, "--frames", "5"}), out, err), LAUNCH_FAILED);
  EXPECT_EQ(err, "wickfen: " + absent + ": no such level file\n");

  // A session recorded on a good text does not replay once the text has changed.
  testsupport::writeFile(level,
                         "{\"planets\": [{\"x\": 1, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 5},"
                         " {\"x\": 400, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 5}]}");
  const std::string log = (logs.path() / "mine.log").string();
  ASSERT_EQ(run(options({"--headless", "--level-file", level, "--frames", "5", "--record", log}), out, err),
            LAUNCH_OK)
      << err;
  // Only the first planet's rotateSpeed differs, 6 instead of 5. The level stays well formed, so
  // the refusal comes from the text's hash no longer matching the log.
  testsupport::writeFile(level,
                         "{\"planets\": [{\"x\": 1, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 6},"
                         " {\"x\": 400, \"y\": 2, \"diameter\": 100, \"rotateSpeed\": 5}]}");
  // The replay fails as a bad log, not as a failed launch, and prints no result line.
  EXPECT_EQ(run(options({"--headless", "--replay", log}), out, err), LAUNCH_BAD_LOG);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "wickfen: " + log + ": the level file " + std::filesystem::absolute(level).string() +
                     " has changed since the session was recorded\n");
}

}  // namespace
