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
#include <cstring>
#include <string>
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

// Pieces of music: files of LONG_SOUND_BYTES or more, decoded only when asked for.
class SdlMixerLongSoundTest : public SdlMixerAudioTest {
 protected:
  void SetUp() override {
    SdlMixerAudioTest::SetUp();
    // 44.1 kHz mono 16-bit: 88 200 bytes a second.
    const int ms = static_cast<int>(SdlMixerAudio::LONG_SOUND_BYTES / 88200 * 1000 + 1000);
    for (const char* name : {"meadow", "autumn"}) {
      std::string err;
      ASSERT_TRUE(mixer->load(name, testsupport::writeSineWav(dir.file(std::string(name) + ".wav"), ms, 44100), err))
          << err;
    }
    std::string err;
    ASSERT_TRUE(mixer->load("blip", shortWav, err)) << err;
  }

  // Runs frames (updates) until `done`, up to a generous bound so that a slow machine passes.
  template <class Done>
  bool updateUntil(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      mixer->update();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(SdlMixerLongSoundTest, OnlyThePieceAskedForIsHeldAndItPlaysOnceDecoded) {
  EXPECT_EQ(mixer->loadedSounds(), 1u) << "only the effect is decoded at load";
  EXPECT_FALSE(mixer->isLoaded("meadow"));
  const size_t effectBytes = mixer->loadedBytes();

  const SoundHandle meadow = mixer->play("meadow", 0.5, true);
  ASSERT_NE(meadow, NO_SOUND);
  EXPECT_TRUE(mixer->isPlaying(meadow)) << "it counts as playing while it is decoded";
  mixer->setVolume(meadow, 0.25);
  ASSERT_TRUE(updateUntil([&] { return mixer->mixerVolumeOf(meadow) >= 0; }));
  EXPECT_EQ(mixer->mixerVolumeOf(meadow), 32) << "at the volume set while it waited";
  EXPECT_EQ(mixer->loadedSounds(), 2u);
  EXPECT_FALSE(mixer->isLoaded("autumn"));
  const size_t pieceBytes = mixer->loadedBytes() - effectBytes;
  EXPECT_GE(pieceBytes, static_cast<size_t>(SdlMixerAudio::LONG_SOUND_BYTES));

  // The next chapter: the meadow fades out, then is let go; the autumn piece stays.
  mixer->stopAll();
  const SoundHandle autumn = mixer->play("autumn", 1, true);
  ASSERT_TRUE(updateUntil([&] { return mixer->mixerVolumeOf(autumn) >= 0 && !mixer->isLoaded("meadow"); }));
  EXPECT_TRUE(mixer->isLoaded("autumn"));
  EXPECT_EQ(mixer->loadedSounds(), 2u);
  EXPECT_EQ(mixer->loadedBytes(), effectBytes + pieceBytes);

  // Stopped, the piece last asked for is kept, so that a replay starts it at once.
  mixer->stopAll();
  for (int i = 0; i < 30; ++i) mixer->update();
  EXPECT_TRUE(mixer->isLoaded("autumn"));
  const SoundHandle again = mixer->play("autumn", 1, true);
  mixer->update();
  EXPECT_GE(mixer->mixerVolumeOf(again), 0) << "no decoding the second time";
}

TEST_F(SdlMixerLongSoundTest, APreparedPieceIsReadyWithoutPlayingAndAStopBeforeItsStartSilencesIt) {
  mixer->prepare("meadow");
  ASSERT_TRUE(updateUntil([&] { return mixer->isLoaded("meadow"); }));
  EXPECT_EQ(Mix_Playing(-1), 0) << "prepared, not played";
  const SoundHandle once = mixer->play("meadow", 1, false);
  EXPECT_GE(mixer->mixerVolumeOf(once), 0) << "a one-shot of a decoded piece starts at once";
  mixer->stopAll();

  // Asked for and stopped before its decoding ends, it never sounds.
  const SoundHandle shot = mixer->play("autumn", 1, false);
  EXPECT_TRUE(mixer->isPlaying(shot));
  mixer->stop(shot);
  EXPECT_FALSE(mixer->isPlaying(shot));
  ASSERT_TRUE(updateUntil([&] { return mixer->isLoaded("autumn"); }));
  for (int i = 0; i < 5; ++i) mixer->update();
  EXPECT_FALSE(mixer->isPlaying(shot));
  // Only the meadow's fade-out may still run (a tenth of a second); the autumn piece lasts 12 s.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (Mix_Playing(-1) > 0 && std::chrono::steady_clock::now() < bound) {
    mixer->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
  mixer->update();
  EXPECT_FALSE(mixer->isLoaded("meadow")) << "let go at the update after its fade-out";
}

TEST_F(SdlMixerLongSoundTest, APieceThatCannotBeDecodedSaysSoAndPlaysNothing) {
  // Begins like a WAV file, so it passes the check at load; its decoding fails.
  std::string bytes = "RIFF\xff\xff\xff\x7fWAVEjunk";
  bytes.resize(static_cast<size_t>(SdlMixerAudio::LONG_SOUND_BYTES) + 10, 'x');
  std::string err;
  ASSERT_TRUE(mixer->load("broken", testsupport::writeFile(dir.file("broken.wav"), bytes), err)) << err;
  testing::internal::CaptureStderr();
  const SoundHandle h = mixer->play("broken", 1, true);
  EXPECT_TRUE(updateUntil([&] { return !mixer->isPlaying(h); }));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("broken.wav"), std::string::npos) << said;
  EXPECT_EQ(mixer->play("broken", 1, true), NO_SOUND);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // A long file that is not audio at all fails at load, as a short one does.
  EXPECT_FALSE(mixer->load("x", testsupport::writeFile(dir.file("x.wav"), std::string(bytes.size(), 'x')), err));
  EXPECT_FALSE(err.empty());
}

// A stereo 16-bit WAV at 44.1 kHz (the device's format), its samples a counting pattern, with a
// chunk of its own before them as files written by other tools have; and where they start.
std::string deviceFormatWav(size_t sampleBytes, size_t& dataOffset) {
  auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string body = "WAVEfmt ";
  le(body, 16, 4);
  le(body, 1, 2);           // PCM
  le(body, 2, 2);           // stereo
  le(body, 44100, 4);       // frames a second
  le(body, 44100 * 4, 4);   // bytes a second
  le(body, 4, 2);           // bytes a frame
  le(body, 16, 2);          // bits a sample
  body += "LIST";
  le(body, 5, 4);
  body += "INFOx";
  body.push_back('\0');     // padded to an even size
  body += "data";
  le(body, static_cast<uint32_t>(sampleBytes), 4);
  dataOffset = 8 + body.size();
  for (size_t i = 0; i < sampleBytes; ++i) body.push_back(static_cast<char>((i * 7) & 0xff));
  std::string file = "RIFF";
  le(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

TEST_F(SdlMixerLongSoundTest, APieceInTheDevicesFormatPlaysTheSamplesOfItsFileAndOthersAreDecoded) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  if (rate != 44100 || channels != 2 || format != AUDIO_S16LSB) GTEST_SKIP() << "the device is not 44.1 kHz 16-bit stereo";
  size_t offset = 0;
  const size_t sampleBytes = static_cast<size_t>(SdlMixerAudio::LONG_SOUND_BYTES) * 2;
  const std::string bytes = deviceFormatWav(sampleBytes, offset);
  const std::string file = testsupport::writeFile(dir.file("stereo.wav"), bytes);
  std::string err;
  ASSERT_TRUE(mixer->load("stereo", file, err)) << err;

  const SoundHandle h = mixer->play("stereo", 1, true);
  ASSERT_TRUE(updateUntil([&] { return mixer->mixerVolumeOf(h) >= 0; }));
  EXPECT_TRUE(mixer->playsFromFile("stereo"));
  // The mixer is handed the file's samples, byte for byte what decoding the file gives.
  const Mix_Chunk* playing = nullptr;
  for (int c = 0; c < mixer->channelCount(); ++c)
    if (Mix_Playing(c)) playing = Mix_GetChunk(c);
  ASSERT_NE(playing, nullptr);
  ASSERT_EQ(playing->alen, sampleBytes);
  EXPECT_EQ(std::memcmp(playing->abuf, bytes.data() + offset, sampleBytes), 0);
  Mix_Chunk* decoded = Mix_LoadWAV(file.c_str());
  ASSERT_NE(decoded, nullptr) << Mix_GetError();
  ASSERT_EQ(decoded->alen, playing->alen);
  EXPECT_EQ(std::memcmp(decoded->abuf, playing->abuf, decoded->alen), 0);
  Mix_FreeChunk(decoded);
  // Played on past the moments its pages are let go of, it still plays the same samples.
  for (int i = 0; i < 130; ++i) mixer->update();
  EXPECT_GE(mixer->mixerVolumeOf(h), 0);
  EXPECT_EQ(std::memcmp(playing->abuf, bytes.data() + offset, sampleBytes), 0);

  // A mono piece is decoded to the device's format, as ever; the stereo one goes once it is
  // neither asked for nor sounding.
  mixer->stopAll();
  const SoundHandle meadow = mixer->play("meadow", 1, true);
  ASSERT_TRUE(updateUntil([&] { return mixer->mixerVolumeOf(meadow) >= 0 && !mixer->isLoaded("stereo"); }));
  EXPECT_FALSE(mixer->playsFromFile("meadow"));
  EXPECT_FALSE(mixer->playsFromFile("stereo"));
}

// The level music through the manager: the chapter's arrangement plays, the others stay on disk.
TEST_F(SdlMixerLongSoundTest, TheManagerPlaysTheChosenArrangementAndHoldsOnlyIt) {
  mixer.reset();
  auto& sm = platform::SoundManager::instance();
  sm.reset();
  sm.setBackend(SdlMixerAudio::openOrSilent());
  auto* m = dynamic_cast<SdlMixerAudio*>(&sm.backend());
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(sm.registerSound("music-game", dir.file("meadow.wav")));
  ASSERT_TRUE(sm.registerArrangement("music-game", "music-game-autumn", dir.file("autumn.wav")));
  std::string chapter = "music-game-autumn";
  sm.setArrangementChooser("music-game", [&chapter] { return chapter; });
  EXPECT_EQ(m->loadedSounds(), 0u);

  sm.prepare("music-game");
  const SoundHandle h = sm.play("music-game", 1, true);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m->mixerVolumeOf(h) < 0 && std::chrono::steady_clock::now() < until) {
    sm.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(m->mixerVolumeOf(h), 0);
  EXPECT_TRUE(m->isLoaded("music-game-autumn"));
  EXPECT_FALSE(m->isLoaded("music-game"));
  EXPECT_EQ(m->loadedSounds(), 1u);
  sm.reset();
  EXPECT_EQ(m->loadedSounds(), 0u);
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
