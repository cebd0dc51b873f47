#pragma once
// Small levels and look-ups for the creature tests: levels written as JSON in the test, the
// members of a kind, and waiting for a landing.
#include "PlayTestSupport.h"

#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace creaturetest {

using nlohmann::json;

inline json planet(double x, double y, double diameter, double rotateSpeed, json extra = json::object()) {
  json p = {{"x", x}, {"y", y}, {"diameter", diameter}, {"rotateSpeed", rotateSpeed}};
  p.update(extra);
  return p;
}

// Every member of `group` that is a T, in slot order.
template <class T>
std::vector<std::shared_ptr<T>> all(const QBGroup& group) {
  std::vector<std::shared_ptr<T>> out;
  for (int i = 0; i < group.length; ++i)
    if (auto t = std::dynamic_pointer_cast<T>(group.members[static_cast<size_t>(i)])) out.push_back(t);
  return out;
}

inline bool inGroup(const QBGroup& group, const QBBasic* b) {
  for (int i = 0; i < group.length; ++i)
    if (group.members[static_cast<size_t>(i)].get() == b) return true;
  return false;
}

// Whether she stands (settled, not jumping) on planet `index`.
inline bool standsOn(const PlayState& s, size_t index) {
  return s.hero && s.hero->alive && !s.hero->jumping && s.hero->planet == s.planets.at(index);
}

// Two planets one above the other, about 160 apart: from the upper planet's bottom she drops
// onto the lower one, from the lower one's top she jumps up onto the upper one's bottom. The
// last planet lies far away.
class TwoStoreyTest : public playtest::PlayTest {
 protected:
  std::shared_ptr<PlayState> startTwoStorey(const json& lower, json extra = json::object(),
                                            const json& upper = planet(400, 100, 100, 10)) {
    json level = {{"planets", {upper, lower, planet(2400, 300, 100, 10)}}};
    level.update(extra);
    return startLevel(1, level.dump());
  }
  // From the upper planet's bottom down onto the lower one; the frame count when she settles.
  void dropDown(const PlayState& s) {
    if (!standsOn(s, 0) || !(s.hero->rotation() > 170 || s.hero->rotation() < -170)) {
      ASSERT_TRUE(waitForAngle(174, 180));
    }
    tap(400, 300);
    ASSERT_TRUE(runUntil([&] { return standsOn(s, 1); }, 120)) << "she did not reach the lower planet";
  }
  // From the lower planet's top up onto the upper one.
  void jumpUp(const PlayState& s) {
    ASSERT_TRUE(waitForAngle(-3.5, 0));
    tap(400, 300);
    ASSERT_TRUE(runUntil([&] { return standsOn(s, 0); }, 120)) << "she did not reach the upper planet";
  }
  // Frames until she is dead, or `max`.
  int framesUntilDeath(const PlayState& s, int max) {
    int n = 0;
    while (n < max && s.hero->alive) {
      frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace creaturetest
