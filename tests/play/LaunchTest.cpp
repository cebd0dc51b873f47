// The game's flags, the session log's format and checks, and a recorded session replayed.
#include "LaunchTestSupport.h"
#include "StoryTestSupport.h"

#include "app/GameLaunch.h"
#include "levels/WorldData.h"
#include "platform/display/Event.h"
#include "platform/store/Store.h"

#include "platform/audio/SoundLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using platform::FrameInput;
using platform::InputEvent;

// Writes a log with toText, parses that text and compares field by field, first with unusual
// header values and then with the defaults. Replays rest on this round trip: a coordinate or time
// step that came back slightly changed could turn the session into a different game.
TEST(SessionLogTest, ALogReadsBackExactlyAsItWasWritten) {
  SessionLog log;
  // The largest 64-bit unsigned value. A parser that went through a signed integer or a double
  // would not bring it back.
  log.seed = 18446744073709551615ull;
  // The highest level the parser accepts; the bad-log cases below refuse 60.
  log.level = 59;
  log.viewportWidth = 1280;
  log.viewportHeight = 768;
  log.frames.push_back({0, {}});
  // Coordinates picked to strain the number format: more digits than a default stream prints, a
  // negative value, and one so small that it may be written with an exponent. The frames are
  // compared for equality without a tolerance, so the text has to carry enough digits to restore
  // the same doubles.
  log.frames.push_back(
      {17,
       {InputEvent::pointerMove(412.34567890123456, -0.1), InputEvent::pointerDown(1e-7, 479.99999),
        InputEvent::pointerUp(800, 480), InputEvent::key(platform::Key::Back)}});
  // A time step exactly at the limit has to be accepted. The events beside it cover the other
  // shapes of a frame line: no value (deactivate, activate), two whole numbers (resize) and one
  // (speed).
  log.frames.push_back({SessionLog::MAX_DELTA_MS,
                        {InputEvent::deactivate(), InputEvent::activate(), InputEvent::resize(1024, 768),
                         InputEvent::speed(90)}});
  // The lowest speed allowed, as 69 is refused below. Together with calm it forces the header to
  // write its optional lines.
  log.speedPercent = 70;
  log.calm = true;
  log.deathCueSteps = 9;
  std::string error;
  auto back = parseSessionLog(log.toText(), "s.log", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->deathCueSteps, 9);
  EXPECT_EQ(back->speedPercent, 70u);
  EXPECT_TRUE(back->calm);
  EXPECT_EQ(back->seed, log.seed);
  EXPECT_EQ(back->level, log.level);
  EXPECT_EQ(back->viewportWidth, 1280);
  EXPECT_EQ(back->viewportHeight, 768);
  EXPECT_EQ(back->frames, log.frames);

  // Second pass, with no level, full speed and calm off. The writer leaves the speed and calm
  // lines out at these values, so the parser has to supply the same values itself. The frames stay
  // as they were; their speed event is 90, so it cannot be mistaken for "speed 100" in the search.
  log.level.reset();
  log.speedPercent = 100;
  log.calm = false;
  const std::string text = log.toText();
  EXPECT_EQ(text.find("speed 100"), std::string::npos) << "the default game's header is as before";
  EXPECT_EQ(text.find("calm"), std::string::npos);
  back = parseSessionLog(text, "s.log", error);
  ASSERT_TRUE(back) << error;
  EXPECT_FALSE(back->level);
  EXPECT_EQ(back->speedPercent, 100u) << "no speed line: 100 %";
  EXPECT_FALSE(back->calm);

  // A log from before the death cue (no deathcue line) restarted at once after a loss.
  back = parseSessionLog("wickfen-session 1\nseed 7\nlevel 0\nviewport 800 480\nf 16\nend\n", "s.log", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->deathCueSteps, 0);
  // Two different defaults that must not be merged: a log without the line parses to 0, while a
  // newly made SessionLog starts with the default cue. If the parser simply kept the constructor's
  // value, old logs would replay with a wait they were not recorded with.
  EXPECT_EQ(SessionLog().deathCueSteps, SessionLog::DEFAULT_DEATH_CUE_STEPS) << "a new session's";
}

// Feeds the parser one broken text after another and checks the start of its message, then tests
// the two size limits, events per frame and frames per log, by going one over each.
TEST(SessionLogTest, ABadLogIsRefusedNamingTheFileAndTheLine) {
  const std::string head = "wickfen-session 1\nseed 7\nlevel 0\nviewport 800 480\n";
  struct BadCase {
    std::string text;
    std::string error;
  };
  // Expected messages may stop early, because only the beginning is compared. The strictness is
  // deliberate for callers to rely on: doubled spaces, a carriage return before the line break,
  // "nan", a repeated header line and a last line without its break are refused, not repaired.
  const BadCase cases[] = {
      {"", "s.log: empty file"},
      {"wickfen-sessions 1\n", "s.log:1: not a session log"},
      {"wickfen-session 2\n", "s.log:1: log version 2 is not supported"},
      {head, "s.log:4: the log ends without its 'end' line"},
      {head + "f 16\nend", "s.log:6: the last line has no line break"},
      {head + "f 16\nend\nf 16\n", "s.log:7: text after 'end'"},
      {"wickfen-session 1\nseed 7\nf 16\nend\n", "s.log:3: frame before the header's level line"},
      {head + "seed 8\nend\n", "s.log:5: 'seed' given twice"},
      {head + "f 16\nlevel 3\nend\n", "s.log:6: 'level' after the first frame"},
      {"wickfen-session 1\nseed -1\n", "s.log:2: seed '-1' is not a whole number"},
      {"wickfen-session 1\nlevel 60\n", "s.log:2: level '60' is not 'none' or 0 to 59"},
      {"wickfen-session 1\nviewport 0 480\n", "s.log:2: viewport wants two whole numbers"},
      {head + "f\n", "s.log:5: a frame wants its time step"},
      {head + "f 3600001\n", "s.log:5: frame time step '3600001' is not a whole number of ms"},
      {head + "f 16.5\n", "s.log:5: frame time step '16.5'"},
      {head + "f 16  down 1 2\n", "s.log:5: empty field"},
      {head + "f 16 down 1\n", "s.log:5: event 'down' wants 2 values"},
      {head + "f 16 down 1 x\n", "s.log:5: event 'down' wants two numbers"},
      {head + "f 16 up nan 2\n", "s.log:5: event 'up' wants two numbers"},
      {head + "f 16 move 1 2000000\n", "s.log:5: event 'move' wants two numbers"},
      {head + "f 16 key 0\n", "s.log:5: key code '0'"},
      {head + "f 16 resize 800\n", "s.log:5: event 'resize' wants 2 values"},
      {head + "f 16 tap 1 2\n", "s.log:5: unknown event 'tap'"},
      {head + "frame 16\n", "s.log:5: unknown item 'frame'"},
      {head + "end now\n", "s.log:5: 'end' takes no value"},
      {head + "f 16\r\nend\n", "s.log:5: frame time step '16\r'"},
      {head + "speed 69\n", "s.log:5: speed '69' is not a whole number of percent, 70 to 100"},
      {head + "speed 80\nspeed 90\n", "s.log:6: 'speed' given twice"},
      {head + "f 16\nspeed 80\n", "s.log:6: 'speed' after the first frame"},
      {head + "calm yes\n", "s.log:5: calm 'yes' is not 0 or 1"},
      {head + "f 16 speed 101\n", "s.log:5: speed '101' is not a whole number of percent"},
      {head + "f 16 speed\n", "s.log:5: event 'speed' wants 1 value"},
      {head + "deathcue 601\n", "s.log:5: 'deathcue' wants a whole number of steps, 0 to 600"},
      {head + "deathcue\n", "s.log:5: 'deathcue' wants a whole number of steps"},
      {head + "deathcue 15\ndeathcue 15\n", "s.log:6: 'deathcue' given twice"},
      {head + "f 16\ndeathcue 15\n", "s.log:6: 'deathcue' after the first frame"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(parseSessionLog(c.text, "s.log", error));
    // rfind with start position 0 can match only at the beginning, so this is a "starts with"
    // test. It pins the file name, the line and the opening words, and leaves the rest of the
    // message free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::string error;
  // One event over the limit: with the 4096 named in the message, that makes 4097. frameLine
  // returns the line without its break, which is why one is added before "end".
  std::vector<InputEvent> many(SessionLog::MAX_EVENTS_PER_FRAME + 1, InputEvent::activate());
  EXPECT_FALSE(parseSessionLog(head + SessionLog::frameLine({16, many}) + "\nend\n", "s.log", error));
  EXPECT_NE(error.find("more than 4096 events"), std::string::npos) << error;

  // More frames than ten hours of play: refused before any frame is read into memory.
  std::string frames;
  // The <= makes the count MAX_FRAMES + 1, the smallest number that must be refused. 2160000 is 10
  // hours × 3600 seconds × 60 frames. The shortest frame line keeps the text to about 8.6 MB.
  for (size_t i = 0; i <= SessionLog::MAX_FRAMES; ++i) frames += "f 0\n";
  EXPECT_FALSE(parseSessionLog(head + frames + "end\n", "s.log", error));
  // Compared whole: this message names the file but no line, because the limit concerns the log as
  // a whole.
  EXPECT_EQ(error, "s.log: more than 2160000 frames");
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does. The reader therefore has to find out what the path is without such a wait; if it did
// not, this test would hang instead of failing.
TEST(SessionLogTest, WhatIsNotARegularFileIsSaidSo) {
  testsupport::TempDir dir;
  const std::string fifo = dir.file("session.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir.str(), fifo}) {
    std::string error;
    EXPECT_FALSE(readSessionLog(path, error));  // never waits on the FIFO
    EXPECT_EQ(error, path + ": is not a regular file");
  }
}

TEST(SessionLogTest, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(readSessionLog("/no/such/session.log", error));
  EXPECT_EQ(error, "/no/such/session.log: no such file");
}

using playtest::parseLaunch;

// Checks the parsed values, then the combinations that are refused, then the usage text. Both
// spellings of a value are used, "--level 13" and "--record=run.log", and both have to work for
// the game's own flags.
TEST(LaunchFlagsTest, TheGameFlagsAreReadBesideTheBackendsAndCheckedTogether) {
  std::string error;
  auto o = parseLaunch({"--headless", "--level", "13", "--record=run.log"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->platform.headless);
  EXPECT_EQ(o->level, 13);
  EXPECT_EQ(o->recordFile, "run.log");
  EXPECT_EQ(o->replayFile, "");
  o = parseLaunch({"--replay", "run.log"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->replayFile, "run.log");
  // A replay leaves the level unset here, since it comes from the log; giving --level as well is
  // one of the errors below.
  EXPECT_FALSE(o->level);

  struct BadCase {
    std::vector<std::string> args;
    const char* error;
  };
  // Unlike the log errors above, these messages are compared in full, so any change of wording has
  // to be made here too.
  const BadCase cases[] = {
      {{"--level", "60"}, "--level wants a global level index, 0 to 59, not '60'"},
      {{"--level", "-1"}, "--level wants a global level index, 0 to 59, not '-1'"},
      {{"--level=two"}, "--level wants a global level index, 0 to 59, not 'two'"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
      {{"--replay", "b", "--level", "3"}, "--level cannot be used with --replay: the log names its level"},
      {{"--record"}, "--record needs a value"},
      {{"--scene", "0"}, "--scene wants a story scene, 1 to 7, not '0'"},
      {{"--scene", "8"}, "--scene wants a story scene, 1 to 7, not '8'"},
      {{"--scene", "2", "--level", "3"}, "--scene and --level cannot be used together"},
      {{"--replay", "b", "--scene", "3"}, "--scene cannot be used with --replay"},
      {{"--sound-log", "s.log"}, "--sound-log needs --headless (a window plays its sounds aloud instead)"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.error);
    // Cleared so that a message left by the previous case cannot stand in for one this case failed
    // to set.
    error.clear();
    EXPECT_FALSE(parseLaunch(c.args, error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_NE(platform::usage("wickfen", gameFlags()).find("--replay FILE"), std::string::npos);
  // The highest story scene has to be accepted; the cases above refuse 0 and 8, the values just
  // outside the range.
  o = parseLaunch({"--scene", "7"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, 7);
}

// Puts the same small level in place of levels 0 and 1 for the replay tests. World 1's level 1
// file is global index 0, and its level 2 file is index 1.
class ReplayTest : public playtest::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // Written after the base set-up, so these files replace whatever it put there. A test that
    // needs another level overwrites the file again before its first run, as the one with the loss
    // does.
    testsupport::writeFile(data.path() / "levels" / "world1level1.json", playtest::fixture("climb.json"));
    testsupport::writeFile(data.path() / "levels" / "world1level2.json", playtest::fixture("climb.json"));
  }
};

TEST_F(ReplayTest, ARecordedSessionReplaysToTheSameResult) {
  const std::string log = (logs.path() / "climb.log").string();
  // The flags set up the run, while the input goes in through script as pairs of frame number and
  // event. A pointer down and up on the same frame make one tap.
  auto rec = options({"--headless", "--level", "0", "--frames", "200", "--record", log});
  // She jumps straight up from the top of the first planet onto the last one, through the apple,
  // the flower and the rabbit; the tap lands at the frame when she points up.
  rec.script = {{36, InputEvent::pointerDown(400, 300)}, {36, InputEvent::pointerUp(400, 300)}};
  std::string recorded, err;
  ASSERT_EQ(run(rec, recorded, err), LAUNCH_OK) << err;
  // The step count is copied from the output itself, so this pins everything on the result line
  // except that number. The replay below is then compared with the complete line, steps included.
  EXPECT_EQ(recorded, "result: level=0 complete=yes apples=1 rabbits=1 flowers=1/1 steps=" +
                          recorded.substr(recorded.find("steps=") + 6));

  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  // Frames without input are logged too, as their time steps drive the game; 200 frames with a
  // single tap still give 200 entries.
  EXPECT_EQ(read->frames.size(), 200u);
  EXPECT_EQ(read->level, 0);
  EXPECT_EQ(read->viewportWidth, 1280);

  std::string replayed;
  // Neither --level nor --frames is passed: the level and the length of the session both come from
  // the log.
  ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_EQ(replayed, recorded);

  // The same log with the tap a frame later is another session.
  read->frames[36].events.clear();
  // A frame's index in the log is the script's frame number, so this moves the tap from 36 to 37
  // and leaves the time steps and the number of frames alone. Without the clear above, she would
  // be given both taps.
  read->frames[37].events = {InputEvent::pointerDown(400, 300), InputEvent::pointerUp(400, 300)};
  const std::string other = (logs.path() / "other.log").string();
  testsupport::writeFile(other, read->toText());
  std::string shifted;
  ASSERT_EQ(run(options({"--headless", "--replay", other}), shifted, err), LAUNCH_OK) << err;
  // Guards the equality above: a replay that ignored the logged input would give the same result
  // for both logs.
  EXPECT_NE(shifted, recorded);
}

// A loss waits for its cue before the restart; the log says how long, so the session replays
// exactly, and a log from before the cue (no "deathcue" line) replays with the restart at once.
TEST_F(ReplayTest, ASessionWithALossReplaysWithTheCueItWasRecordedWith) {
  // Replaces the level from SetUp with one where the scripted tap ends in a fall.
  testsupport::writeFile(data.path() / "levels" / "world1level1.json", playtest::fixture("fall.json"));
  const std::string log = (logs.path() / "fall.log").string();
  auto rec = options({"--headless", "--level", "0", "--frames", "400", "--record", log});
  // Off the first planet into the void, once.
  rec.script = {{100, InputEvent::pointerDown(400, 300)}, {100, InputEvent::pointerUp(400, 300)}};
  std::string recorded, err;
  ASSERT_EQ(run(rec, recorded, err), LAUNCH_OK) << err;
  // Reads the number after "steps="; stol stops at the first character that is not a digit, so the
  // line break after it does no harm.
  auto steps = [](const std::string& result) { return std::stol(result.substr(result.find("steps=") + 6)); };
  // 400 frames at 60 a second are about 6667 ms, or some 416 steps of 16 ms. A count below 300 is
  // possible only because counting starts afresh with the new attempt, which is how the test knows
  // that she died.
  ASSERT_LT(steps(recorded), 300) << "she fell and the level started again: " << recorded;
  std::string replayed;
  ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_EQ(replayed, recorded);

  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->deathCueSteps, PlayState::DEATH_CUE_STEPS_DEFAULT);
  std::string text = read->toText();
  // Erases from "deathcue " up to and including its line break: the length is the position of the
  // break, plus 1, minus the start. What remains is a well-formed log without that header line,
  // which the parser reads as a cue of 0.
  text.erase(text.find("deathcue "), text.find('\n', text.find("deathcue ")) + 1 - text.find("deathcue "));
  const std::string old = (logs.path() / "old.log").string();
  testsupport::writeFile(old, text);
  std::string oldResult;
  ASSERT_EQ(run(options({"--headless", "--replay", old}), oldResult, err), LAUNCH_OK) << err;
  // Both runs last equally long and she falls at the same step, so the steps saved by not waiting
  // go to the second attempt. With a cue of N steps, an attempt that had reached 200 steps reaches
  // 200 + N without it.
  EXPECT_EQ(steps(oldResult), steps(recorded) + PlayState::DEATH_CUE_STEPS_DEFAULT)
      << "the new run began the cue's steps earlier";
}

// The listening page's source: a replay's sounds at the times the session made them.
TEST_F(ReplayTest, ASessionAtSeventyPercentReplaysExactlyAtItsRecordedSpeed) {
  // The player's setting: 70 %. A replay reads its speed from the log, never from the settings.
  testsupport::writeFile(saves.path() / "wickfen5-settings.json", "{\"speed\": 70, \"calm\": true}");
  const std::string log = (logs.path() / "slow.log").string();
  auto rec = options({"--headless", "--level", "0", "--frames", "300", "--record", log});
  // Two taps at the player's 70 %, then a change to 90 % during play. The start speed belongs in
  // the log's header, the change among the events of frame 200.
  rec.script = {{50, InputEvent::pointerDown(400, 300)}, {50, InputEvent::pointerUp(400, 300)},
                {120, InputEvent::pointerDown(400, 300)}, {120, InputEvent::pointerUp(400, 300)},
                {200, InputEvent::speed(90)}};
  std::string recorded, err;
  ASSERT_EQ(run(rec, recorded, err), LAUNCH_OK) << err;

  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->speedPercent, 70u);
  EXPECT_TRUE(read->calm);
  EXPECT_NE(std::find(read->frames[200].events.begin(), read->frames[200].events.end(), InputEvent::speed(90)),
            read->frames[200].events.end())
      << "the change is in its frame's line";
  // Slower: 200 frames at 70 % and 100 at 90 % run about 0.73 of the steps of 300 at 100 %.
  const long steps = std::stol(recorded.substr(recorded.find("steps=") + 6));
  // In whole numbers the bound is 5000 ms / 16 = 312 steps, × 8 / 10 = 249. The session's share is
  // (200 × 0.7 + 100 × 0.9) / 300, about 0.77, which gives some 239 steps: under the bound,
  // whereas full speed would be well over it.
  EXPECT_LT(steps, 300 * 1000 / 60 / 16 * 8 / 10);

  std::string replayed;
  // With the settings gone, a replay that looked there would no longer find 70 % and calm, so an
  // equal result shows that the values came from the log.
  fs::remove(saves.path() / "wickfen5-settings.json");
  ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_EQ(replayed, recorded);
  // The same frames at 100 % are another game.
  std::ifstream in(log, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same path is written again below.
  in.close();
  // 9 is the length of "speed 70" with its line break. Only the header line matches, as the later
  // change is to 90; without that line the parser assumes 100 %.
  text.erase(text.find("speed 70\n"), 9);
  testsupport::writeFile(log, text);
  ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_NE(replayed, recorded);
}

TEST_F(ReplayTest, AHeadlessReplayWritesItsSoundsAtTheirTimes) {
  const std::string log = (logs.path() / "climb.log").string();
  auto rec = options({"--headless", "--level", "0", "--frames", "200", "--record", log});
  rec.script = {{36, InputEvent::pointerDown(400, 300)}, {36, InputEvent::pointerUp(400, 300)}};
  std::string out, err;
  ASSERT_EQ(run(rec, out, err), LAUNCH_OK) << err;
  const std::string sounds = (logs.path() / "climb.sounds").string();
  // The sounds are logged by the replay, not by the recording, so the times checked below are
  // those the replayed session produced.
  ASSERT_EQ(run(options({"--headless", "--replay", log, "--sound-log", sounds}), out, err), LAUNCH_OK) << err;

  std::string error;
  auto read = platform::readSoundLog(sounds, error);
  ASSERT_TRUE(read) << error;
  // 200 frames last about 3.33 s; the tolerance is a little more than one frame of 16.7 ms.
  EXPECT_NEAR(read->length, 200 / 60.0, 0.02);
  using Kind = platform::NullAudioBackend::Event::Kind;
  // Gives the time of the first start of a sound, or -1 if it was never played. That is why the
  // music is also checked against 0: the upper bound alone would accept a missing sound.
  auto first = [&](const std::string& name) {
    for (const auto& e : read->events)
      if (e.kind == Kind::Play && e.name == name) return e.time;
    return -1.0;
  };
  EXPECT_GE(first("music-game"), 0.0);
  EXPECT_LT(first("music-game"), 0.1);
  // The tap of frame 36 (0.6 s in) is the jump, heard on that frame.
  EXPECT_NEAR(first("jump"), 37 / 60.0, 0.02);
  // The order follows her flight: the jump, the flower on the way, then the closing music. A sound
  // that never played has time -1 and fails here as well.
  EXPECT_GT(first("flower"), first("jump"));
  EXPECT_GT(first("music-game-end"), first("flower"));
}

// A death restarts the level at once (the same level, a new attempt): the level music plays
// on through it, neither stopped nor started again.
TEST_F(ReplayTest, TheLevelMusicPlaysOnThroughADeathsRestart) {
  const std::string sounds = (logs.path() / "death.sounds").string();
  // No recording is involved: the session writes its sound log directly. 420 frames are 7 s, which
  // leaves time for the fall, the restart and another jump.
  auto session = options({"--headless", "--level", "0", "--frames", "420", "--sound-log", sounds});
  // The tap of frame 90 sends her off her planet into the void; the one of frame 330 is a jump
  // of the next attempt.
  session.script = {{90, InputEvent::pointerDown(400, 300)},
                    {90, InputEvent::pointerUp(400, 300)},
                    {330, InputEvent::pointerDown(400, 300)},
                    {330, InputEvent::pointerUp(400, 300)}};
  std::string out, err;
  ASSERT_EQ(run(session, out, err), LAUNCH_OK) << err;
  std::string error;
  auto log = platform::readSoundLog(sounds, error);
  ASSERT_TRUE(log) << error;
  using Kind = platform::NullAudioBackend::Event::Kind;
  std::vector<platform::NullAudioBackend::Event> music;
  double fall = -1, lastJump = -1;
  for (const auto& e : log->events) {
    // A prefix match, so "music-game-end" would be counted as well. The single entry required
    // below therefore shows both that the level music was not started again and that the closing
    // music never came.
    if (e.kind == Kind::Play && e.name.rfind("music-game", 0) == 0) music.push_back(e);
    // Keeps the first fall but the last jump, so that the two can be compared across the restart.
    if (e.kind == Kind::Play && e.name == "fall" && fall < 0) fall = e.time;
    if (e.kind == Kind::Play && e.name == "jump") lastJump = e.time;
  }
  ASSERT_EQ(music.size(), 1u) << "the level music started once";
  EXPECT_TRUE(music[0].loop);
  EXPECT_GT(fall, music[0].time) << "she fell";
  // The jump that led to the fall comes before it and cannot satisfy this; only the tap at frame
  // 330, 5.5 s in, can. It shows that the new attempt was running and taking input.
  EXPECT_GT(lastJump, fall + 1) << "and played on after the restart";
  for (const auto& e : log->events) {
    // Stops up to the moment the music starts are of no interest. From then on no stop of all
    // sounds is allowed, while a single stop counts only if it carries the handle of the music, so
    // other sounds may end.
    if (e.time <= music[0].time) continue;
    EXPECT_NE(e.kind, Kind::StopAll) << "at " << e.time << " s";
    EXPECT_FALSE(e.kind == Kind::Stop && e.handle == music[0].handle) << "the music stopped at " << e.time << " s";
  }
}

// In a window the time steps are not the even ones of a headless run, so the log has to hold the
// steps as they happened. Playing it back both ways and comparing the full result line shows that
// the outcome depends on the log and not on the display or the speed of the machine.
TEST_F(ReplayTest, AWindowSessionRecordsEveryFrameAndReplaysInAWindowOrHeadlessToTheSameResult) {
  const std::string log = (logs.path() / "window.log").string();
  std::string recorded, err;
  ASSERT_EQ(
      run(options({"--level", "1", "--frames", "40", "--size", "400x240", "--record", log}), recorded, err),
      LAUNCH_OK)
      << err;
  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->frames.size(), 40u);
  EXPECT_EQ(read->level, 1);
  EXPECT_EQ(read->frames.front().deltaMs, 0u) << "the first frame starts the clock";
  EXPECT_NE(recorded.find("result: level=1 complete=no"), std::string::npos) << recorded;

  std::string replayed;
  ASSERT_EQ(run(options({"--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_EQ(replayed, recorded) << "played back in a window";
  EXPECT_EQ(err, "");
  ASSERT_EQ(run(options({"--headless", "--replay", log}), replayed, err), LAUNCH_OK) << err;
  EXPECT_EQ(replayed, recorded) << "and headless";
}

TEST_F(ReplayTest, AReplayOfABadLogExitsWithCode2AndSaysWhere) {
  const std::string log = (logs.path() / "bad.log").string();
  testsupport::writeFile(log, "wickfen-session 1\nseed 1\nlevel 0\nviewport 800 480\nf 16 down 1\nend\n");
  std::string out, err;
  EXPECT_EQ(run(options({"--replay", log}), out, err), LAUNCH_BAD_LOG);
  EXPECT_EQ(out, "");
  // The parser's own message with the program's name in front, compared whole; nothing may reach
  // stdout, where a result line would be expected.
  EXPECT_EQ(err, "wickfen: " + log + ":5: event 'down' wants 2 values\n");
}

// Without --level, --scene or --replay the game begins at its loading screen, where a missing
// picture has to end the run with an error that names the file.
TEST_F(ReplayTest, APlainStartWhoseDataLacksAPictureStopsAtTheLoadingScreenAndExitsWith1) {
  storytest::makeArtFolder(data.path());
  testsupport::writeFile(data.path() / "text" / "credits.txt", "CREDITS\n");
  std::filesystem::remove(data.path() / "art" / "FHDIntro2_1bg.svg");
  std::string out, err;
  EXPECT_EQ(run(options({"--headless", "--frames", "20"}), out, err), LAUNCH_FAILED);
  EXPECT_NE(err.find("FHDIntro2_1bg.svg"), std::string::npos) << err;
  // Puts the removed picture back and runs again with the same flags. The success shows that the
  // failure above came from that file and not from something else in the folder.
  storytest::makeArtFolder(data.path());
  EXPECT_EQ(run(options({"--headless", "--frames", "20"}), out, err), LAUNCH_OK) << err;
}

}  // namespace

// --frame-stats reports the frames the run made and the textures the level holds, on stderr
// only, so a replay's result line stays the one line on stdout.
TEST_F(ReplayTest, FrameStatsReportTheRunOnStderr) {
  std::string out, err;
  ASSERT_EQ(run(options({"--headless", "--level", "0", "--frames", "30", "--frame-stats"}), out, err), LAUNCH_OK)
      << err;
  // This run neither records nor replays and prints no result line, so stdout has to stay empty.
  EXPECT_EQ(out, "");
  // Later searches start from this position, so words printed earlier on stderr cannot be taken
  // for part of the statistics.
  const auto at = err.find("frame stats: 30 frames in ");
  ASSERT_NE(at, std::string::npos) << err;
  const auto textures = err.find("textures ", at);
  ASSERT_NE(textures, std::string::npos) << err;
  // 9 is the length of "textures "; stod then reads the number and stops at whatever follows it.
  // The offsets 15 and 17 below skip their labels in the same way.
  EXPECT_GT(std::stod(err.substr(textures + 9)), 0.0) << "the level's pictures are held: " << err;
  // The median frame, then the three longest frames of this run, longest first: none shorter
  // than the median.
  const auto median = err.find(", median frame ", at);
  ASSERT_NE(median, std::string::npos) << err;
  const double medianMs = std::stod(err.substr(median + 15));
  EXPECT_GT(medianMs, 0.0) << err;
  const auto longest = err.find(", longest frames ", at);
  ASSERT_NE(longest, std::string::npos) << err;
  EXPECT_GT(longest, median) << err;
  std::istringstream in(err.substr(longest + 17));
  // Larger than any real frame time, so the first entry passes the order check; after that each
  // one is compared with the entry before it, and equal times are allowed.
  double last = 1e9;
  for (int i = 0; i < 3; ++i) {
    double ms = 0;
    std::string unit, frame, number;
    // An entry is four words: the time, "ms", a label and the frame number. stoi ignores a comma
    // attached to the number, and frames count from 0, so 29 is the last of the 30.
    ASSERT_TRUE(in >> ms >> unit >> frame >> number) << err;
    EXPECT_EQ(unit, "ms");
    EXPECT_LE(ms, last);
    const int n = std::stoi(number);
    EXPECT_TRUE(n >= 0 && n < 30) << err;
    // Rounded to whole milliseconds on the line, the median to a tenth (a bin's middle).
    EXPECT_GE(ms + 0.5, medianMs - 0.05) << err;
    // The allowance above matters when the frames are nearly equal: if all took 16.4 ms, the
    // longest would be printed as 16 and the median as about 16.4, and 16 + 0.5 is still not below
    // 16.4 - 0.05.
    last = ms;
  }
}
