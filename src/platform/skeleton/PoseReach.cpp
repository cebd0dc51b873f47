#include "platform/skeleton/PoseReach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

struct Range {
  double lo, hi;
  void add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
};

// The ranges of one bone's channels over the set-up pose and every animation's keys.
struct BoneReach {
  Range x, y, rotation, scaleX, scaleY;
};

BoneReach reachOf(const ArmatureData& data, int bone) {
  const BoneTransform& s = data.bones[bone].setup;
  BoneReach r{{s.x, s.x}, {s.y, s.y}, {s.rotation, s.rotation}, {s.scaleX, s.scaleX}, {s.scaleY, s.scaleY}};
  for (const AnimationData& anim : data.animations)
    for (const BoneTimeline& tl : anim.bones) {
      if (tl.bone != bone) continue;
      for (const FloatKey& k : tl.channels[CHANNEL_X]) r.x.add(s.x + k.value);
      for (const FloatKey& k : tl.channels[CHANNEL_Y]) r.y.add(s.y + k.value);
      for (const FloatKey& k : tl.channels[CHANNEL_ROTATION]) r.rotation.add(s.rotation + k.value);
      for (const FloatKey& k : tl.channels[CHANNEL_SCALE_X]) r.scaleX.add(s.scaleX * k.value);
      for (const FloatKey& k : tl.channels[CHANNEL_SCALE_Y]) r.scaleY.add(s.scaleY * k.value);
    }
  return r;
}

// Every product of a value of `s` and a value of [a, b].
Range scaled(const Range& s, double a, double b) {
  Range r{s.lo * a, s.lo * a};
  r.add(s.lo * b), r.add(s.hi * a), r.add(s.hi * b);
  return r;
}

// The box swept by `box` rotated through every angle of `degrees`.
Rect swept(const Rect& box, const Range& degrees) {
  const Point corners[4] = {{box.x, box.y}, {box.right(), box.y}, {box.right(), box.bottom()}, {box.x, box.bottom()}};
  Range x{1e300, -1e300}, y{1e300, -1e300};
  auto add = [&](Point p) { x.add(p.x), y.add(p.y); };
  for (const Point& c : corners) {
    add(Matrix::compose(0, 0, degrees.lo, 1, 1).apply(c));
    add(Matrix::compose(0, 0, degrees.hi, 1, 1).apply(c));
    // The arc's farthest points along the axes, where the arc passes them.
    const double radius = std::hypot(c.x, c.y);
    const double from = std::atan2(c.y, c.x) * 180 / std::numbers::pi + degrees.lo;
    const double to = from + (degrees.hi - degrees.lo);
    for (double axis = std::ceil(from / 90) * 90; axis <= to; axis += 90) {
      const int quarter = static_cast<int>(std::fmod(std::fmod(axis / 90, 4) + 4, 4) + 0.5) % 4;
      add({quarter == 0 ? radius : quarter == 2 ? -radius : 0, quarter == 1 ? radius : quarter == 3 ? -radius : 0});
      if (axis - from >= 360) break;
    }
  }
  return {x.lo, y.lo, x.hi - x.lo, y.hi - y.lo};
}

// `box` in the bone's space carried to its parent's space through the bone's ranges: scaled,
// rotated, moved, as a node's matrix applies them.
Rect carried(const Rect& box, const BoneReach& r) {
  const Range sx = scaled(r.scaleX, box.x, box.right()), sy = scaled(r.scaleY, box.y, box.bottom());
  const Rect turned = swept({sx.lo, sy.lo, sx.hi - sx.lo, sy.hi - sy.lo}, r.rotation);
  return {turned.x + r.x.lo, turned.y + r.y.lo, turned.width + (r.x.hi - r.x.lo), turned.height + (r.y.hi - r.y.lo)};
}

}  // namespace

Rect reachBounds(const ArmatureData& data, const std::vector<Rect>& slotBoxes) {
  std::vector<BoneReach> bones;
  bones.reserve(data.bones.size());
  for (size_t b = 0; b < data.bones.size(); ++b) bones.push_back(reachOf(data, static_cast<int>(b)));
  Rect all;
  for (size_t s = 0; s < data.slots.size() && s < slotBoxes.size(); ++s) {
    Rect box = slotBoxes[s];
    if (box.isEmpty()) continue;
    for (int b = data.slots[s].bone; b >= 0; b = data.bones[b].parent) box = carried(box, bones[b]);
    all = all.united(box);
  }
  return all;
}

}  // namespace platform
