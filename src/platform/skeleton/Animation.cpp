/*
 * Turns elapsed time into a pose: gotoAndPlay picks an animation and rewinds it, advanceClock
 * moves playhead and fade and marks the pose stale, and evaluate rebuilds the pose from setup
 * values, sampled keys and the fade. The clock can run without the pose, so refresh must come
 * before the pose is read after advanceClock. The pose vectors get their sizes in the constructor
 * and are overwritten in place from then on.
 */
#include "platform/skeleton/Animation.h"

#include "platform/skeleton/Armature.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A channel's value at time t: the first key's before it, the last key's after it, eased
// between the two keys around t.
double sample(const std::vector<FloatKey>& keys, double t) {
  // Needs at least one key. Returning here also ensures that the search below never yields the
  // first key, so next - 1 exists.
  if (t <= keys.front().time) return keys.front().value;
  auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](double v, const FloatKey& k) { return v < k.time; });
  if (next == keys.end()) return keys.back().value;
  // a.time <= t < b.time, so the divisor is positive even when keys share a time. With values 10
  // at 0 s and 30 at 2 s, t = 0.5 gives 0.25, hence 15 if the ease leaves it unchanged.
  const FloatKey& a = *(next - 1);
  const FloatKey& b = *next;
  double p = applyKeyEase(a.ease, (t - a.time) / (b.time - a.time));
  return a.value + (b.value - a.value) * p;
}

bool sample(const std::vector<BoolKey>& keys, double t) {
  // Flags hold rather than blend: a key applies from its own time until the next.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](double v, const BoolKey& k) { return v < k.time; });
  return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

double mix(double from, double to, double k) { return from + (to - from) * k; }

}  // namespace

Animation::Animation(Armature& owner, const ArmatureData& data)
    : _owner(owner),
      _data(&data),
      _pose(data.bones.size()),
      _from(data.bones.size()),
      _slotPose(data.slots.size()),
      _slotFrom(data.slots.size()) {
  // No animation is current yet, so this yields the setup pose; the owner, still being
  // constructed, applies it later.
  evaluate();
}

std::vector<std::string> Animation::animationNames() const {
  std::vector<std::string> names;
  for (const auto& a : _data->animations) names.push_back(a.name);
  return names;
}

bool Animation::gotoAndPlay(std::string_view name, double fadeInTime, double duration,
                            std::optional<int> playTimes) {
  if (_owner.disposed()) return false;
  const AnimationData* anim = _data->animation(name);
  if (!anim) return false;
  refresh();      // the fade starts from the pose of now
  _from = _pose;  // equal sizes: copies without allocating
  _slotFrom = _slotPose;
  _current = anim;
  _currentName = anim->name;
  _time = 0;
  _cycle = duration >= 0 ? duration : anim->duration;
  _playTimes = playTimes && *playTimes >= 0 ? *playTimes : anim->playTimes;
  // A zero-length cycle with finite plays is over at once; advanceClock would never complete it.
  _complete = _playTimes > 0 && _cycle <= 0;
  _fadeIn = fadeInTime >= 0 ? fadeInTime : anim->fadeIn;
  _fadeTime = 0;
  _fading = _fadeIn > 0;
  evaluate();
  _owner.applyPose();
  return true;
}

// False when the clock stood still, even if an earlier advanceClock left the pose stale;
// Armature::advanceTime therefore tries refresh next.
bool Animation::advance(double seconds) {
  if (!advanceClock(seconds)) return false;
  refresh();
  return true;
}

bool Animation::refresh() {
  if (!_stale) return false;
  evaluate();
  return true;
}

bool Animation::advanceClock(double seconds) {
  if (!_current) return false;
  double dt = seconds * _timeScale;
  // Written as a negation so that NaN is refused too.
  if (!(dt > 0)) return false;
  bool moved = false;
  if (_fading) {
    _fadeTime += dt;
    if (_fadeTime >= _fadeIn) _fading = false;
    moved = true;
  }
  if (!_complete && _cycle > 0) {
    _time += dt;
    if (_playTimes == 0) {
      // Wrapping keeps the overshoot: with a 2 s cycle, 1.9 + 0.3 becomes 0.2.
      _time = std::fmod(_time, _cycle);
    } else if (_time >= _cycle * _playTimes) {
      _time = _cycle * _playTimes;
      _complete = true;
    }
    moved = true;
  }
  if (moved) _stale = true;
  return moved;
}

double Animation::sampleTime() const {
  const double d = _current->duration;
  // A completed animation sits on a whole number of cycles, where fmod would give 0 and show the
  // first pose instead of the last.
  if (_cycle <= 0 || _complete) return d;
  double local = std::fmod(_time, _cycle);
  return local * (d / _cycle);
}

void Animation::evaluate() {
  _stale = false;
  const auto& bones = _data->bones;
  const auto& slots = _data->slots;
  // Restarting from the setup pose keeps the offsets below from piling up between calls.
  for (size_t i = 0; i < bones.size(); ++i) _pose[i] = bones[i].setup;
  for (size_t i = 0; i < slots.size(); ++i) _slotPose[i] = {slots[i].alpha, slots[i].visible};

  if (_current) {
    const double t = sampleTime();
    for (const BoneTimeline& tl : _current->bones) {
      BoneTransform& p = _pose[tl.bone];
      const auto& ch = tl.channels;
      // Bone keys are relative to the setup pose, offsets added and scales multiplied; slot keys
      // replace the setup value.
      if (!ch[CHANNEL_X].empty()) p.x += sample(ch[CHANNEL_X], t);
      if (!ch[CHANNEL_Y].empty()) p.y += sample(ch[CHANNEL_Y], t);
      if (!ch[CHANNEL_ROTATION].empty()) p.rotation += sample(ch[CHANNEL_ROTATION], t);
      if (!ch[CHANNEL_SCALE_X].empty()) p.scaleX *= sample(ch[CHANNEL_SCALE_X], t);
      if (!ch[CHANNEL_SCALE_Y].empty()) p.scaleY *= sample(ch[CHANNEL_SCALE_Y], t);
    }
    for (const SlotTimeline& tl : _current->slots) {
      SlotPose& s = _slotPose[tl.slot];
      if (!tl.alpha.empty()) s.alpha = sample(tl.alpha, t);
      if (!tl.visible.empty()) s.visible = sample(tl.visible, t);
    }
  }

  if (_fading) {
    // Below 1, since advanceClock ends the fade once _fadeTime reaches _fadeIn, which is positive
    // while fading.
    const double k = _fadeTime / _fadeIn;
    for (size_t i = 0; i < _pose.size(); ++i) {
      BoneTransform& p = _pose[i];
      const BoneTransform& f = _from[i];
      p = {mix(f.x, p.x, k), mix(f.y, p.y, k), mix(f.rotation, p.rotation, k), mix(f.scaleX, p.scaleX, k),
           mix(f.scaleY, p.scaleY, k)};
    }
    // A slot that appears or disappears fades through its alpha; it stays shown meanwhile.
    for (size_t i = 0; i < _slotPose.size(); ++i) {
      SlotPose& s = _slotPose[i];
      const SlotPose& f = _slotFrom[i];
      // Hidden counts as alpha 0: from hidden to 0.8, a quarter through, gives 0.2.
      double a = mix(f.visible ? f.alpha : 0, s.visible ? s.alpha : 0, k);
      s = {a, f.visible || s.visible};
    }
  }
}

}  // namespace platform
