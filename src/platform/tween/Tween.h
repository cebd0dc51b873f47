#pragma once
// Property tweens of display nodes and of any numeric value behind a getter and setter.
//
//   auto t = Tween::to(node, 0.5, {{Prop::Alpha, 0}, {Prop::X, rel(+100)}},
//                      {.delay = 0.2, .ease = Ease::SineOut, .onComplete = [] { ... }});
//
// Timing: a tween waits `delay` seconds of the tween clock (Tweens::advance), then starts,
// runs `duration` seconds and repeats `repeat` more times (negative: for ever), each run
// from the start values again, or back and forth with `yoyo`. It is put on the clock when made
// and first moves at the next Tweens::advance.
//
// Start values of `to` are read when the tween starts (when its delay ends), so a relative
// target rel(c) means "the value at the start plus c". `from` and `fromTo` read the node when
// made and show their start values at once, even during the delay.
//
// Take-over: when a tween starts, every running tween of the same node loses the properties
// the new one animates (they stay where they are and are no longer written); its other
// properties go on. A tween left with no property ends without its complete callback.
// Channels: Width counts as ScaleX and Height as ScaleY; a tween `aboutCentre` also owns X
// and Y.
//
// Lifetime: a tween holds its node (and its owner, see TweenOptions) weakly. When either is
// gone the tween drops out quietly, firing nothing. Callbacks are released once the tween
// has left the clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/tween/TweenItem.h"
#include "platform/tween/Ease.h"

namespace platform {

class DisplayObject;
class Timeline;

enum class Prop : uint8_t {
  X,
  Y,
  ScaleX,
  ScaleY,
  Scale,     // both scale axes, each from its own start value
  Rotation,  // degrees, clockwise
  Alpha,
  TintColor,   // 0xRRGGBB, blended per channel; from an untinted node it starts at the target
  TintAmount,  // 0..1
  Width,       // bounds in the parent's space, through DisplayObject::setWidth
  Height,
};

// A target value: absolute, or a change from the value at the tween's start (rel()).
// TintColor is always absolute.
struct Value {
  double v = 0;
  bool relative = false;

  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr Value(T value) : v(static_cast<double>(value)) {}
};

constexpr Value rel(double change) {
  Value value(change);
  value.relative = true;
  return value;
}

struct PropValue {
  Prop prop;
  Value value;
};

// Fields in this order for designated initializers.
struct TweenOptions {
  double delay = 0;  // seconds before the start
  Ease ease = Ease::QuadOut;
  int repeat = 0;     // further runs after the first; negative for ever
  bool yoyo = false;  // every other run goes backwards (repeat 1 + yoyo: there and back)
  // Scale and Rotation (and Width/Height) act about the centre of the node's bounds in its
  // parent's space, measured when the tween starts (when made for from/fromTo): the centre
  // stays put. X and Y in the same tween then drift that centre: it ends moved by the
  // change of X and Y (rel(dx) moves it by dx). A node with empty bounds scales about its
  // origin.
  bool aboutCentre = false;
  std::function<void()> onStart{};     // when the delay ends, before the first update
  std::function<void()> onUpdate{};    // after the values are written, every frame it runs
  std::function<void()> onComplete{};  // after the last values are written
  // What the callbacks call into. When given and gone, the tween drops out firing nothing.
  std::weak_ptr<void> owner{};
  // Value tweens only: identifies the value for take-over (e.g. the member's address);
  // null: value tweens never take over from one another.
  const void* property = nullptr;
};

class Tween final : public TweenItem {
 public:
  using Ptr = std::shared_ptr<Tween>;
  using Getter = std::function<double()>;
  using Setter = std::function<void(double)>;

  // Animates the properties of `target` from their values at the start to `to`.
  static Ptr to(std::weak_ptr<DisplayObject> target, double duration, const std::vector<PropValue>& to,
                TweenOptions options = {});
  // From `from` (relative: the value now plus the change) to the values now.
  static Ptr from(std::weak_ptr<DisplayObject> target, double duration, const std::vector<PropValue>& from,
                  TweenOptions options = {});
  // From `from` to `to`; a relative `to` is a change from the `from` value. A property in
  // only one of the lists behaves as in `to` or in `from`.
  static Ptr fromTo(std::weak_ptr<DisplayObject> target, double duration, const std::vector<PropValue>& from,
                    const std::vector<PropValue>& to, TweenOptions options = {});
  // Writes the values now (with take-over and both callbacks) unless a delay is given, in
  // which case it is a tween of duration 0.
  static Ptr set(std::weak_ptr<DisplayObject> target, const std::vector<PropValue>& values,
                 TweenOptions options = {});

  // A value read with `get` and written with `set`, which may only be called while `owner`
  // lives (the tween drops out when it is gone).
  static Ptr toValue(std::weak_ptr<void> owner, Getter get, Setter set, double duration, Value to,
                     TweenOptions options = {});
  static Ptr fromToValue(std::weak_ptr<void> owner, Getter get, Setter set, double duration, double from,
                         Value to, TweenOptions options = {});

  void kill() override;

  // Past its start (running or finished); false when killed.
  bool hasStarted() const { return _state == State::Running || _state == State::Done; }
  bool isRunning() const { return _state == State::Running; }
  // Ran to its end; false when killed or when it lost every property to newer tweens.
  bool isFinished() const { return _state == State::Done && !_overwritten; }

  double delay() const { return _delay; }
  double duration() const { return _duration; }
  // All runs, without the delay; infinite when it repeats for ever.
  double totalDuration() const { return _total; }

  ~Tween() override;

 private:
  struct Track {
    Prop prop;
    uint32_t channel;
    bool hasFrom = false, hasTo = false;
    bool fromRelative = false, toRelative = false;
    bool resolved = false;  // start and end known
    bool live = true;       // not taken over
    double fromSpec = 0, toSpec = 0;
    double start = 0, end = 0;
  };
  enum class Kind : uint8_t { Node, Value };
  Tween() = default;
  static Ptr make(Kind kind, double duration, TweenOptions&& options);
  void addTracks(const std::vector<PropValue>* from, const std::vector<PropValue>* to);

  void tick(double dt) override;
  void release() override;

  bool alive() const;
  double read(const DisplayObject* node, Prop prop) const;
  // Reads the values that are known before the start (from/fromTo) and shows them.
  bool resolveEarly();
  // Starts: reads the remaining start values, takes the properties over, fires onStart.
  bool begin(bool fire);
  // Writes the values of time `t` since the start. False when the target is gone (killed).
  bool render(double t, bool fire);
  void apply(DisplayObject* node, double eased);
  void measureCentre(const DisplayObject& node);
  void finish(bool fire);
  // Loses `mask`'s channels to a newer tween; true when nothing is left.
  bool loseChannels(uint32_t mask);
  void restoreChannels();
  void link();
  void unlink();
  // Every tween of a node, whatever its state, from its making to its destruction.
  void linkNode();
  void unlinkNode();
  void invoke(const std::function<void()>& fn);

  // What every frame reads comes first, callbacks last (10,000 tweens are walked per frame).
  Kind _kind = Kind::Node;
  Ease _ease = Ease::QuadOut;
  bool _yoyo = false;
  bool _aboutCentre = false;
  bool _hasOwner = false;
  bool _early = false;        // from/fromTo: some start values are resolved when made
  bool _overwritten = false;  // ended by take-over
  bool _linked = false;       // in the take-over registry
  int _repeat = 0;
  uint32_t _mask = 0;      // channels this tween writes
  uint32_t _liveMask = 0;  // those it has not lost to newer tweens
  double _delay = 0;
  double _duration = 0;
  double _total = 0;  // all runs; infinite for ever
  double _time = 0;   // on the clock: seconds since it was made, the delay included
  std::weak_ptr<DisplayObject> _target;
  std::weak_ptr<void> _owner;
  std::vector<Track> _tracks;

  // aboutCentre: the centre (parent space) and the local point under it, and the position
  // when measured.
  double _cx = 0, _cy = 0, _lx = 0, _ly = 0, _mx = 0, _my = 0;

  // Take-over registry: running tweens of one key (node or value) in a chain.
  const void* _key = nullptr;
  Tween* _prevOfKey = nullptr;
  Tween* _nextOfKey = nullptr;
  // All tweens of one node in a chain, so that stopping a node's tweens costs only those.
  Tween* _prevOfNode = nullptr;
  Tween* _nextOfNode = nullptr;
  bool _nodeLinked = false;

  Timeline* _timeline = nullptr;

  Getter _get;
  Setter _set;
  std::function<void()> _onStart, _onUpdate, _onComplete;

  friend class Timeline;
  friend class Tweens;
  friend struct detail::TweenClock;
};

}  // namespace platform
