/*
 * Moves numeric tracks from a start to an end value by eased progress, on a display node or
 * through a getter and setter. The factories build the tracks and put the tween on the clock; tick
 * then waits out the delay and calls begin, render and finish, the same steps a Timeline calls
 * itself. The state goes from Idle to Running to Done, or to Killed, and is checked again after
 * calls that may run user code. Running tweens with the same key are chained through the clock's
 * runningByKey, where begin finds those it takes channels from. A second chain, byNode, holds a
 * node's tweens until they are destroyed.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/TweenClock.h"

namespace platform {

using detail::kTimeEpsilon;
using detail::TweenClock;

namespace {

// One bit per thing written, so that take-over is a mask test. Width shares the bit of ScaleX and
// Height that of ScaleY, so a Width tween takes over from a ScaleX tween of the same node.
enum Channel : uint32_t {
  kX = 1u << 0,
  kY = 1u << 1,
  kScaleX = 1u << 2,
  kScaleY = 1u << 3,
  kRotation = 1u << 4,
  kAlpha = 1u << 5,
  kTintColor = 1u << 6,
  kTintAmount = 1u << 7,
  kValue = 1u << 8,
};

uint32_t channelOf(Prop p) {
  switch (p) {
    case Prop::X:
      return kX;
    case Prop::Y:
      return kY;
    case Prop::ScaleX:
    case Prop::Width:
      return kScaleX;
    case Prop::ScaleY:
    case Prop::Height:
      return kScaleY;
    case Prop::Scale:
      return kScaleX | kScaleY;
    case Prop::Rotation:
      return kRotation;
    case Prop::Alpha:
      return kAlpha;
    case Prop::TintColor:
      return kTintColor;
    case Prop::TintAmount:
      return kTintAmount;
  }
  return 0;
}

// True for a weak_ptr that was never set. An owner that has already died is not empty, so the
// tween still counts as owned and drops out instead of running without one.
bool isEmpty(const std::weak_ptr<void>& w) {
  const std::weak_ptr<void> none;
  return !w.owner_before(none) && !none.owner_before(w);
}

// Blends each 8-bit channel by itself: 0xFF0000 to 0x0000FF at 0.5 gives 0x800080, as 127.5 rounds
// to 128.
double lerpColor(double from, double to, double e) {
  const auto a = static_cast<uint32_t>(from);
  const auto b = static_cast<uint32_t>(to);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = (a >> shift) & 0xFF;
    const double cb = (b >> shift) & 0xFF;
    // The back curves pass 0 and 1: from 0 to 255 at 1.1 is 280.5, which without the clamp would
    // spill into the next channel.
    const double c = std::clamp(std::round(ca + (cb - ca) * e), 0.0, 255.0);
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}

// Holds off the clock's clean-up while values are written outside an advance (a setter may
// be a game override that kills tweens).
struct Busy {
  Busy() { ++TweenClock::get().callbackDepth; }
  ~Busy() { --TweenClock::get().callbackDepth; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

}  // namespace

// ---- making ----

Tween::Ptr Tween::make(Kind kind, double duration, TweenOptions&& options) {
  Ptr t(new Tween());
  t->_kind = kind;
  t->_duration = std::max(0.0, duration);
  t->_delay = std::max(0.0, options.delay);
  t->_ease = options.ease;
  t->_repeat = options.repeat < 0 ? -1 : options.repeat;
  t->_yoyo = options.yoyo;
  // Tested before the endless case, so a tween of duration 0 ends at once even with a negative
  // repeat. Otherwise 0.5 seconds with repeat 2 makes a total of 1.5.
  if (t->_duration <= 0) {
    t->_total = 0;
  } else if (t->_repeat < 0) {
    t->_total = std::numeric_limits<double>::infinity();
  } else {
    t->_total = t->_duration * (t->_repeat + 1);
  }
  t->_aboutCentre = kind == Kind::Node && options.aboutCentre;
  t->_onStart = std::move(options.onStart);
  t->_onUpdate = std::move(options.onUpdate);
  t->_onComplete = std::move(options.onComplete);
  // Read before the owner is moved out on the next line.
  t->_hasOwner = !isEmpty(options.owner);
  t->_owner = std::move(options.owner);
  // Node tweens get their key from the factories, as the address of the node.
  if (kind == Kind::Value) t->_key = options.property;
  return t;
}

void Tween::addTracks(const std::vector<PropValue>* from, const std::vector<PropValue>* to) {
  // Gives one track per property, so fromTo merges both lists into it, and a property named twice
  // in one list keeps the last value.
  auto trackFor = [this](Prop p) -> Track& {
    for (Track& t : _tracks) {
      if (t.prop == p) return t;
    }
    _tracks.push_back(Track{p, channelOf(p)});
    return _tracks.back();
  };
  auto addList = [&](const std::vector<PropValue>& list, bool isFrom) {
    for (const PropValue& pv : list) {
      const bool relative = pv.value.relative && pv.prop != Prop::TintColor;
      auto put = [&](Prop p) {
        Track& t = trackFor(p);
        if (isFrom) {
          t.hasFrom = true;
          t.fromSpec = pv.value.v;
          t.fromRelative = relative;
        } else {
          t.hasTo = true;
          t.toSpec = pv.value.v;
          t.toRelative = relative;
        }
      };
      // Split so that each axis starts from its own scale and can be taken over alone.
      if (pv.prop == Prop::Scale) {
        put(Prop::ScaleX);
        put(Prop::ScaleY);
      } else {
        put(pv.prop);
      }
    }
  };
  if (from) addList(*from, true);
  if (to) addList(*to, false);
  _mask = 0;
  for (const Track& t : _tracks) _mask |= t.channel;
  // The position is rewritten to hold the centre still, so a tween of Rotation alone also owns X
  // and Y here.
  if (_aboutCentre) _mask |= kX | kY;
  _liveMask = _mask;
}

Tween::Ptr Tween::to(std::weak_ptr<DisplayObject> target, double duration, const std::vector<PropValue>& to,
                     TweenOptions options) {
  Ptr t = make(Kind::Node, duration, std::move(options));
  // The address serves as an identity and is not dereferenced, so it may outlive the node. It is
  // taken before the target is moved away, and linkNode needs it.
  t->_key = target.lock().get();
  t->_target = std::move(target);
  t->linkNode();
  t->addTracks(nullptr, &to);
  // A target already gone gives a killed tween, not a null pointer.
  if (!t->_key) t->_state = State::Killed;
  TweenClock::get().attach(t);
  return t;
}

Tween::Ptr Tween::from(std::weak_ptr<DisplayObject> target, double duration,
                       const std::vector<PropValue>& from, TweenOptions options) {
  Ptr t = make(Kind::Node, duration, std::move(options));
  t->_key = target.lock().get();
  t->_target = std::move(target);
  t->linkNode();
  t->addTracks(&from, nullptr);
  // Tells begin that the centre was measured in resolveEarly; by then the node already shows its
  // start values.
  t->_early = true;
  TweenClock::get().attach(t);
  // Also kills the tween when the target is already gone.
  t->resolveEarly();
  return t;
}

Tween::Ptr Tween::fromTo(std::weak_ptr<DisplayObject> target, double duration,
                         const std::vector<PropValue>& from, const std::vector<PropValue>& to,
                         TweenOptions options) {
  Ptr t = make(Kind::Node, duration, std::move(options));
  t->_key = target.lock().get();
  t->_target = std::move(target);
  t->linkNode();
  t->addTracks(&from, &to);
  t->_early = true;
  TweenClock::get().attach(t);
  // A property listed just in `to` stays unresolved here and is read in begin.
  t->resolveEarly();
  return t;
}

Tween::Ptr Tween::set(std::weak_ptr<DisplayObject> target, const std::vector<PropValue>& values,
                      TweenOptions options) {
  // Read before the options are moved into to().
  const bool now = options.delay <= 0;
  Ptr t = to(std::move(target), 0, values, std::move(options));
  if (now && t->_state == State::Idle) {
    Busy busy;
    // Runs the steps of a tick at once. With duration 0, render uses progress 1 and so writes the
    // target values; a callback that kills the tween stops the chain.
    if (t->begin(true) && t->render(0, true)) t->finish(true);
  }
  return t;
}

Tween::Ptr Tween::toValue(std::weak_ptr<void> owner, Getter get, Setter set, double duration, Value to,
                          TweenOptions options) {
  // Replaces any owner given in the options.
  options.owner = std::move(owner);
  Ptr t = make(Kind::Value, duration, std::move(options));
  t->_get = std::move(get);
  t->_set = std::move(set);
  // The property is a filler: for a value tween, read and render go through the getter and setter
  // and ignore it.
  Track track{Prop::X, kValue};
  track.hasTo = true;
  track.toSpec = to.v;
  track.toRelative = to.relative;
  t->_tracks.push_back(track);
  t->_mask = t->_liveMask = kValue;
  // Without an owner, a getter or a setter the tween is made killed and calls none of them.
  if (!t->_hasOwner || !t->_get || !t->_set) t->_state = State::Killed;
  TweenClock::get().attach(t);
  return t;
}

Tween::Ptr Tween::fromToValue(std::weak_ptr<void> owner, Getter get, Setter set, double duration, double from,
                              Value to, TweenOptions options) {
  Ptr t = toValue(std::move(owner), std::move(get), std::move(set), duration, to, std::move(options));
  Track& track = t->_tracks.front();
  track.hasFrom = true;
  track.fromSpec = from;
  t->_early = true;
  // Writes `from` through the setter at once, after one call of the getter.
  t->resolveEarly();
  return t;
}

// Both chains hold raw pointers to this tween, so it has to leave them before its memory goes.
Tween::~Tween() {
  unlink();
  unlinkNode();
}

// ---- running ----

bool Tween::alive() const {
  if (_hasOwner && _owner.expired()) return false;
  if (_kind == Kind::Node) return !_target.expired();
  return true;
}

void Tween::invoke(const std::function<void()>& fn) {
  if (!fn) return;
  if (_hasOwner) {
    // Keeps the owner alive through the call, as the callback may drop the last other reference to
    // it.
    auto keep = _owner.lock();
    if (!keep) {
      kill();
      return;
    }
    TweenClock::call(fn);
  } else {
    TweenClock::call(fn);
  }
}

double Tween::read(const DisplayObject* node, Prop prop) const {
  if (_kind == Kind::Value) {
    double v = 0;
    TweenClock::call([&] { v = _get(); });
    return v;
  }
  switch (prop) {
    case Prop::X:
      return node->x();
    case Prop::Y:
      return node->y();
    case Prop::ScaleX:
      return node->scaleX();
    case Prop::ScaleY:
      return node->scaleY();
    case Prop::Scale:
      return node->scaleX();
    case Prop::Rotation:
      return node->rotation();
    case Prop::Alpha:
      return node->alpha();
    case Prop::TintColor:
      return node->tintColor();
    case Prop::TintAmount:
      return node->tintAmount();
    case Prop::Width:
      return node->width();
    case Prop::Height:
      return node->height();
  }
  return 0;
}

void Tween::measureCentre(const DisplayObject& node) {
  _mx = node.x();
  _my = node.y();
  // The fallback for empty bounds or a zero scale: the centre is the node's position and the local
  // point is its origin.
  _cx = _mx;
  _cy = _my;
  _lx = _ly = 0;
  const Rect b = node.getBounds(node.parent());
  if (b.isEmpty()) return;
  // A zero scale has no inverse matrix, so the local point could not be worked out.
  if (std::abs(node.scaleX()) < 1e-12 || std::abs(node.scaleY()) < 1e-12) return;
  _cx = b.x + b.width / 2;
  _cy = b.y + b.height / 2;
  const Point local = node.localMatrix().inverted().apply({_cx, _cy});
  _lx = local.x;
  _ly = local.y;
}

bool Tween::resolveEarly() {
  if (_state != State::Idle) return false;
  if (!alive()) {
    kill();
    return false;
  }
  Busy busy;
  std::shared_ptr<DisplayObject> node;
  std::shared_ptr<void> keep;
  if (_kind == Kind::Node) {
    node = _target.lock();
    if (_aboutCentre) measureCentre(*node);
  } else {
    keep = _owner.lock();
  }
  // Taken before anything is written, since apply may change the amount.
  const double tintNow = node ? node->tintAmount() : 0;
  for (Track& t : _tracks) {
    if (!t.hasFrom) continue;
    const double now = read(node.get(), t.prop);
    // With x at 200, a `from` of rel(-50) starts at 150 and ends at 200; with a `to` of rel(100)
    // as well, it ends at 250.
    t.start = t.fromRelative ? now + t.fromSpec : t.fromSpec;
    if (t.hasTo) {
      t.end = t.toRelative ? t.start + t.toSpec : t.toSpec;
    } else {
      // An untinted node keeps the tint colour while the amount moves.
      t.end = (t.prop == Prop::TintColor && tintNow <= 0) ? t.start : now;
    }
    t.resolved = true;
  }
  // The getter may have killed the tween.
  if (_state == State::Killed) return false;
  if (_kind == Kind::Node) {
    // Shows the start values while the state stays Idle, so nothing is taken over before begin.
    apply(node.get(), 0);
  } else {
    const double v = _tracks.front().start;
    TweenClock::call([&] { _set(v); });
  }
  return _state != State::Killed;
}

bool Tween::begin(bool fire) {
  // A second call does not read the start values again.
  if (_state != State::Idle) return _state == State::Running;
  if (!alive()) {
    kill();
    return false;
  }
  std::shared_ptr<DisplayObject> node;
  std::shared_ptr<void> keep;
  if (_kind == Kind::Node) {
    node = _target.lock();
    // Tweens with early values were measured when made, before those values moved the node.
    if (_aboutCentre && !_early) measureCentre(*node);
  } else {
    keep = _owner.lock();
  }
  const double tintNow = node ? node->tintAmount() : 0;
  for (Track& t : _tracks) {
    if (t.hasFrom) continue;
    const double now = read(node.get(), t.prop);
    t.end = t.toRelative ? now + t.toSpec : t.toSpec;
    // The colour of an untinted node is not visible, so blending from it would show a hue from
    // nowhere.
    t.start = (t.prop == Prop::TintColor && tintNow <= 0) ? t.end : now;
    t.resolved = true;
  }
  if (_state == State::Killed) return false;
  // A timeline may begin the same tween again after a backward seek; it then owns all its channels
  // anew.
  restoreChannels();
  _state = State::Running;
  // Linked before taking over, so the key's registry entry stays (a new tween every frame
  // of one node must not allocate).
  link();
  if (_key) {
    auto it = TweenClock::get().runningByKey.find(_key);
    Tween* other = it == TweenClock::get().runningByKey.end() ? nullptr : it->second;
    while (other) {
      // Read first, because unlink clears the pointer.
      Tween* next = other->_nextOfKey;
      // An older tween of Alpha and X loses Alpha to a new Alpha tween and goes on with X; one of
      // Alpha alone ends here without onComplete.
      if (other != this && other->_state == State::Running && other->loseChannels(_mask)) {
        other->unlink();
        other->_state = State::Done;
        other->_overwritten = true;
        TweenClock::markForSweep();
      }
      other = next;
    }
  }
  // Comes last, so a tween that the callback starts on this node finds this one registered and can
  // take over from it.
  if (fire) invoke(_onStart);
  return _state == State::Running;
}

bool Tween::render(double t, bool fire) {
  if (_state == State::Killed) return false;
  if (_hasOwner && _owner.expired()) {
    kill();
    return false;
  }
  double p = 1;
  if (_duration > 0) {
    if (t >= _total - kTimeEpsilon) {
      // With yoyo an odd repeat ends where it began: repeat 1 runs there and back and finishes at
      // progress 0.
      p = (_yoyo && _repeat % 2 == 1) ? 0 : 1;
    } else {
      const double cycle = std::floor(t / _duration);
      // With a duration of 0.5, t = 0.7 is in cycle 1 at progress 0.4; yoyo turns that odd cycle
      // round to 0.6.
      p = std::clamp((t - cycle * _duration) / _duration, 0.0, 1.0);
      if (_yoyo && (static_cast<long long>(cycle) & 1)) p = 1 - p;
    }
  }
  const double e = applyEase(_ease, p);
  if (_kind == Kind::Node) {
    // Holds the node while its setters run.
    auto node = _target.lock();
    if (!node) {
      kill();
      return false;
    }
    apply(node.get(), e);
  } else {
    auto keep = _owner.lock();
    const Track& track = _tracks.front();
    if (track.live && track.resolved) {
      const double v = track.start + (track.end - track.start) * e;
      TweenClock::call([&] { _set(v); });
    }
  }
  if (fire && _onUpdate) invoke(_onUpdate);
  return _state != State::Killed;
}

void Tween::apply(DisplayObject* node, double e) {
  bool hasTintColor = false, hasTintAmount = false;
  double tintColor = 0, tintAmount = 0;
  double driftX = 0, driftY = 0;
  for (const Track& t : _tracks) {
    // Skips what a newer tween took, and in the early showing what only begin can read.
    if (!t.live || !t.resolved) continue;
    if (t.prop == Prop::TintColor) {
      tintColor = lerpColor(t.start, t.end, e);
      hasTintColor = true;
      continue;
    }
    const double v = t.start + (t.end - t.start) * e;
    switch (t.prop) {
      case Prop::X:
        // The position is worked out from the centre at the end, so X and Y just record how far
        // that centre has moved.
        if (_aboutCentre)
          driftX = v - _mx;
        else
          node->setX(v);
        break;
      case Prop::Y:
        if (_aboutCentre)
          driftY = v - _my;
        else
          node->setY(v);
        break;
      case Prop::ScaleX:
        node->setScaleX(v);
        break;
      case Prop::ScaleY:
        node->setScaleY(v);
        break;
      case Prop::Scale:
        break;  // split into both axes when made
      case Prop::Rotation:
        node->setRotation(v);
        break;
      case Prop::Alpha:
        node->setAlpha(v);
        break;
      case Prop::Width:
        node->setWidth(v);
        break;
      case Prop::Height:
        node->setHeight(v);
        break;
      case Prop::TintAmount:
        tintAmount = v;
        hasTintAmount = true;
        break;
      case Prop::TintColor:
        break;
    }
  }
  // Both halves of the tint go out in one call; a half this tween does not write keeps the node's
  // present value.
  if (hasTintColor || hasTintAmount) {
    node->setTint(hasTintColor ? static_cast<uint32_t>(tintColor) : node->tintColor(),
                  hasTintAmount ? tintAmount : node->tintAmount());
  }
  if (_aboutCentre && (_liveMask & (kX | kY))) {
    // The local point that lay under the centre goes back under it (plus the drift) with
    // the node's scale and rotation as they are now.
    const Point off = node->localMatrix().applyVector({_lx, _ly});
    // With the centre at (30, 20) over local point (20, 10), an unrotated node at scale 2 has an
    // offset of (40, 20) and goes to (-10, 0), where that point lies under (30, 20) again.
    if (_liveMask & kX) node->setX(_cx + driftX - off.x);
    if (_liveMask & kY) node->setY(_cy + driftY - off.y);
  }
}

void Tween::finish(bool fire) {
  if (_state != State::Running) return;
  // Done and unlinked before onComplete, so the callback sees a finished tween and may start a new
  // one on the same node.
  _state = State::Done;
  unlink();
  TweenClock::markForSweep();
  if (fire) invoke(_onComplete);
}

void Tween::tick(double dt) {
  if (_state != State::Idle && _state != State::Running) return;
  _time += dt;
  // Time past the delay is carried over: a delay of 0.2 and a clock time of 0.25 start the tween
  // 0.05 seconds in.
  double t = _time - _delay;
  if (t < -kTimeEpsilon) return;
  t = std::max(0.0, t);
  if (_state == State::Idle && !begin(true)) return;
  if (!render(t, true)) return;
  // onUpdate may have started a tween that took every channel, which leaves this one Done; it must
  // not complete as well.
  if (_state == State::Running && t >= _total - kTimeEpsilon) finish(true);
}

// Fires nothing and leaves the values where they are. The callbacks stay in place, as kill may be
// called from inside one of them; release drops them.
void Tween::kill() {
  if (_state == State::Killed) return;
  _state = State::Killed;
  unlink();
  TweenClock::markForSweep();
}

// Drops what the callbacks captured even while callers still hold the tween. The key stays, since
// unlinkNode looks up its chain by it.
void Tween::release() {
  _onStart = nullptr;
  _onUpdate = nullptr;
  _onComplete = nullptr;
  _get = nullptr;
  _set = nullptr;
  _target.reset();
  _owner.reset();
}

// ---- take-over ----

bool Tween::loseChannels(uint32_t mask) {
  // No overlap returns false, so a tween that loses nothing now is not taken for one that has just
  // ended.
  if (!(_liveMask & mask)) return false;
  for (Track& t : _tracks) {
    if (t.channel & mask) t.live = false;
  }
  _liveMask &= ~mask;
  return _liveMask == 0;
}

void Tween::restoreChannels() {
  for (Track& t : _tracks) t.live = true;
  _liveMask = _mask;
  _overwritten = false;
}

void Tween::link() {
  // Value tweens without a property have no key, so they stay out of the chain and out of
  // take-over.
  if (!_key || _linked) return;
  Tween*& head = TweenClock::get().runningByKey[_key];
  _prevOfKey = nullptr;
  _nextOfKey = head;
  if (head) head->_prevOfKey = this;
  head = this;
  _linked = true;
}

void Tween::unlink() {
  if (!_linked) return;
  auto& reg = TweenClock::get().runningByKey;
  if (_prevOfKey) {
    _prevOfKey->_nextOfKey = _nextOfKey;
  } else if (_nextOfKey) {
    // This tween was the head, so the map has to point at the next one.
    reg[_key] = _nextOfKey;
  } else {
    // The last tween of a key removes the entry, so the map does not collect keys of nodes long
    // gone.
    reg.erase(_key);
  }
  if (_nextOfKey) _nextOfKey->_prevOfKey = _prevOfKey;
  _prevOfKey = _nextOfKey = nullptr;
  _linked = false;
}

void Tween::linkNode() {
  // Needs the key, so the factories set it first.
  if (!_key || _nodeLinked) return;
  Tween*& head = TweenClock::get().byNode[_key];
  _nextOfNode = head;
  if (head) head->_prevOfNode = this;
  head = this;
  _nodeLinked = true;
}

void Tween::unlinkNode() {
  if (!_nodeLinked) return;
  auto& reg = TweenClock::get().byNode;
  if (_prevOfNode) {
    _prevOfNode->_nextOfNode = _nextOfNode;
  } else if (_nextOfNode) {
    reg[_key] = _nextOfNode;
  } else {
    reg.erase(_key);
  }
  if (_nextOfNode) _nextOfNode->_prevOfNode = _prevOfNode;
  _prevOfNode = _nextOfNode = nullptr;
  _nodeLinked = false;
}

}  // namespace platform
