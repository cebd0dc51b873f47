// The sound manager over the recording null backend: registration, effective volumes under
// master volume and mute, stopping, and moving to another backend.
#include "platform/audio/SoundManager.h"

#include "platform/audio/NullAudioBackend.h"

#include "support/TempDir.h"
#include "support/Wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::NullAudioBackend;
using platform::SoundManager;
using Kind = NullAudioBackend::Event::Kind;

namespace {

// The manager is a singleton that outlives each test, so the fixture clears it on both sides of a
// test. The manager owns the backend; the fixture keeps a plain pointer to it for reading what was
// recorded.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move below, which leaves the unique_ptr empty.
    null = backend.get();
    // Resetting comes before the new backend, since a backend is given every sound still
    // registered and would otherwise load those of an earlier test.
    sm.reset();
    sm.setBackend(std::move(backend));
    music = testsupport::writeSineWav(dir.file("music.wav"), 50);
    jump = testsupport::writeSineWav(dir.file("jump.wav"), 20);
    // This order fixes the indexes used by the tests: music-main is loaded first and jump second.
    ASSERT_TRUE(sm.registerSound("music-main", music));
    ASSERT_TRUE(sm.registerSound("jump", jump));
  }
  void TearDown() override {
    // The singleton must not keep sounds whose files vanish with the fixture's temporary folder,
    // nor the backend this test was reading.
    sm.reset();
    sm.setBackend(nullptr);
  }

  // The effective volume of the last sound started.
  double lastVolume() const {
    // No effective volume is negative, so -1 keeps "nothing is playing" apart from a sound playing
    // silently at 0.
    const auto& p = null->playing();
    return p.empty() ? -1 : p.back().volume;
  }

  SoundManager& sm = SoundManager::instance();
  NullAudioBackend* null = nullptr;
  testsupport::TempDir dir;
  std::string music, jump;
};

TEST_F(SoundManagerTest, RegistersValidFilesInOrderAndRefusesOthers) {
  // The length is given because the literal contains a zero byte; without it the string would end
  // after the four letters.
  std::string ogg = testsupport::writeFile(dir.file("a.ogg"), std::string("OggS\0\2", 6) + "xx");
  std::string text = testsupport::writeFile(dir.file("notes.wav"), "just some text here");
  std::string riffNotWave = testsupport::writeFile(dir.file("avi.wav"), "RIFF\x10\0\0\0AVI LIST");
  std::string empty = testsupport::writeFile(dir.file("empty.wav"), "");

  EXPECT_TRUE(sm.registerSound("apple", ogg));
  struct Bad {
    const char* name;
    std::string path;
  };
  for (const Bad& b : {Bad{"missing", dir.file("nope.wav")}, Bad{"text", text}, Bad{"avi", riffNotWave},
                       Bad{"empty", empty}}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sm.registerSound(b.name, b.path)) << b.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(b.path), std::string::npos) << "stderr names the file: " << err;
    EXPECT_FALSE(sm.hasSound(b.name));
  }
  // Names come back in order of registration, and the four refused ones leave no entry behind.
  EXPECT_EQ(sm.soundNames(), (std::vector<std::string>{"music-main", "jump", "apple"}));
}

TEST_F(SoundManagerTest, ReRegisteringReplacesButAFailedReplacementKeepsTheOldSound) {
  std::string other = testsupport::writeSineWav(dir.file("jump2.wav"), 10);
  EXPECT_TRUE(sm.registerSound("jump", other));
  // A replacement keeps its place in the order instead of moving to the end or appearing twice.
  EXPECT_EQ(sm.soundNames(), (std::vector<std::string>{"music-main", "jump"}));

  testing::internal::CaptureStderr();
  EXPECT_FALSE(sm.registerSound("jump", dir.file("gone.wav")));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(sm.hasSound("jump"));
  sm.play("jump");
  ASSERT_EQ(null->plays().size(), 1u);

  // A new backend loads the last path that loaded, not the one that failed.
  auto fresh = std::make_unique<NullAudioBackend>();
  NullAudioBackend* second = fresh.get();
  sm.setBackend(std::move(fresh));
  ASSERT_EQ(second->loads().size(), 2u);
  // Index 1 is jump, the second sound registered. The expected path is that of the successful
  // replacement.
  EXPECT_EQ(second->loads()[1].path, other);
  EXPECT_TRUE(second->loads()[1].ok);
}

TEST_F(SoundManagerTest, PlayRecordsEffectiveVolumeFromOwnVolumeMasterAndMute) {
  struct Case {
    double volume, master;
    bool muted;
    double expected;
  };
  // NaN compares false with every number, so a clamp built on comparisons alone can let it
  // through; here it has to come out as 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A volume above 1 (the story music's 1.5) is honoured up to MAX_SOUND_VOLUME.
  for (const Case& c :
       {Case{0.7, 1, false, 0.7}, Case{1.5, 1, false, 1.5}, Case{1.5, 0.5, false, 0.75},
        Case{9, 1, false, platform::MAX_SOUND_VOLUME}, Case{-0.2, 1, false, 0.0}, Case{nan, 1, false, 0.0},
        Case{0.7, 0.5, false, 0.35}, Case{1, 0, false, 0.0}, Case{1, 1, true, 0.0}}) {
    // Both settings are made in every round because they persist in the manager. Sounds from
    // earlier rounds are not stopped, so the checks look at the newest one.
    sm.setMasterVolume(c.master);
    sm.setMuted(c.muted);
    sm.play("jump", c.volume);
    // The volume of the playing sound and the one recorded at its start must agree. The tolerance
    // allows for rounding in products such as 0.7 * 0.5.
    EXPECT_NEAR(lastVolume(), c.expected, 1e-12)
        << "volume " << c.volume << " master " << c.master << " muted " << c.muted;
    EXPECT_NEAR(null->plays().back().volume, c.expected, 1e-12);
  }
}

TEST_F(SoundManagerTest, PlayPassesNameAndLoopAndIgnoresUnknownNames) {
  sm.play("nothing-here");
  sm.play("music-main", 1, true);
  sm.play("jump", 0.7);
  auto plays = null->plays();
  // Only two plays are recorded: the unknown name never reaches the backend, so index 0 is the
  // music.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].name, "music-main");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[1].name, "jump");
  EXPECT_FALSE(plays[1].loop);
}

TEST_F(SoundManagerTest, MasterVolumeFollowsIntoPlayingSoundsAndIsClamped) {
  sm.play("music-main", 0.8, true);
  sm.play("jump", 0.5);
  // Reads the backend anew at each call, so the same lambda shows the volumes after every change,
  // in the order the sounds started.
  auto volumes = [&] {
    std::vector<double> v;
    for (const auto& p : null->playing()) v.push_back(p.volume);
    return v;
  };
  sm.setMasterVolume(0.5);
  // Exact comparison works here because multiplying a double by 0.5 loses no digits: 0.8 gives 0.4
  // and 0.5 gives 0.25.
  EXPECT_EQ(volumes(), (std::vector<double>{0.4, 0.25}));
  sm.setMasterVolume(0);
  EXPECT_EQ(volumes(), (std::vector<double>{0, 0}));
  sm.setMasterVolume(7);
  EXPECT_EQ(sm.masterVolume(), 1);
  // The volumes come back after a master of 0, which is possible only if each sound's own volume
  // is kept apart from the scaled one. The 7 is held to 1, giving 0.8 * 1 and 0.5 * 1.
  EXPECT_EQ(volumes(), (std::vector<double>{0.8, 0.5}));
  sm.setMasterVolume(-3);
  EXPECT_EQ(sm.masterVolume(), 0);
}

TEST_F(SoundManagerTest, MusicStartedWhileSilentIsHeardWhenVolumeReturns) {
  sm.setMasterVolume(0);
  // A silent start must still start the sound. If it were skipped at volume 0, there would be
  // nothing to raise later.
  sm.play("music-main", 1, true);
  EXPECT_EQ(lastVolume(), 0);
  sm.setMasterVolume(1);
  EXPECT_EQ(lastVolume(), 1);
}

TEST_F(SoundManagerTest, MuteSilencesWithoutChangingMasterAndUnmuteRestoresIt) {
  sm.setMasterVolume(0.5);
  sm.play("music-main", 1, true);
  sm.setMuted(true);
  EXPECT_TRUE(sm.muted());
  EXPECT_EQ(sm.masterVolume(), 0.5);
  EXPECT_EQ(lastVolume(), 0);
  sm.play("jump", 1);  // started while muted
  EXPECT_EQ(lastVolume(), 0);
  sm.setMasterVolume(0.8);  // changing the master while muted stays silent
  EXPECT_EQ(null->playing()[0].volume, 0);
  sm.setMuted(false);
  // Both sounds take the master set during the mute, 1 * 0.8, including the one that was started
  // while muted.
  EXPECT_DOUBLE_EQ(null->playing()[0].volume, 0.8);
  EXPECT_DOUBLE_EQ(null->playing()[1].volume, 0.8);
}

TEST_F(SoundManagerTest, StopAllEndsEverySoundAndKeepsTheOrderOfAMusicChange) {
  sm.play("music-main", 1, true);
  sm.play("jump");
  sm.stopAll();
  EXPECT_TRUE(null->playing().empty());
  sm.play("music-main", 1, true);
  const auto& ev = null->events();
  // Two plays, the stop and the new play make four. The count also relies on SetUp resetting the
  // manager before this backend was installed, so no earlier stop is in the list.
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[2].kind, Kind::StopAll);
  EXPECT_EQ(ev[3].kind, Kind::Play);
  EXPECT_EQ(null->playing().size(), 1u);
}

TEST_F(SoundManagerTest, SoundsThatEndedAreNotTouchedByLaterVolumeChanges) {
  sm.play("jump", 1);
  platform::SoundHandle first = null->playing()[0].handle;
  // Ends the sound in the backend directly, as if it had run out, without the manager being told.
  null->finish(first);
  sm.play("jump", 0.5);
  sm.setMasterVolume(0.5);
  ASSERT_EQ(null->playing().size(), 1u);
  // The remaining sound is the second one, at 0.5 * 0.5. The ended handle gives -1, so the change
  // of master did not bring it back.
  EXPECT_DOUBLE_EQ(null->playing()[0].volume, 0.25);
  EXPECT_EQ(null->volumeOf(first), -1);
}

TEST_F(SoundManagerTest, ANewBackendGetsEveryRegisteredSound) {
  sm.play("music-main", 1, true);
  auto fresh = std::make_unique<NullAudioBackend>();
  // From here on only this pointer is read, since the fixture's own still points to the backend
  // being replaced.
  NullAudioBackend* second = fresh.get();
  sm.setBackend(std::move(fresh));
  ASSERT_EQ(second->loads().size(), 2u);
  EXPECT_EQ(second->loads()[0].name, "music-main");
  EXPECT_EQ(second->loads()[1].path, jump);
  sm.setMasterVolume(0.5);  // must not reach handles of the old backend
  sm.play("jump", 1);
  // Just the jump plays: the music that ran on the old backend is not started again on the new
  // one.
  ASSERT_EQ(second->playing().size(), 1u);
  EXPECT_DOUBLE_EQ(second->playing()[0].volume, 0.5);
}

TEST_F(SoundManagerTest, ResetForgetsSoundsAndRestoresFullVolume) {
  sm.setMasterVolume(0.2);
  sm.setMuted(true);
  sm.play("music-main", 1, true);
  sm.reset();
  EXPECT_TRUE(sm.soundNames().empty());
  // Resetting keeps the backend installed, so the fixture's pointer can still be read and shows
  // that the loop was stopped.
  EXPECT_TRUE(null->playing().empty());
  EXPECT_EQ(sm.masterVolume(), 1);
  EXPECT_FALSE(sm.muted());
  sm.play("music-main");
  // The one recorded play is from before the reset; the call above adds none.
  EXPECT_EQ(null->plays().size(), 1u) << "a forgotten sound no longer plays";
}

TEST(NullAudioBackendTest, ManyOneShotsEndTheOldestButNeverALoop) {
  testsupport::TempDir dir;
  NullAudioBackend b;
  std::string err;
  ASSERT_TRUE(b.load("s", testsupport::writeSineWav(dir.file("s.wav"), 5), err));
  // The loop starts first and is therefore the oldest sound, the one that would go first if loops
  // were not spared.
  platform::SoundHandle loop = b.play("s", 1, true);
  platform::SoundHandle firstShot = b.play("s", 1, false);
  // With the loop and the first shot this makes CHANNELS + 7 starts, so seven sounds must have
  // ended. As the loop is kept, these are the seven oldest shots, the first among them.
  for (size_t i = 0; i < NullAudioBackend::CHANNELS + 5; ++i) b.play("s", 1, false);
  EXPECT_EQ(b.playing().size(), NullAudioBackend::CHANNELS);
  EXPECT_TRUE(b.isPlaying(loop));
  EXPECT_FALSE(b.isPlaying(firstShot));
}

}  // namespace

namespace {

// Arrangements: one name, several files; the chooser (or the caller) picks which one plays,
// each under its own name in the backend, so a session's log names the file that played.
TEST_F(SoundManagerTest, ArrangementsPlayUnderTheirSoundsNameAsTheChooserPicks) {
  const std::string autumn = testsupport::writeSineWav(dir.file("autumn.wav"), 30);
  const std::string night = testsupport::writeSineWav(dir.file("night.wav"), 30);
  ASSERT_TRUE(sm.registerArrangement("music-main", "music-main-autumn", autumn));
  ASSERT_TRUE(sm.registerArrangement("music-main", "music-main-night", night));
  EXPECT_EQ(sm.soundNames(), (std::vector<std::string>{"music-main", "jump"})) << "no new sounds";
  EXPECT_EQ(sm.arrangementsOf("music-main"), (std::vector<std::string>{"music-main-autumn", "music-main-night"}));

  std::string chosen = "music-main-night";
  // The lambda refers to the local string, so assigning to it steers the next choice. The string
  // must outlive the chooser, which the reset at the end of the test removes.
  sm.setArrangementChooser("music-main", [&chosen] { return chosen; });
  struct Case {
    std::string chooses, plays;
  };
  // The third case names the sound itself and gets its own file. The fourth names a registered
  // sound that is no arrangement of this one, so it falls back to that file too.
  for (const Case& c : {Case{"music-main-night", "music-main-night"}, Case{"music-main-autumn", "music-main-autumn"},
                        Case{"music-main", "music-main"}, Case{"jump", "music-main"}, Case{"", "music-main"}}) {
    chosen = c.chooses;
    EXPECT_EQ(sm.arrangementFor("music-main"), c.plays) << c.chooses;
    sm.play("music-main", 0.5, true);
    EXPECT_EQ(null->plays().back().name, c.plays) << c.chooses;
    EXPECT_NEAR(null->plays().back().volume, 0.5, 1e-12);
  }
  EXPECT_EQ(sm.arrangementFor("jump"), "jump") << "a sound without a chooser plays its file";

  // Played by name; one of another sound, or none, plays the sound's own file.
  sm.playArrangement("music-main", "music-main-autumn");
  EXPECT_EQ(null->plays().back().name, "music-main-autumn");
  sm.playArrangement("jump", "music-main-autumn");
  EXPECT_EQ(null->plays().back().name, "jump");
  // The sound is looked up first: an arrangement that exists elsewhere does not help an unknown
  // sound, and nothing is started.
  EXPECT_EQ(sm.playArrangement("nothing-here", "music-main-autumn"), platform::NO_SOUND);

  // An arrangement plays at its sound's kind's volume.
  sm.setKind("music-main", SoundManager::Kind::Music);
  sm.setKindVolume(SoundManager::Kind::Music, 0.5);
  sm.playArrangement("music-main", "music-main-autumn");
  EXPECT_NEAR(null->plays().back().volume, 0.5, 1e-12);
  sm.setKindVolume(SoundManager::Kind::Music, 0.25);
  // The kind's volume reaches a sound already playing, just as the master does: 1 * 0.25 in place
  // of the 0.5 it started with.
  EXPECT_NEAR(null->playing().back().volume, 0.25, 1e-12) << "and follows it";
  sm.setKindVolume(SoundManager::Kind::Music, 1);

  // A new backend loads them too; a reset forgets them with the chooser.
  auto fresh = std::make_unique<NullAudioBackend>();
  NullAudioBackend* second = fresh.get();
  sm.setBackend(std::move(fresh));
  EXPECT_TRUE(second->hasSound("music-main-night"));
  sm.reset();
  EXPECT_TRUE(sm.arrangementsOf("music-main").empty());
  EXPECT_EQ(sm.arrangementFor("music-main"), "music-main");
}

TEST_F(SoundManagerTest, AnArrangementNeedsItsSoundAFileAndANameOfItsOwn) {
  const std::string other = testsupport::writeSineWav(dir.file("other.wav"), 30);
  struct Bad {
    const char* sound;
    const char* arrangement;
    std::string path;
  };
  // The file is valid in the first three cases, so only the names can be at fault: an unknown
  // sound, a name taken by another sound, and the sound's own name. The last has a free name but
  // no file.
  for (const Bad& b : {Bad{"unknown", "unknown-2", other}, Bad{"music-main", "jump", other},
                       Bad{"music-main", "music-main", other}, Bad{"music-main", "music-main-2", dir.file("no.wav")}}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sm.registerArrangement(b.sound, b.arrangement, b.path)) << b.arrangement;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(b.sound), std::string::npos) << "names the sound";
  }
  EXPECT_TRUE(sm.arrangementsOf("music-main").empty());
}

TEST_F(SoundManagerTest, IsPlayingFollowsAStartedSoundUntilItsStopOrAStopAll) {
  const platform::SoundHandle a = sm.play("jump"), b = sm.play("music-main", 1, true);
  EXPECT_TRUE(sm.isPlaying(a));
  EXPECT_TRUE(sm.isPlaying(b));
  sm.stop(a);
  EXPECT_FALSE(sm.isPlaying(a));
  EXPECT_TRUE(sm.isPlaying(b));
  // The manager is bypassed here, so its answer below has to follow the backend's state and not
  // just its own record of starts and stops.
  null->finish(b);
  EXPECT_FALSE(sm.isPlaying(b)) << "ended by itself";
  const platform::SoundHandle c = sm.play("music-main", 1, true);
  sm.stopAll();
  EXPECT_FALSE(sm.isPlaying(c));
  EXPECT_FALSE(sm.isPlaying(platform::NO_SOUND));
}

}  // namespace
