/*
 * Reaches the one game root from anywhere, dispatches overlaps and draws debug shapes. The root
 * hands itself over through init, and the rate and state calls then work on its private fields;
 * without a root they do nothing, or give 0 or null, so init has to come before the rate setters.
 * State changes are requests that QBGame::step carries out, which keeps the current state in place
 * until the running step is over. Overlaps work the other way: groups are walked down to single
 * objects and reactions run immediately.
 */
#include "engine/QBGlobals.h"

#include "engine/QBGame.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBState.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/Random.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/WorldClock.h"

#include <stdexcept>

unsigned QBGlobals::gameWidth = 0;
unsigned QBGlobals::gameHeight = 0;
double QBGlobals::elapsed = 0;
double QBGlobals::timeScale = 1;
double QBGlobals::globalSeed = 0;
bool QBGlobals::DEBUGGER_ENABLED = false;
std::function<void(double)> QBGlobals::animationClock = [](double s) {
  platform::WorldClock::shared().advanceTime(s);
};
std::function<void(double)> QBGlobals::animationTimeScale = [](double s) {
  platform::WorldClock::shared().setTimeScale(s);
};
std::function<void()> QBGlobals::resetFactoryCacheHook = &QBFactoryCache::clear;
QBGame* QBGlobals::_game = nullptr;

double QBGlobals::framerate() { return _game && _game->_step > 0 ? 1000.0 / _game->_step : 0; }

void QBGlobals::setFramerate(double stepsPerSecond) {
  if (!_game || !(stepsPerSecond > 0)) return;
  // Truncation makes the real rate differ from the one asked for: 60 gives 16 ms, which
  // framerate() reads back as 62.5. A rate above 1000 gives a 0 ms step, with which
  // QBGame::onEnterFrame runs no steps.
  _game->_step = static_cast<unsigned>(1000 / stepsPerSecond);
  // The time bank must be able to hold one whole step, or the frame loop would never reach a
  // step's length.
  if (_game->_maxAccumulation < _game->_step) _game->_maxAccumulation = _game->_step;
}

double QBGlobals::displayFramerate() {
  platform::Stage* s = stage();
  return s ? s->frameRate() : 0;
}

void QBGlobals::setDisplayFramerate(double framesPerSecond) {
  if (!_game || !(framesPerSecond > 0)) return;
  _game->_displayFramerate = static_cast<unsigned>(framesPerSecond);
  // Before the root is attached only the stored rate changes; QBGame::create applies it on the
  // first attached frame.
  if (_game->stage()) _game->applyFramerate();
  // At 30 frames per second the cap is 65 ms, enough for four 16 ms steps after a slow frame; at
  // 60 it is 32 ms, enough for two.
  double cap = 2000 / framesPerSecond - 1;
  _game->_maxAccumulation = cap > 0 ? static_cast<unsigned>(cap) : 0;
  if (_game->_maxAccumulation < _game->_step) _game->_maxAccumulation = _game->_step;
}

QBGame* QBGlobals::game() { return _game; }

platform::Stage* QBGlobals::stage() { return _game ? _game->stage() : nullptr; }

const std::shared_ptr<QBState>& QBGlobals::state() {
  // The function returns a reference, so a lasting null pointer is needed for the time without a
  // root.
  static const std::shared_ptr<QBState> none;
  return _game ? _game->_state : none;
}

void QBGlobals::switchState(std::shared_ptr<QBState> state) {
  // A later request before the next step replaces this one. Requesting the current state changes
  // nothing, since the step compares pointers; a null request removes the current state and leaves
  // none.
  if (_game) _game->_requestedState = std::move(state);
}

void QBGlobals::resetState() {
  if (!_game || !_game->_state) return;
  const std::string name = QBUtils::getClassName(*_game->_state);
  QBUtils::ClassFactory factory = QBUtils::getClass(name);
  if (!factory) {
    throw std::logic_error("QBGlobals.resetState: no factory registered for " + name +
                           " (QBUtils::registerClass)");
  }
  auto fresh = std::dynamic_pointer_cast<QBState>(factory());
  if (!fresh) throw std::logic_error("QBGlobals.resetState: the factory of " + name + " made no state");
  // A new instance always differs from the current pointer, which is what makes the next step see
  // a switch.
  _game->_requestedState = std::move(fresh);
}

void QBGlobals::resetGame() {
  // The step handles the reset before the switch, so the initial state overrides a state requested
  // in the meantime.
  if (_game) _game->_requestedReset = true;
}

void QBGlobals::init(QBGame* game, unsigned width, unsigned height) {
  _game = game;
  gameWidth = width;
  gameHeight = height;
}

void QBGlobals::reset() {
  timeScale = 1;
  elapsed = 0;
  globalSeed = platform::random();
}

double QBGlobals::random() {
  // The returned value is also the next seed, so setting globalSeed to a known value repeats the
  // same sequence.
  globalSeed = QBUtils::srand(globalSeed);
  return globalSeed;
}

void QBGlobals::resetFactoryCache() {
  if (resetFactoryCacheHook) resetFactoryCacheHook();
}

namespace {

// The Shape to draw into, cleared and styled; null when there is none.
std::shared_ptr<platform::Shape> prepare(const std::shared_ptr<platform::DisplayObject>& target,
                                         uint32_t fillColor, double alpha, uint32_t lineColor,
                                         bool newChild) {
  if (!target) return nullptr;
  std::shared_ptr<platform::Shape> shape;
  if (newChild) {
    shape = std::make_shared<platform::Shape>();
    target->addChild(shape);
  } else {
    shape = std::dynamic_pointer_cast<platform::Shape>(target);
    // Checked before anything is drawn, so a target of another type is left untouched.
    if (!shape) return nullptr;
  }
  // Matters when the target itself is drawn into: its previous drawing is replaced, not added to.
  shape->clear();
  shape->lineStyle(2, lineColor & 0xFFFFFF);
  shape->beginFill(fillColor & 0xFFFFFF);
  shape->setAlpha(alpha);
  return shape;
}

}  // namespace

std::shared_ptr<platform::Shape> QBGlobals::drawCircle(const std::shared_ptr<platform::DisplayObject>& target,
                                                       double radius, uint32_t fillColor, double alpha,
                                                       uint32_t lineColor, bool newChild) {
  auto shape = prepare(target, fillColor, alpha, lineColor, newChild);
  if (!shape) return nullptr;
  shape->drawCircle(0, 0, radius);
  shape->endFill();
  return shape;
}

std::shared_ptr<platform::Shape> QBGlobals::drawRectangle(
    const std::shared_ptr<platform::DisplayObject>& target, double width, double height, uint32_t fillColor,
    double alpha, uint32_t lineColor, bool newChild) {
  auto shape = prepare(target, fillColor, alpha, lineColor, newChild);
  if (!shape) return nullptr;
  shape->drawRect(0, 0, width, height);
  shape->endFill();
  return shape;
}

std::shared_ptr<platform::Shape> QBGlobals::drawLine(const std::shared_ptr<platform::DisplayObject>& target,
                                                     double x1, double y1, double x2, double y2,
                                                     uint32_t fillColor, double alpha, uint32_t lineColor,
                                                     bool newChild) {
  auto shape = prepare(target, fillColor, alpha, lineColor, newChild);
  if (!shape) return nullptr;
  shape->moveTo(x1, y1);
  shape->lineTo(x2, y2);
  shape->endFill();
  return shape;
}

void QBGlobals::overlap(const std::shared_ptr<QBBasic>& argA, const std::shared_ptr<QBBasic>& argB) {
  // Passing the same group twice therefore tests nothing, not even its members against each other.
  if (!argA || !argB || argA == argB) return;
  // Held here: the arguments may be references into a group that a reaction changes.
  const std::shared_ptr<QBBasic> a = argA, b = argB;
  QBGroup* ga = a->asGroup();
  QBGroup* gb = b->asGroup();
  if (ga && gb) {
    // Index loops re-reading the sizes: reactions may change either group.
    for (size_t i = 0; i < ga->members.size(); ++i) {
      // Both entries are held for the length of their test, because a reaction may take either out
      // of its group. The recursive call sorts out whether each is an object or a nested group.
      std::shared_ptr<QBBasic> ea = ga->members[i];
      if (!ea) continue;
      for (size_t j = 0; j < gb->members.size(); ++j) {
        std::shared_ptr<QBBasic> eb = gb->members[j];
        if (eb) overlap(ea, eb);
      }
    }
    return;
  }
  QBObject* oa = a->asObject();
  QBObject* ob = b->asObject();
  if (oa && gb) {
    overlapObjectGroup(std::static_pointer_cast<QBObject>(a), *gb);
  } else if (ga && ob) {
    overlapObjectGroup(std::static_pointer_cast<QBObject>(b), *ga);
  } else if (oa && ob) {
    // The geometry is tested once, before either reaction, so b is told of the hit even if a's
    // reaction has just moved or killed it. No life-cycle flag is looked at here; overlaps alone
    // decides.
    if (oa->overlaps(*ob)) {
      auto sa = std::static_pointer_cast<QBObject>(a);
      auto sb = std::static_pointer_cast<QBObject>(b);
      sa->onOverlap(sb);
      sb->onOverlap(sa);
    }
  }
}

void QBGlobals::overlapObjectGroup(const std::shared_ptr<QBObject>& o, const QBGroup& g) {
  // Index loop re-reading the size: reactions may change the group. An entry is held
  // strongly only once it is hit, so that its reaction may remove it.
  for (size_t i = 0; i < g.members.size(); ++i) {
    QBBasic* entry = g.members[i].get();
    if (!entry) continue;
    if (entry->asGroup()) {
      // A nested group has no reaction of its own: its members are told instead.
      std::shared_ptr<QBBasic> nested = g.members[i];
      // The strong reference keeps the nested group alive while its members are walked, even if a
      // reaction removes it from the outer group.
      overlapObjectGroup(o, *nested->asGroup());
    } else if (QBObject* other = entry->asObject()) {
      if (o->overlaps(*other)) {
        auto hit = std::static_pointer_cast<QBObject>(g.members[i]);
        o->onOverlap(hit);
        hit->onOverlap(o);
      }
    }
  }
}
