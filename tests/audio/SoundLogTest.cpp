// The sound log of a session: what it writes reads back the same, and a bad log is refused
// naming the file and the line.
#include "platform/audio/SoundLog.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::SoundLog;
using Kind = platform::NullAudioBackend::Event::Kind;

// The four events cover a line without a name, a play once, a looped play and a stop by handle.
// Their times never fall, and the first two share 0.05, so equal times have to be accepted.
TEST(SoundLog, WhatIsWrittenReadsBackTheSame) {
  SoundLog log;
  log.events = {{Kind::StopAll, {}, 0, false, platform::NO_SOUND, 0.05},
                {Kind::Play, "music-intro", 1.5, false, 1, 0.05},
                {Kind::Play, "flower", 1, true, 2, 1.25},
                {Kind::Stop, {}, 0, false, 2, 2.5}};
  log.length = 17;
  testsupport::TempDir dir;
  const std::string path = dir.file("s.log");
  std::string error;
  ASSERT_TRUE(platform::writeSoundLog(path, log, error)) << error;
  auto read = platform::readSoundLog(path, error);
  ASSERT_TRUE(read) << error;
  // Comparing the texts covers the fields not checked singly below. The size is asserted next,
  // because indexing a shorter list would be undefined.
  EXPECT_EQ(read->toText(), log.toText());
  ASSERT_EQ(read->events.size(), 4u);
  EXPECT_EQ(read->events[1].name, "music-intro");
  EXPECT_DOUBLE_EQ(read->events[1].volume, 1.5);
  EXPECT_TRUE(read->events[2].loop);
  EXPECT_EQ(read->events[3].handle, 2u);
  EXPECT_DOUBLE_EQ(read->length, 17);
}

TEST(SoundLog, ABadLogIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wickfen-session 1\nend 1\n", "s.log:1: not a wickfen-sounds 1 log"},
      {"wickfen-sounds 1\n0.5 play jump 0.7 once 1\n", "s.log:2: no 'end' line"},
      {"wickfen-sounds 1\n0.5 play jump 9 once 1\nend 1\n", "s.log:2: volume '9' is not 0 to 4"},
      {"wickfen-sounds 1\n0.5 play jump 1 twice 1\nend 1\n", "s.log:2: 'twice' is not loop or once"},
      {"wickfen-sounds 1\n2 stopall\n1 stopall\nend 3\n", "s.log:3: time goes backwards"},
      {"wickfen-sounds 1\nsoon stopall\nend 3\n", "s.log:2: a line starts with its time in s"},
      {"wickfen-sounds 1\n1 pause 3\nend 3\n", "s.log:2: not a play, stop, stopall or end line"},
      {"wickfen-sounds 1\nend 3\n1 stopall\n", "s.log:3: text after 'end'"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(platform::parseSoundLog(c.text, "s.log", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
