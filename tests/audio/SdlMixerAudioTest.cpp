// The SDL_mixer backend on SDL's dummy audio driver: it opens, loads generated WAVs, plays
// them on channels at the right mixer volume, and reports when no device can be opened.
#include "platform/backend/SdlMixerAudio.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"

#include "support/TempDir.h"
#include "support/Wav.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using platform::NO_SOUND;
using platform::SdlMixerAudio;
using platform::SoundHandle;

namespace {

class SdlMixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override {
    std::string error;
    mixer = SdlMixerAudio::open(error);
    ASSERT_TRUE(mixer) << error;
    shortWav = testsupport::writeSineWav(dir.file("short.wav"), 30);
    longWav = testsupport::writeSineWav(dir.file("long.wav"), 200);
  }

  // Waits (up to a generous bound, so a slow machine still passes) until the sound ends.
  bool endsWithin(SoundHandle h, std::chrono::seconds bound) {
    auto until = std::chrono::steady_clock::now() + bound;
    while (mixer->isPlaying(h)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  testsupport::TempDir dir;
  std::unique_ptr<SdlMixerAudio> mixer;
  std::string shortWav, longWav;
};

TEST_F(SdlMixerAudioTest, PlaysALoadedWavAtTheGivenVolumeUntilStopped) {
  std::string err;
  ASSERT_TRUE(mixer->load("tone", longWav, err)) << err;
  SoundHandle h = mixer->play("tone", 0.5, true);
  ASSERT_NE(h, NO_SOUND);
  EXPECT_TRUE(mixer->isPlaying(h));
  mixer->update();  // a loop starts at the frame's end
  EXPECT_EQ(mixer->mixerVolumeOf(h), 64);
  mixer->setVolume(h, 1.7);
  EXPECT_EQ(mixer->mixerVolumeOf(h), 128);
  mixer->setVolume(h, -1);
  EXPECT_EQ(mixer->mixerVolumeOf(h), 0);
  mixer->stopAll();
  EXPECT_FALSE(mixer->isPlaying(h));
  EXPECT_EQ(mixer->mixerVolumeOf(h), -1);
}

TEST_F(SdlMixerAudioTest, AVolumeAboveOneIsCarriedByTheShapeAndAStopEndsTheHandleAtOnce) {
  std::string err;
  ASSERT_TRUE(mixer->load("tone", longWav, err)) << err;
  SoundHandle h = mixer->play("tone", 1.5, true);
  ASSERT_NE(h, NO_SOUND);
  mixer->update();
  EXPECT_EQ(mixer->mixerVolumeOf(h), 128);
  EXPECT_DOUBLE_EQ(mixer->shapeGainOf(h), 1.5);
  mixer->setVolume(h, 0.5);
  EXPECT_EQ(mixer->mixerVolumeOf(h), 64);
  EXPECT_DOUBLE_EQ(mixer->shapeGainOf(h), 1.0);
  // The stopped sound fades out on its channel, but its handle is over at once.
  mixer->stop(h);
  EXPECT_FALSE(mixer->isPlaying(h));
  SoundHandle next = mixer->play("tone", 1, true);
  EXPECT_TRUE(mixer->isPlaying(next));
  mixer->update();
  EXPECT_TRUE(mixer->isPlaying(next));
  mixer->stopAll();
  EXPECT_FALSE(mixer->isPlaying(next));
}

TEST_F(SdlMixerAudioTest, AOneShotEndsByItselfWhileALoopGoesOn) {
  std::string err;
  ASSERT_TRUE(mixer->load("blip", shortWav, err)) << err;
  ASSERT_TRUE(mixer->load("tone", longWav, err)) << err;
  SoundHandle loop = mixer->play("tone", 1, true);
  SoundHandle shot = mixer->play("blip", 1, false);
  mixer->update();
  ASSERT_NE(shot, NO_SOUND);
  EXPECT_TRUE(endsWithin(shot, std::chrono::seconds(10)));
  EXPECT_TRUE(mixer->isPlaying(loop));

  // The ended one-shot's channel is reused; its old handle must not reach the new sound.
  SoundHandle next = mixer->play("blip", 1, true);
  mixer->update();
  ASSERT_NE(next, shot);
  mixer->setVolume(shot, 0);
  EXPECT_EQ(mixer->mixerVolumeOf(next), 128);
}

TEST_F(SdlMixerAudioTest, LoadFailuresSayWhyAndKeepThePreviousSound) {
  std::string err;
  EXPECT_FALSE(mixer->load("x", dir.file("missing.wav"), err));
  EXPECT_FALSE(err.empty());
  err.clear();
  EXPECT_FALSE(mixer->load("x", testsupport::writeFile(dir.file("junk.wav"), "not audio"), err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(mixer->play("x", 1, false), NO_SOUND);

  ASSERT_TRUE(mixer->load("tone", longWav, err));
  EXPECT_FALSE(mixer->load("tone", dir.file("missing.wav"), err));
  EXPECT_NE(mixer->play("tone", 1, false), NO_SOUND);
}

TEST_F(SdlMixerAudioTest, MoreSoundsThanChannelsGetMoreChannels) {
  std::string err;
  ASSERT_TRUE(mixer->load("tone", longWav, err)) << err;
  std::vector<SoundHandle> handles;
  for (int i = 0; i < SdlMixerAudio::CHANNELS + 8; ++i) handles.push_back(mixer->play("tone", 1, true));
  mixer->update();
  EXPECT_GE(mixer->channelCount(), SdlMixerAudio::CHANNELS + 8);
  for (SoundHandle h : handles) EXPECT_TRUE(mixer->isPlaying(h));
}

// The level selection starts the level music and the story scene it opens stops every sound in
// the same frame: the loop never reaches a channel. Effects start at once.
TEST_F(SdlMixerAudioTest, ALoopStartsAtTheFramesEndUnlessTheFrameStopsItFirst) {
  std::string err;
  ASSERT_TRUE(mixer->load("tone", longWav, err)) << err;
  const SoundHandle stopped = mixer->play("tone", 1, true);
  EXPECT_TRUE(mixer->isPlaying(stopped)) << "asked for, it counts as playing";
  mixer->stopAll();
  EXPECT_FALSE(mixer->isPlaying(stopped));
  const SoundHandle one = mixer->play("tone", 1, true);
  mixer->stop(one);
  const SoundHandle shot = mixer->play("tone", 1, false);
  EXPECT_GE(mixer->mixerVolumeOf(shot), 0) << "a one-shot is on its channel at once";
  const SoundHandle later = mixer->play("tone", 0.2, true);
  mixer->setVolume(later, 0.5);
  EXPECT_EQ(Mix_Playing(-1), 1) << "only the one-shot";
  mixer->update();
  EXPECT_EQ(Mix_Playing(-1), 2) << "the one-shot and the loop left standing";
  EXPECT_FALSE(mixer->isPlaying(stopped));
  EXPECT_FALSE(mixer->isPlaying(one));
  EXPECT_EQ(mixer->mixerVolumeOf(later), 64) << "with the volume set while it waited";
}

TEST_F(SdlMixerAudioTest, OnlyOneMixerOpensAtATime) {
  std::string err;
  EXPECT_EQ(SdlMixerAudio::open(err), nullptr);
  EXPECT_FALSE(err.empty());
  mixer.reset();
  EXPECT_NE(SdlMixerAudio::open(err), nullptr) << err;
}

TEST_F(SdlMixerAudioTest, SoundManagerDrivesTheMixerVolumes) {
  mixer.reset();  // the manager gets its own
  auto& sm = platform::SoundManager::instance();
  sm.reset();
  sm.setBackend(SdlMixerAudio::openOrSilent());
  auto* m = dynamic_cast<SdlMixerAudio*>(&sm.backend());
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(sm.registerSound("music-game", longWav));
  sm.setMasterVolume(0.5);
  sm.play("music-game", 1, true);
  sm.update();
  SoundHandle h = NO_SOUND;
  for (SoundHandle c = 1; c < 100 && h == NO_SOUND; ++c)
    if (m->isPlaying(c)) h = c;
  ASSERT_NE(h, NO_SOUND);
  EXPECT_EQ(m->mixerVolumeOf(h), 64);
  sm.setMuted(true);
  EXPECT_EQ(m->mixerVolumeOf(h), 0);
  sm.setMuted(false);
  EXPECT_EQ(m->mixerVolumeOf(h), 64);
  sm.stopAll();
  EXPECT_FALSE(m->isPlaying(h));
  sm.reset();
  sm.setBackend(nullptr);
}

TEST(SdlMixerAudioNoDevice, OpenReportsTheFailureAndOpenOrSilentFallsBack) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string err;
  EXPECT_EQ(SdlMixerAudio::open(err), nullptr);
  EXPECT_FALSE(err.empty());
  testing::internal::CaptureStderr();
  auto backend = SdlMixerAudio::openOrSilent();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(dynamic_cast<platform::NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_NE(said.find("silently"), std::string::npos) << said;
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
