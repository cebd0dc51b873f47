// The level parser on any text: it never throws; a level it accepts has every planet reference
// in range and every number finite, and parsing is repeatable (the same text, the same result).
#include "FuzzCheck.h"
#include "levels/LevelCheck.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LevelResult r = LevelParser::parse(text, "fuzz.json");
  FUZZ_CHECK(r.ok() == r.errors.empty());
  FUZZ_CHECK(r.errors.size() <= LevelParser::MAX_ERRORS + 1);
  if (!r.ok()) return 0;
  const LevelData& l = *r.level;
  FUZZ_CHECK(l.planets.size() >= LevelLimits::MIN_PLANETS);
  const auto planets = static_cast<int>(l.planets.size());
  for (const PlanetData& p : l.planets) {
    FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.rotateSpeed));
    FUZZ_CHECK(p.diameter > 0 && p.diameter <= LevelLimits::MAX_DIAMETER);
    FUZZ_CHECK(!p.isSpiked ||
               (p.spikesAmount >= LevelLimits::MIN_SPIKES && p.spikesAmount <= LevelLimits::MAX_SPIKES));
  }
  for (const WolfData& w : l.wolfs) FUZZ_CHECK(w.planet >= 0 && w.planet < planets);
  for (const CrowData& c : l.crows) FUZZ_CHECK(c.planet >= 0 && c.planet < planets && c.distance >= 0);
  for (const SpiderData& s : l.spiders) FUZZ_CHECK(s.duration > 0 && s.distance >= 0);
  // The same text gives the same level.
  const LevelResult again = LevelParser::parse(text, "fuzz.json");
  FUZZ_CHECK(again.ok() && *again.level == l);
  return 0;
}
