#pragma once
// The animation state of one armature: which animation plays, where its playhead is, the
// fade-in from the previous pose, and the pose that results.
#include "platform/skeleton/SkeletonData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Armature;

struct SlotPose {
  double alpha = 1;
  bool visible = true;

  bool operator==(const SlotPose&) const = default;
};

class Animation {
 public:
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Starts the named animation from its beginning (also when it is the one playing) and poses
  // the armature at once. A negative (or NaN) `fadeInTime` or `duration`, and a missing or
  // negative `playTimes`, keep the animation's own setting:
  //  - fadeInTime: seconds over which the pose moves from the pose shown now to the new
  //    animation's; 0 cuts.
  //  - duration: seconds one play lasts (the animation is stretched to fit); 0 shows its
  //    last pose at once.
  //  - playTimes: 0 plays for ever; n plays n times, then the animation is complete and stays
  //    on its last pose.
  // Returns false, changing nothing, for an unknown name or a disposed armature.
  bool gotoAndPlay(std::string_view name, double fadeInTime = -1, double duration = -1,
                   std::optional<int> playTimes = std::nullopt);

  // Empty until an animation has been started.
  const std::string& currentAnimationName() const { return _currentName; }
  // Whether the current animation has played its last time (never for one that loops for
  // ever, nor before any animation started).
  bool isComplete() const { return _complete; }
  bool isFading() const { return _fading; }
  // Seconds of the current animation played, after time scales, in 0..duration × playTimes;
  // within 0..duration for an animation that plays for ever.
  double currentTime() const { return _time; }

  // Multiplies the time this armature's animations advance by (1: as authored; 0 freezes).
  // Negative values count as 0.
  double timeScale() const { return _timeScale; }
  void setTimeScale(double s) { _timeScale = s > 0 ? s : 0; }

  bool hasAnimation(std::string_view name) const { return _data->animation(name) != nullptr; }
  std::vector<std::string> animationNames() const;

  // The pose last shown, indexed like the armature data's bones and slots.
  const std::vector<BoneTransform>& bonePose() const { return _pose; }
  const std::vector<SlotPose>& slotPose() const { return _slotPose; }

 private:
  friend class Armature;
  Animation(Armature& owner, const ArmatureData& data);

  // Moves the playhead and the fade on by `seconds` (before this animation's time scale) and
  // recomputes the pose; false when nothing moved.
  bool advance(double seconds);
  // The same without the pose, for a figure off screen: the pose is recomputed by refresh()
  // when it is needed. False when nothing moved.
  bool advanceClock(double seconds);
  // Recomputes a pose left out by advanceClock; false when it was up to date.
  bool refresh();
  void evaluate();
  double sampleTime() const;  // position in the animation's own timeline, seconds

  Armature& _owner;
  const ArmatureData* _data;
  const AnimationData* _current = nullptr;
  std::string _currentName;
  double _time = 0;
  double _cycle = 0;  // seconds one play lasts
  int _playTimes = 0;
  bool _complete = false;
  bool _fading = false;
  double _fadeIn = 0;
  double _fadeTime = 0;
  double _timeScale = 1;
  bool _stale = false;  // the clock moved since the pose was computed
  std::vector<BoneTransform> _pose, _from;
  std::vector<SlotPose> _slotPose, _slotFrom;
};

}  // namespace platform
