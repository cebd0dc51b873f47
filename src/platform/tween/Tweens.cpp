#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenClock.h"

namespace platform {

namespace detail {

TweenClock& TweenClock::get() {
  static TweenClock clock;
  return clock;
}

void TweenClock::attach(std::shared_ptr<TweenItem> item) {
  item->_onClock = true;
  items.push_back(std::move(item));
}

void TweenClock::sweep() {
  needsSweep = false;
  std::vector<std::shared_ptr<TweenItem>> gone;
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    TweenItem& a = *items[i];
    const bool ended = a._state == TweenItem::State::Done || a._state == TweenItem::State::Killed;
    if (a._onClock && !ended) {
      if (kept != i) items[kept] = std::move(items[i]);
      ++kept;
    } else {
      gone.push_back(std::move(items[i]));
    }
  }
  items.resize(kept);
  // Releasing runs destructors of whatever the callbacks held, which may use the clock again:
  // the list is whole by now.
  for (auto& item : gone) {
    TweenItem& a = *item;
    if (!a._onClock) continue;  // a tween placed on a timeline: the timeline has it now
    a._onClock = false;
    // A finished timeline can be sought and played again: it keeps what it holds.
    if (!(a._state == TweenItem::State::Done && dynamic_cast<Timeline*>(&a))) a.release();
  }
}

}  // namespace detail

using detail::TweenClock;

namespace {

bool isEmpty(const std::weak_ptr<void>& w) {
  const std::weak_ptr<void> none;
  return !w.owner_before(none) && !none.owner_before(w);
}

}  // namespace

// ---- delayed calls ----

void DelayedCall::kill() {
  if (_state != State::Idle) return;
  _state = State::Killed;
  TweenClock::markForSweep();
}

void DelayedCall::tick(double dt) {
  if (_state != State::Idle) return;
  _remaining -= dt;
  if (_remaining <= detail::kTimeEpsilon) run();
}

void DelayedCall::run() {
  _state = State::Done;
  TweenClock::markForSweep();
  if (!_hasOwner) {
    TweenClock::call(_fn);
    return;
  }
  if (auto keep = _owner.lock()) TweenClock::call(_fn);
}

void DelayedCall::release() {
  _fn = nullptr;
  _owner.reset();
}

// ---- the clock ----

void Tweens::advance(double seconds) {
  TweenClock& clock = TweenClock::get();
  if (clock.advancing || clock.callbackDepth > 0) return;
  clock.advancing = true;
  if (clock.needsSweep) clock.sweep();
  const double dt = std::max(0.0, seconds) * clock.timeScale;
  // Items made during the walk are appended and wait for the next advance.
  const size_t count = clock.items.size();
  for (size_t i = 0; i < count; ++i) {
    TweenItem* a = clock.items[i].get();
    const auto s = TweenClock::state(*a);
    if (!TweenClock::onClock(*a) || s == TweenItem::State::Done || s == TweenItem::State::Killed) continue;
    TweenClock::tick(*a, dt);
  }
  if (clock.needsSweep) clock.sweep();
  clock.advancing = false;
}

void Tweens::setTimeScale(double scale) { TweenClock::get().timeScale = std::max(0.0, scale); }

double Tweens::timeScale() { return TweenClock::get().timeScale; }

void Tweens::killAll() {
  TweenClock& clock = TweenClock::get();
  // Kill callbacks may not make new items, but index over a copy of the size regardless.
  const size_t count = clock.items.size();
  for (size_t i = 0; i < count; ++i) {
    TweenItem* a = clock.items[i].get();
    if (auto* call = dynamic_cast<DelayedCall*>(a);
        call && call->_outlivesKillAll && (!call->_hasOwner || !call->_owner.expired()))
      continue;
    a->kill();
  }
  clock.needsSweep = true;
  if (clock.canSweep()) clock.sweep();
}

void Tweens::killTweensOf(const DisplayObject* node) {
  if (!node) return;
  TweenClock& clock = TweenClock::get();
  auto it = clock.byNode.find(node);
  if (it == clock.byNode.end()) return;
  // The tweens on the clock, alone or on a timeline that is; gathered first, as killing one
  // runs no callback but may change the chain's neighbours' registry entries.
  std::vector<Tween*> live;
  for (Tween* t = it->second; t; t = t->_nextOfNode)
    if (t->_onClock || (t->_timeline && t->_timeline->_onClock)) live.push_back(t);
  for (Tween* t : live) t->kill();
}

DelayedCall::Ptr Tweens::delayedCall(double delay, std::function<void()> fn, DelayedCallOptions options) {
  // A call without an owner runs whatever became of what it calls into, and keeps what it
  // captured alive until then: every call names what it serves.
  assert(!isEmpty(options.owner) && "Tweens::delayedCall needs an owner (DelayedCallOptions::owner)");
  auto call = std::shared_ptr<DelayedCall>(new DelayedCall());
  call->_remaining = std::max(0.0, delay);
  call->_fn = std::move(fn);
  call->_key = std::move(options.key);
  call->_hasOwner = !isEmpty(options.owner);
  call->_owner = std::move(options.owner);
  call->_outlivesKillAll = options.outlivesKillAll;
  if (!call->_fn) call->_state = TweenItem::State::Killed;
  TweenClock::get().attach(call);
  return call;
}

void Tweens::killDelayedCalls(std::string_view key) {
  if (key.empty()) return;
  TweenClock& clock = TweenClock::get();
  for (size_t i = 0; i < clock.items.size(); ++i) {
    if (auto* call = dynamic_cast<DelayedCall*>(clock.items[i].get())) {
      if (call->isPending() && call->_key == key) call->kill();
    }
  }
}

void Tweens::runPendingDelayedCalls() {
  TweenClock& clock = TweenClock::get();
  std::vector<std::shared_ptr<DelayedCall>> due;
  for (auto& item : clock.items) {
    if (auto call = std::dynamic_pointer_cast<DelayedCall>(item)) {
      if (call->isPending()) due.push_back(std::move(call));
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a->_remaining < b->_remaining; });
  // A call cancelled by an earlier one of the batch stays cancelled; calls scheduled by the
  // batch are not in it.
  for (auto& call : due) {
    if (call->isPending()) call->run();
  }
  if (clock.canSweep()) clock.sweep();
}

size_t Tweens::activeCount() {
  size_t n = 0;
  for (const auto& item : TweenClock::get().items) {
    const auto s = TweenClock::state(*item);
    if (TweenClock::onClock(*item) && s != TweenItem::State::Done && s != TweenItem::State::Killed) ++n;
  }
  return n;
}

}  // namespace platform
