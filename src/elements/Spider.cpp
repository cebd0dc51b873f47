#include "elements/Spider.h"

#include "app/Defines.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/display/Shape.h"
#include "platform/tween/Tween.h"

namespace {
constexpr double kScale = 0.4 * Defines::ATLAS_SCALE;
// Pale silk, readable on the dark backgrounds and still soft on the light ones.
constexpr uint32_t kThreadColour = 0xe8e4f0;
constexpr double kThreadAlpha = 0.55;
// World units.
constexpr double kThreadWidth = 1.5;
}  // namespace

Spider::Spider(double x, double y, double distance_, double delay_, double duration_)
    : BaseElement(buildCommonArmature("tarantula"), x, y),
      distance(distance_),
      delay(delay_),
      duration(duration_),
      topY(y) {
  type = TYPE_ENEMY;
  setScale(kScale);
  addBound(std::make_shared<QBBCircle>(0, 0, RADIUS));
  playAnimation("tarantulaidle");

  // One unit tall, stretched to the thread's length each step; drawn behind the figure.
  _thread = std::make_shared<platform::Shape>();
  _thread->beginFill(kThreadColour, kThreadAlpha);
  _thread->drawRect(-kThreadWidth / 2 / kScale, -1, kThreadWidth / kScale, 1);
  _thread->endFill();
  addChildAt(_thread, 0);
  placeThread();

  // A value tween on the spider's y, owned by its lifetime (no shared pointer to it exists yet).
  _drop = platform::Tween::toValue(
      lifetime(), [this] { return this->y(); }, [this](double v) { setY(v); }, duration, y + distance,
      {.delay = delay, .ease = platform::Ease::Linear, .repeat = -1, .yoyo = true});
}

void Spider::update() {
  BaseElement::update();
  placeThread();
}

void Spider::placeThread() {
  if (_thread) _thread->setScaleY(threadLength() / kScale);
}

void Spider::destroy() {
  if (_drop) _drop->kill();
  _drop = nullptr;
  _thread = nullptr;
  BaseElement::destroy();
}

void Spider::onOverlap(const std::shared_ptr<QBObject>&) {}
