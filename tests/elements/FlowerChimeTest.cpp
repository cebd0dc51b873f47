// The chime of the flowers of one flight: each the next step of the scale, at most two ringing,
// back to the first step on landing.
#include "elements/FlowerChime.h"

#include "app/Defines.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"

#include "support/TempDir.h"
#include "support/Wav.h"

#include <gtest/gtest.h>

namespace {

using platform::NullAudioBackend;
using platform::SoundManager;

class FlowerChimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>();
    // The manager takes ownership below; this plain pointer stays usable until TearDown replaces
    // the backend.
    null = backend.get();
    sm.reset();
    sm.setBackend(std::move(backend));
    const std::string wav = testsupport::writeSineWav(dir.file("chime.wav"), 20);
    ASSERT_TRUE(sm.registerSound("flower", wav));
    // The base name is registered above, so it is skipped here and the other steps become
    // arrangements of it.
    for (const std::string& step : Defines::FLOWER_CHIMES)
      if (step != "flower") ASSERT_TRUE(sm.registerArrangement("flower", step, wav));
  }
  void TearDown() override {
    sm.reset();
    sm.setBackend(nullptr);
  }
  // Names in the order they were played, including chimes that have since stopped.
  std::vector<std::string> played() const {
    std::vector<std::string> names;
    for (const auto& p : null->plays()) names.push_back(p.name);
    return names;
  }

  SoundManager& sm = SoundManager::instance();
  NullAudioBackend* null = nullptr;
  testsupport::TempDir dir;
};

TEST_F(FlowerChimeTest, TheFlowersOfOneFlightClimbTheScaleAndALandingStartsItAgain) {
  FlowerChime chime;
  for (int k = 0; k < 10; ++k) chime.picked();
  const std::vector<std::string> climbed = played();
  ASSERT_EQ(climbed.size(), 10u);
  // The index stops at 7, so the eighth, ninth and tenth flowers all expect the same last step.
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(climbed[static_cast<size_t>(k)], Defines::FLOWER_CHIMES[static_cast<size_t>(std::min(k, 7))])
        << "flower " << k + 1 << " (past the top the chime stays there)";
  chime.landed();
  chime.picked();
  EXPECT_EQ(played().back(), "flower") << "a new flight starts at the bottom";
}

TEST_F(FlowerChimeTest, AtMostTwoChimesRingAtOnceTheOldestStopping) {
  FlowerChime chime;
  for (int k = 0; k < 5; ++k) {
    chime.picked();
    // Expected counts over the five picks are 1, 2, 2, 2, 2.
    EXPECT_EQ(null->playing().size(), static_cast<size_t>(std::min(k + 1, FlowerChime::RINGING)));
  }
  // The two newest ring on.
  ASSERT_EQ(null->playing().size(), 2u);
  // Five picks played steps one to five, and each pick from the third on stopped the oldest,
  // leaving the fourth and fifth.
  EXPECT_EQ(null->playing()[0].name, "flower-4");
  EXPECT_EQ(null->playing()[1].name, "flower-5");
  // A chime that has rung out is not stopped again.
  null->finish(null->playing()[0].handle);
  // Counts events of all kinds, taken after the finish so that only what the next pick logs is
  // measured. With one chime still ringing there is room for another, so the pick adds a single
  // play; a needless stop would add a second event.
  const size_t stops = null->events().size();
  chime.picked();
  EXPECT_EQ(null->events().size(), stops + 1) << "only the new play";
}

}  // namespace
