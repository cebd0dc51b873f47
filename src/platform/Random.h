#pragma once
// The one source of uniform random numbers in [0, 1) through which everything random goes.
// Replace it (or seed it) to make runs repeatable.
#include <cstdint>
#include <memory>

namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double next() = 0;  // uniform in [0, 1)
};

// A seeded 64-bit generator (splitmix64), the default source.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed = 0x5eed) : _state(seed) {}
  double next() override;

 private:
  uint64_t _state;
};

// The next number from the installed source.
double random();
void setRandomSource(std::shared_ptr<RandomSource> source);  // null: a fresh default source
void seedRandom(uint64_t seed);                             // installs SeededRandom(seed)

}  // namespace platform
