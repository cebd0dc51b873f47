// The one random source: seeded sequences, the unit interval, and injection.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> draw(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(platform::random());
  return v;
}

// Hands out the given values in turn and starts again after the last. The list must not be empty,
// as the index is taken modulo its size.
class FixedSource : public platform::RandomSource {
 public:
  explicit FixedSource(std::vector<double> values) : _values(std::move(values)) {}
  double next() override { return _values[_i++ % _values.size()]; }

 private:
  std::vector<double> _values;
  size_t _i = 0;
};

class RandomTest : public ::testing::Test {
 protected:
  // The source is shared by the process, so one left in place would feed the tests that follow.
  void TearDown() override { platform::setRandomSource(nullptr); }
};

TEST_F(RandomTest, SeededSequencesRepeatAndStayInTheUnitInterval) {
  platform::seedRandom(42);
  auto a = draw(10000);
  platform::seedRandom(42);
  EXPECT_EQ(draw(10000), a);
  platform::seedRandom(43);
  EXPECT_NE(draw(10000), a);

  double sum = 0;
  for (double v : a) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 1);
    sum += v;
  }
  // The mean of 10000 uniform draws strays by about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / a.size(), 0.5, 0.02) << "roughly uniform";
}

TEST_F(RandomTest, SplitMix64GivesItsKnownFirstOutput) {
  // splitmix64 from state 0 first yields 0xe220a8397b1dcdaf; its top 53 bits make the double.
  platform::SeededRandom r(0);
  // Shifting by 11 leaves 53 bits, which a double holds exactly; scaling by 2^-53 then puts them
  // in [0, 1).
  EXPECT_EQ(r.next(), static_cast<double>(0xe220a8397b1dcdafULL >> 11) * 0x1.0p-53);
}

TEST_F(RandomTest, AnInjectedSourceIsUsedAndNullRestoresTheDefault) {
  platform::setRandomSource(std::make_shared<FixedSource>(std::vector<double>{0.25, 0.75}));
  // The third draw wraps round to the first value.
  EXPECT_EQ(draw(3), (std::vector<double>{0.25, 0.75, 0.25}));

  platform::setRandomSource(nullptr);
  // Restoring the default also restarts its sequence, or these draws would not match a fresh
  // seeding.
  auto fresh = draw(5);
  platform::seedRandom(0x5eed);
  EXPECT_EQ(draw(5), fresh) << "the default source is SeededRandom with its default seed";
}

TEST_F(RandomTest, AStrayInjectedValueIsKeptInsideTheUnitInterval) {
  // One value on the open upper end, one below the interval and one above it.
  platform::setRandomSource(std::make_shared<FixedSource>(std::vector<double>{1.0, -0.5, 2.0}));
  for (double v : draw(3)) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
  }
}

}  // namespace
