#include "platform/Random.h"

#include <cmath>

namespace platform {

namespace {

std::shared_ptr<RandomSource>& installed() {
  static std::shared_ptr<RandomSource> source = std::make_shared<SeededRandom>();
  return source;
}

}  // namespace

double SeededRandom::next() {
  uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // the top 53 bits: exact, below 1
}

double random() {
  double v = installed()->next();
  // An injected source that strays outside [0, 1) must not push callers' indices out of range.
  if (!(v >= 0)) return 0;
  if (v >= 1) return std::nextafter(1.0, 0.0);
  return v;
}

void setRandomSource(std::shared_ptr<RandomSource> source) {
  installed() = source ? std::move(source) : std::make_shared<SeededRandom>();
}

void seedRandom(uint64_t seed) { installed() = std::make_shared<SeededRandom>(seed); }

}  // namespace platform
