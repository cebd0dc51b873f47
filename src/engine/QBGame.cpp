#include "engine/QBGame.h"

#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "engine/QBUtils.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/Host.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace {
// Names the pending exits on the tween clock, so that regaining focus cancels all of them.
constexpr const char* kCheckFocus = "checkFocus";
constexpr double kUnfocusedExitSeconds = 60 * 5;
constexpr unsigned kUnfocusedFramerate = 10;

// The time bank's cap at a display rate: a little under two frames.
unsigned capAt(unsigned framesPerSecond) {
  const double cap = framesPerSecond > 0 ? 2000.0 / framesPerSecond - 1 : 0;
  return cap > 0 ? static_cast<unsigned>(cap) : 0;
}
}  // namespace

QBGame::QBGame(unsigned gameWidth, unsigned gameHeight, StateFactory initialState, unsigned stepRate,
               unsigned frameRate, std::function<void()> screenReady)
    : _screenReady(std::move(screenReady)) {
  // The cache must exist before any state asks for a factory.
  QBGlobals::resetFactoryCache();

  debugSprite = std::make_shared<platform::DisplayObject>();
  addChild(debugSprite);
  debugSprite->setMouseEnabled(false);
  debugSprite->setMouseChildren(false);

  QBGlobals::init(this, gameWidth, gameHeight);
  QBGlobals::setFramerate(stepRate);
  QBGlobals::setDisplayFramerate(frameRate);

  _accumulator = static_cast<int>(_step);
  _total = 0;
  _state = nullptr;
  _requestedState = nullptr;
  _iState = std::move(initialState);
  _requestedReset = true;

  _createListener =
      addEventListener(platform::EventType::EnterFrame, [this](platform::Event& e) { create(e); });
}

QBGame::~QBGame() {
  if (QBGlobals::_game == this) QBGlobals::_game = nullptr;
  std::shared_ptr<QBState> state = std::move(_state);
  _requestedState = nullptr;
  if (state) state->destroy();
}

platform::Stage* QBGame::focusStage() const {
  platform::Stage* s = stage();
  return s ? s : platform::Stage::current();
}

void QBGame::create(platform::Event&) {
  platform::Stage* s = stage();
  if (!s) return;
  removeEventListener(_createListener);
  _total = s->frameTimeMs();
  applyFramerate();
  // The stage may outlive the root: its listeners reach the root only while it lives.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  s->addEventListener(platform::EventType::Deactivate, [self](platform::Event& e) {
    if (auto g = self.lock()) static_cast<QBGame&>(*g).onFocusLost(e);
  });
  s->addEventListener(platform::EventType::Activate, [self](platform::Event& e) {
    if (auto g = self.lock()) static_cast<QBGame&>(*g).onFocus(e);
  });
  addEventListener(platform::EventType::EnterFrame, [this](platform::Event& e) { onEnterFrame(e); });
}

void QBGame::onEnterFrame(platform::Event&) {
  // The frame's recorded time, which the tween clock also runs by: a timer read here would
  // already be a little later, by a different amount in a replay.
  const platform::Stage* s = focusStage();
  if (!s) return;
  const uint64_t now = s->frameTimeMs();
  const int64_t delta = static_cast<int64_t>(now) - static_cast<int64_t>(_total);
  _total = now;
  const int64_t cap = bankCap();
  int64_t bank = static_cast<int64_t>(_accumulator) + delta;
  if (bank > cap) bank = cap;
  _accumulator = static_cast<int>(bank);
  const int stepLength = static_cast<int>(_step);
  if (stepLength <= 0) return;
  while (_accumulator >= stepLength) {
    // What the step moves is drawn between its old and new values (see setStepFraction).
    struct StepScope {
      StepScope() { platform::DisplayObject::beginStep(); }
      ~StepScope() { platform::DisplayObject::endStep(); }
    } scope;
    step();
    _accumulator -= stepLength;
  }
  platform::Stage::setStepFraction(static_cast<double>(_accumulator) / stepLength);
}

void QBGame::step() {
  if (_requestedReset) {
    _requestedReset = false;
    _requestedState = _iState ? _iState() : nullptr;
    if (_requestedState) {
      // So that resetState can remake the initial state's type by name.
      std::string name = QBUtils::getClassName(*_requestedState);
      if (!QBUtils::getClass(name)) {
        QBUtils::registerClass(name, [f = _iState] { return std::shared_ptr<QBBasic>(f()); });
      }
    }
    QBGlobals::reset();
  }
  if (_requestedState != _state) switchState();
  update();
}

void QBGame::update() {
  QBGlobals::elapsed = QBGlobals::timeScale * _step / 1000;
  if (QBGlobals::animationClock) QBGlobals::animationClock(QBGlobals::elapsed);
  if (_state) _state->update();
}

void QBGame::switchState() {
  QBFactoryCache::beginScreen();
  // A resting rate belongs to the screen that asked for it.
  setRestingFramerate(0);
  debugSprite->removeChildren();
  if (_state) {
    std::shared_ptr<QBState> old = std::move(_state);
    removeChild(old);
    old->destroy();
  }
  _state = _requestedState;
  if (!_state) return;
  // Held locally: create() may request yet another state.
  std::shared_ptr<QBState> current = _state;
  current->create();
  addChild(current);
  addChild(debugSprite);
  // What the previous screen alone used goes with it.
  QBFactoryCache::releaseUnusedPictures();
  if (_screenReady) _screenReady();
  // The new screen's pictures were made in this frame: the next one must not count that time.
  if (platform::Stage* s = focusStage()) s->markLoadStall();
}

void QBGame::onFocusLost(platform::Event&) {
  platform::SoundManager::instance().setMuted(true);
  if (QBGlobals::animationTimeScale) QBGlobals::animationTimeScale(0.01);
  platform::Host::current().showPointer(true);
  if (platform::Stage* s = focusStage()) s->setFrameRate(kUnfocusedFramerate);
  if (_state) _state->onFocusLost();
  if (!_exitWhenUnfocused) return;
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(kUnfocusedExitSeconds,
                                [self] {
                                  if (auto g = self.lock()) static_cast<QBGame&>(*g).checkFocus();
                                },
                                {.key = kCheckFocus, .owner = self, .outlivesKillAll = true});
}

void QBGame::onFocus(platform::Event&) {
  platform::Tweens::killDelayedCalls(kCheckFocus);
  platform::Tweens::setTimeScale(1);
  if (QBGlobals::animationTimeScale) QBGlobals::animationTimeScale(1);
  platform::SoundManager::instance().setMuted(false);
  applyFramerate();
  if (_state) _state->onFocus();
}

unsigned QBGame::focusedFramerate() const {
  return _restingFramerate > 0 && _restingFramerate < _displayFramerate ? _restingFramerate : _displayFramerate;
}

void QBGame::setRestingFramerate(unsigned framesPerSecond) {
  _restingFramerate = framesPerSecond;
  applyFramerate();
}

void QBGame::applyFramerate() {
  platform::Stage* s = focusStage();
  if (!s) return;
  s->setFrameRate(s->active() ? focusedFramerate() : kUnfocusedFramerate);
}

unsigned QBGame::bankCap() {
  // The lower of this frame's rate and the previous frame's: the frame that resumes the full
  // rate still brings an interval of the resting one.
  // (Without focus the bank keeps its full-rate cap, as it always had.)
  const platform::Stage* s = focusStage();
  const unsigned now = !s || s->active() ? focusedFramerate() : _displayFramerate;
  const unsigned shown = _bankFramerate > 0 && _bankFramerate < now ? _bankFramerate : now;
  _bankFramerate = now;
  return shown < _displayFramerate ? std::max(_maxAccumulation, capAt(shown)) : _maxAccumulation;
}

void QBGame::checkFocus() {
  platform::Tweens::killDelayedCalls(kCheckFocus);
  platform::Host::current().exitApplication();
}
