#pragma once
// A timeline: tweens and callbacks placed at absolute times on one time axis, with named
// labels, played on the tween clock and able to jump.
//
//   auto tl = Timeline::create({.owner = weak_from_this()});
//   tl->add(Tween::to(cover, 2, {{Prop::Alpha, 0}}), 0);
//   tl->addCallback([this] { hideSprite(layer1); }, 8);
//   tl->addLabel("scene2", 7.9);
//   ...
//   tl->seek("scene2");
//
// Play: the timeline's time grows with the clock from 0 (it starts at the next
// Tweens::advance). Everything that falls due in one frame happens in time order (at equal
// times: tween ends, then callbacks, then tween starts), each tween's values are written as
// of that time, so take-over between overlapping tweens of one node is exact.
//
// Seek (to a time or a label) sets every tween to its state at that time and fires no
// callback on the way: tweens that end before it are left finished at their end values,
// tweens that begin after it are left unstarted (a backward seek puts back the values they
// started from), tweens that span it show their values of that time. Callbacks, tween starts
// and tween ends at the landing time itself, and later ones, fire as play goes on. A seek
// keeps the timeline playing or paused as it was.
//
// Lifetime: the clock keeps a playing timeline alive until it passes its end (a finished
// timeline leaves the clock; seek or play puts it back). With an owner, the timeline drops out
// quietly once the owner is gone. killing it kills its tweens.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/TweenItem.h"
#include "platform/tween/Tween.h"

namespace platform {

struct TimelineOptions {
  std::weak_ptr<void> owner{};  // what its callbacks call into
  bool paused = false;
};

class Timeline final : public TweenItem {
 public:
  using Ptr = std::shared_ptr<Timeline>;

  static Ptr create(TimelineOptions options = {});
  ~Timeline() override;

  // Places a tween that has not started and belongs to no timeline (made just before with
  // Tween::to/from/fromTo/toValue...); it leaves the clock and starts at `at` + its delay.
  // Throws std::logic_error for a tween that has started, ended or is placed already.
  Tween::Ptr add(Tween::Ptr tween, double at);
  // Calls `fn` when play reaches `at` (seconds).
  void addCallback(std::function<void()> fn, double at);
  // Names a time; a second label of the same name moves it.
  void addLabel(std::string name, double time);
  std::optional<double> labelTime(std::string_view name) const;

  void play();
  void pause();
  bool isPaused() const { return _paused; }
  // Times below 0 are 0.
  void seek(double time);
  // Throws std::logic_error for an unknown label.
  void seek(std::string_view label);

  void kill() override;

  // Current time in seconds.
  double time() const { return _time; }
  // Time of the last end or callback; infinite with a tween that repeats for ever.
  double duration() const;
  // On the clock and not past its end.
  bool isActive() const { return _state == State::Running; }

 private:
  Timeline() = default;
  void tick(double dt) override;
  void release() override;

  struct Entry {
    Tween::Ptr tween;
    double start = 0;  // when it begins on this timeline
  };
  struct Cue {
    std::function<void()> fn;
    double time = 0;
    bool fired = false;
  };

  bool ownerAlive() const;
  void putOnClock();
  // Plays or seeks forward to `to`. Returns false when a callback killed or moved the
  // timeline.
  bool moveForward(double to, bool fire);
  void moveBackward(double to);
  void renderRunning(double at, bool fire);
  void checkDone();

  std::vector<Entry> _entries;
  std::vector<Cue> _cues;
  std::vector<std::pair<std::string, double>> _labels;
  double _time = 0;
  bool _paused = false;
  unsigned _moves = 0;  // counts seeks and kills, so a play interrupted by one stops
  std::weak_ptr<void> _owner;
  bool _hasOwner = false;
  std::weak_ptr<Timeline> _self;

  friend class Tween;
  friend class Tweens;
};

}  // namespace platform
