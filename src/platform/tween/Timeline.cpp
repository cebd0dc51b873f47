/*
 * Plays tweens and callbacks along one time axis by stepping from event to event. A clock tick or
 * a forward seek runs moveForward, which finds the earliest due start, end or callback, renders
 * the running tweens at that moment, handles the event and looks again. A backward seek instead
 * rebuilds the state of the landing time from start times and durations. The timeline drives its
 * tweens directly through begin, render and finish, not through their own tick. Callbacks may seek
 * or kill the timeline, so moveForward and renderRunning compare _moves before and after calling
 * out.
 */
#include "platform/tween/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/tween/TweenClock.h"

namespace platform {

using detail::kTimeEpsilon;
using detail::TweenClock;

namespace {

// Tells a weak_ptr that was never given an owner from one whose owner has died; expired() is true
// for both.
bool isEmpty(const std::weak_ptr<void>& w) {
  const std::weak_ptr<void> none;
  return !w.owner_before(none) && !none.owner_before(w);
}

struct Busy {
  Busy() { ++TweenClock::get().callbackDepth; }
  ~Busy() { --TweenClock::get().callbackDepth; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// What falls due at one time, in the order it happens.
enum EventKind { kEnd = 0, kCue = 1, kStart = 2, kNone = 3 };

}  // namespace

Timeline::Ptr Timeline::create(TimelineOptions options) {
  Ptr tl(new Timeline());
  tl->_paused = options.paused;
  // Must be read before the next line moves the owner out of the options.
  tl->_hasOwner = !isEmpty(options.owner);
  tl->_owner = std::move(options.owner);
  tl->_state = State::Running;
  tl->_self = tl;
  TweenClock::get().attach(tl);
  return tl;
}

Timeline::~Timeline() {
  for (Entry& e : _entries) {
    e.tween->kill();
    // Callers may still hold these tweens, so none may keep a raw pointer to a destroyed timeline.
    e.tween->_timeline = nullptr;
  }
}

Tween::Ptr Timeline::add(Tween::Ptr tween, double at) {
  if (!tween) throw std::logic_error("Timeline::add: no tween");
  // A killed tween passes this check (one made for a node already gone, say); it is placed, then
  // ignored by play and by duration().
  if (tween->_timeline || tween->_state == State::Running || tween->_state == State::Done) {
    throw std::logic_error("Timeline::add: the tween has started, ended or is on a timeline already");
  }
  if (_state == State::Killed) {
    tween->kill();
    return tween;
  }
  tween->_timeline = this;
  tween->_onClock = false;
  TweenClock::markForSweep();
  // The delay becomes part of the start: at 2 with a delay of 0.5 begins at 2.5, and at -1 with
  // that delay begins at 0.5.
  _entries.push_back({tween, std::max(0.0, at) + tween->_delay});
  if (_state == State::Done) putOnClock();
  return tween;
}

void Timeline::addCallback(std::function<void()> fn, double at) {
  if (_state == State::Killed || !fn) return;
  Cue cue;
  cue.fn = std::move(fn);
  cue.time = std::max(0.0, at);
  // With play at 5, a cue at 3 counts as fired until a seek to 3 or earlier re-arms it; a cue at
  // exactly 5 still fires.
  cue.fired = cue.time < _time - kTimeEpsilon;  // already passed
  _cues.push_back(std::move(cue));
  if (_state == State::Done && !_cues.back().fired) putOnClock();
}

void Timeline::addLabel(std::string name, double time) {
  for (auto& label : _labels) {
    if (label.first == name) {
      label.second = time;
      return;
    }
  }
  _labels.emplace_back(std::move(name), time);
}

std::optional<double> Timeline::labelTime(std::string_view name) const {
  for (const auto& label : _labels) {
    if (label.first == name) return label.second;
  }
  return std::nullopt;
}

void Timeline::play() {
  _paused = false;
  putOnClock();
}

void Timeline::pause() { _paused = true; }

void Timeline::seek(std::string_view label) {
  const auto t = labelTime(label);
  if (!t) throw std::logic_error("Timeline::seek: no label named \"" + std::string(label) + "\"");
  seek(*t);
}

void Timeline::seek(double time) {
  if (_state == State::Killed) return;
  if (!ownerAlive()) {
    kill();
    return;
  }
  // Tells a moveForward further up the stack, whose callback may have called this seek, to stop.
  ++_moves;
  // Has to come before the move: moveForward gives up after its first event unless the state is
  // Running.
  putOnClock();
  Busy busy;
  const double to = std::max(0.0, time);
  // A seek to the current time also goes this way, so that callbacks and tween starts at that very
  // time are armed again.
  if (to <= _time) {
    moveBackward(to);
  } else {
    moveForward(to, false);
  }
}

void Timeline::kill() {
  if (_state == State::Killed) return;
  _state = State::Killed;
  ++_moves;
  for (Entry& e : _entries) e.tween->kill();
  TweenClock::markForSweep();
}

double Timeline::duration() const {
  double end = 0;
  for (const Entry& e : _entries) {
    if (e.tween->_state == State::Killed) continue;
    end = std::max(end, e.start + e.tween->totalDuration());
  }
  for (const Cue& c : _cues) end = std::max(end, c.time);
  return end;
}

bool Timeline::ownerAlive() const { return !_hasOwner || !_owner.expired(); }

void Timeline::putOnClock() {
  if (_state == State::Killed) return;
  _state = State::Running;
  // A finished timeline may still be on the clock; setting its state back is then enough, and
  // attaching would add it twice.
  if (_onClock) return;
  if (auto self = _self.lock()) TweenClock::get().attach(std::move(self));
}

void Timeline::tick(double dt) {
  if (_state != State::Running) return;
  std::shared_ptr<void> keep;
  if (_hasOwner) {
    // Holds the owner for the whole tick, since a callback may drop the last other reference. This
    // comes before the pause test, so a paused timeline also ends with its owner.
    keep = _owner.lock();
    if (!keep) {
      kill();
      return;
    }
  }
  if (_paused) return;
  if (moveForward(_time + dt, true)) checkDone();
}

void Timeline::checkDone() {
  if (_state == State::Running && _time >= duration() - kTimeEpsilon) {
    _state = State::Done;
    TweenClock::markForSweep();
  }
}

void Timeline::release() {
  for (Entry& e : _entries) e.tween->_timeline = nullptr;
  _entries.clear();
  _cues.clear();
  _owner.reset();
}

void Timeline::renderRunning(double at, bool fire) {
  const unsigned moves = _moves;
  // Walks by index and reads the size anew each time, because a callback may add entries and
  // reallocate the vector.
  for (size_t i = 0; i < _entries.size(); ++i) {
    Tween* tw = _entries[i].tween.get();
    if (tw->_state != State::Running) continue;
    tw->render(at - _entries[i].start, fire);
    if (_moves != moves) return;
  }
}

bool Timeline::moveForward(double to, bool fire) {
  const unsigned moves = _moves;
  // Play includes what falls due at `to`; a seek leaves it for play to fire.
  auto due = [&](double t) { return fire ? t <= to + kTimeEpsilon : t < to - kTimeEpsilon; };
  // Handles one event per pass and then searches afresh, since a callback may have added, killed
  // or overwritten tweens.
  for (;;) {
    int kind = kNone;
    size_t index = 0;
    double when = std::numeric_limits<double>::infinity();
    auto consider = [&](double t, int k, size_t i) {
      // An entry placed in the past falls due now, so that time does not run backwards.
      t = std::max(t, _time);
      if (!due(t)) return;
      // Times within kTimeEpsilon count as equal and the lower kind wins: an end, a cue and a
      // start all at 2 happen in that order. Equal kinds keep the order of adding.
      if (t < when - kTimeEpsilon || (t <= when + kTimeEpsilon && k < kind)) {
        when = t;
        kind = k;
        index = i;
      }
    };
    for (size_t i = 0; i < _entries.size(); ++i) {
      const Tween& tw = *_entries[i].tween;
      if (tw._state == State::Idle) {
        consider(_entries[i].start, kStart, i);
      } else if (tw._state == State::Running) {
        const double total = tw.totalDuration();
        if (std::isfinite(total)) consider(_entries[i].start + total, kEnd, i);
      }
    }
    for (size_t i = 0; i < _cues.size(); ++i) {
      if (!_cues[i].fired) consider(_cues[i].time, kCue, i);
    }
    if (kind == kNone) break;

    // Everything running shows its values of that moment before anything happens there.
    renderRunning(when, false);
    if (_moves != moves || _state != State::Running) return false;
    _time = when;
    if (kind == kEnd) {
      // The end values are already written by renderRunning above.
      _entries[index].tween->finish(fire);
    } else if (kind == kCue) {
      Cue& cue = _cues[index];
      // Set before the call: a callback that seeks back re-arms its own cue, and marking it
      // afterwards would undo that.
      cue.fired = true;
      if (fire) TweenClock::call(cue.fn);
    } else {
      Tween* tw = _entries[index].tween.get();
      const double start = _entries[index].start;
      // Usually 0 seconds in, but a tween added at 3 while play is at 5 shows its values of 2
      // seconds in at once.
      if (tw->begin(fire)) tw->render(when - start, false);
    }
    if (_moves != moves || _state != State::Running) return false;
  }
  // An event may lie up to kTimeEpsilon past `to`, in which case the time stays there.
  _time = std::max(_time, to);
  renderRunning(_time, fire);
  return _moves == moves && _state == State::Running;
}

void Timeline::moveBackward(double to) {
  std::vector<size_t> order(_entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return _entries[a].start < _entries[b].start; });

  // Tweens that begin at or after the landing time put back the values they started from,
  // latest first, and wait again.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Tween& tw = *_entries[*it].tween;
    if (_entries[*it].start < to - kTimeEpsilon) continue;
    if (tw._state != State::Running && tw._state != State::Done) continue;
    // Lost channels come back first, or render would skip them. With alpha going 1 to 0.5 in one
    // tween and 0.5 to 0 in a later one, the later writes 0.5 and then the earlier writes 1, which
    // stands.
    tw.restoreChannels();
    tw.render(0, false);
    if (tw._state == State::Killed) continue;
    tw.unlink();
    tw._state = State::Idle;
  }
  // Tweens that span the landing time run again, their take-over among one another redone in
  // the order they began. One ending exactly there waits to complete as play goes on.
  std::vector<Tween*> running;
  for (size_t i : order) {
    Tween& tw = *_entries[i].tween;
    const double start = _entries[i].start;
    if (start >= to - kTimeEpsilon) continue;
    // Includes tweens ended by take-over, whose channels are restored below before the take-over
    // is replayed.
    if (tw._state == State::Done && start + tw.totalDuration() >= to - kTimeEpsilon) {
      tw._state = State::Running;
      tw.link();
    }
    if (tw._state != State::Running) continue;
    tw.restoreChannels();
    for (Tween* earlier : running) {
      if (earlier->_state == State::Running && earlier->_key == tw._key && earlier->_key &&
          earlier->loseChannels(tw._mask)) {
        earlier->unlink();
        earlier->_state = State::Done;
        earlier->_overwritten = true;
      }
    }
    running.push_back(&tw);
  }
  for (Cue& c : _cues) {
    if (c.time >= to - kTimeEpsilon) c.fired = false;
  }
  _time = to;
  renderRunning(to, false);
}

}  // namespace platform
