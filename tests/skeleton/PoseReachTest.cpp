// Where a figure's pictures can reach: for one bone the box is the exact sweep of its
// picture over every value its channels take (so it is neither too small nor loose), and for
// a chain of bones it holds every pose.
#include "platform/skeleton/PoseReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Channel {
  BoneChannel channel;
  double lo, hi;  // the keys' values
};

BoneData bone(const std::string& name, int parent, BoneTransform setup) { return {name, parent, setup}; }

// Keys the bone's channels, each from lo at the start of the armature's animation to hi at
// its end.
void keyed(ArmatureData& data, int b, const std::vector<Channel>& channels) {
  if (data.animations.empty()) data.animations.push_back({"move", 1, 0, 0, {}, {}});
  BoneTimeline tl;
  tl.bone = b;
  for (const Channel& c : channels) tl.channels[c.channel] = {{0, c.lo}, {1, c.hi}};
  data.animations.front().bones.push_back(tl);
}

// The picture's box moved by one pose of each bone of its chain (root-most first).
Rect posed(const Rect& box, const std::vector<BoneTransform>& chain) {
  Matrix m;
  for (const BoneTransform& t : chain) m = Matrix::multiply(m, Matrix::compose(t.x, t.y, t.rotation, t.scaleX, t.scaleY));
  return m.transformRect(box);
}

std::vector<double> steps(double lo, double hi, int n) {
  std::vector<double> v;
  for (int i = 0; i <= n; ++i) v.push_back(lo + (hi - lo) * i / n);
  return v;
}

TEST(PoseReach, OneBoneReachesExactlyWhereItsChannelsCarryItsPicture) {
  struct Case {
    const char* what;
    BoneTransform setup;
    std::vector<Channel> keys;
  };
  const std::vector<Case> cases = {
      {"still", {5, -3, 30, 1, 1}, {}},
      {"a quarter turn", {0, 0, 0, 1, 1}, {{CHANNEL_ROTATION, 0, 45}}},
      {"across two axes", {0, 0, 0, 1, 1}, {{CHANNEL_ROTATION, -30, 120}}},
      {"around the back", {0, 0, 90, 1, 1}, {{CHANNEL_ROTATION, 80, 100}}},
      {"turned twice round", {0, 0, 0, 1, 1}, {{CHANNEL_ROTATION, 0, 720}}},
      {"moved and stretched", {10, 5, 20, 1, 0.5}, {{CHANNEL_X, -20, 40}, {CHANNEL_SCALE_Y, 1, 3}}},
      {"flipped while turning", {0, 0, 0, 1, 1}, {{CHANNEL_SCALE_X, -1, 2}, {CHANNEL_ROTATION, 10, 80}}},
  };
  const Rect picture{12, -4, 10, 6};  // off the bone's origin, so a turn moves it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArmatureData data;
    data.bones = {bone("b", -1, c.setup)};
    data.slots = {{"s", 0, "r", 0, 0, 1, true}};
    keyed(data, 0, c.keys);
    const Rect reach = reachBounds(data, {picture});

    // Every combination of the channels' values, finely.
    std::vector<double> ranges[BONE_CHANNELS];
    const double setup[BONE_CHANNELS] = {c.setup.x, c.setup.y, c.setup.rotation, c.setup.scaleX, c.setup.scaleY};
    for (int ch = 0; ch < BONE_CHANNELS; ++ch) ranges[ch] = {setup[ch]};
    // The set-up pose is shown too (before an animation starts, and fades start from it).
    for (const Channel& k : c.keys) {
      const double s = setup[k.channel];
      const bool scale = k.channel == CHANNEL_SCALE_X || k.channel == CHANNEL_SCALE_Y;
      const double a = scale ? s * k.lo : s + k.lo, b = scale ? s * k.hi : s + k.hi;
      ranges[k.channel] = steps(std::min({s, a, b}), std::max({s, a, b}),
                                k.channel == CHANNEL_ROTATION ? 2880 : scale ? 24 : 8);
    }
    Rect sampled;
    for (double x : ranges[CHANNEL_X])
      for (double y : ranges[CHANNEL_Y])
        for (double r : ranges[CHANNEL_ROTATION])
          for (double sx : ranges[CHANNEL_SCALE_X])
            for (double sy : ranges[CHANNEL_SCALE_Y]) sampled = sampled.united(posed(picture, {{x, y, r, sx, sy}}));
    constexpr double EPS = 1e-9, LOOSE = 0.02;
    EXPECT_LE(reach.x, sampled.x + EPS);
    EXPECT_LE(reach.y, sampled.y + EPS);
    EXPECT_GE(reach.right(), sampled.right() - EPS);
    EXPECT_GE(reach.bottom(), sampled.bottom() - EPS);
    EXPECT_GE(reach.x, sampled.x - LOOSE);
    EXPECT_GE(reach.y, sampled.y - LOOSE);
    EXPECT_LE(reach.right(), sampled.right() + LOOSE);
    EXPECT_LE(reach.bottom(), sampled.bottom() + LOOSE);
  }
}

// An arm swinging on a body that turns and slides, its hand scaling: every pose of the
// three bones, each through its own range, lies inside the box.
TEST(PoseReach, AChainOfMovingBonesStaysInside) {
  ArmatureData data;
  data.bones = {bone("body", -1, {0, 0, 0, 1, 1}), bone("arm", 0, {20, -5, 10, 1, 1}), bone("hand", 1, {15, 0, 0, 1, 1})};
  data.slots = {{"torso", 0, "r", 0, 0, 1, true}, {"fist", 2, "r", 0, 0, 1, true}};
  keyed(data, 0, {{CHANNEL_ROTATION, -15, 15}, {CHANNEL_X, 0, 30}});
  keyed(data, 1, {{CHANNEL_ROTATION, -90, 60}});
  keyed(data, 2, {{CHANNEL_SCALE_X, 0.5, 1.5}, {CHANNEL_SCALE_Y, 0.5, 1.5}});
  const Rect torso{-10, -20, 20, 40}, fist{-3, -3, 6, 6};
  const Rect reach = reachBounds(data, {torso, fist});
  int outside = 0;
  for (double br : steps(-15, 15, 12))
    for (double bx : steps(0, 30, 6))
      for (double ar : steps(-80, 70, 60))
        for (double hs : steps(0.5, 1.5, 4)) {
          const BoneTransform body{bx, 0, br, 1, 1}, arm{20, -5, ar, 1, 1}, hand{15, 0, 0, hs, hs};
          for (const Rect& r : {posed(torso, {body}), posed(fist, {body, arm, hand})})
            outside += r.x < reach.x || r.y < reach.y || r.right() > reach.right() || r.bottom() > reach.bottom();
        }
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace platform
