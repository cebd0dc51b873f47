/*
 * Makes an armature clickable: a click on a separate rectangle starts a grow-and-shrink pulse, and
 * the action runs when the pulse is over. The figure lives in the child `body`, while the button
 * node carries position, pulse scale and click area. Rotation and facing are passed to the body,
 * so the rectangle stays upright. Event handlers only change state; update() advances the pulse
 * and calls the action, so the button must be updated for a click to take effect. Changes of
 * position, scale or area go through setBound(), which keeps the rectangle and its debug copy in
 * step.
 */
#include "engine/armature/QBArmatureButton.h"

#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/display/Shape.h"

#include <algorithm>

namespace {
constexpr uint32_t kAreaFill = 0x555555;
constexpr uint32_t kAreaLine = 0x777777;
constexpr uint32_t kDebugFill = 0x00DD00;
constexpr double kDebugAlpha = 0.75;
}  // namespace

// The base gets no armature, since the figure belongs to `body`; the base then skips its display
// and clock set-up.
QBArmatureButton::QBArmatureButton(std::shared_ptr<platform::Armature> armature,
                                   std::function<void()> onClick, double duration, double clickAreaWidth,
                                   double clickAreaHeight, double clickAreaOffsetX, double clickAreaOffsetY,
                                   double x, double y)
    : QBArmature(nullptr, x, y),
      _onClick(std::move(onClick)),
      animationDuration(duration),
      _clickAreaWidth(clickAreaWidth),
      _clickAreaHeight(clickAreaHeight),
      _clickAreaOffsetX(clickAreaOffsetX),
      _clickAreaOffsetY(clickAreaOffsetY) {
  body = std::make_shared<QBArmature>(std::move(armature), 0, 0);
  addChild(body);
  setBound();
}

QBArmatureButton::~QBArmatureButton() {
  // Released first, because it was built on references to the click area and to this button.
  _feel.reset();
  if (boundSprite) {
    boundSprite->removeEventListener(_clickListener);
    boundSprite->removeEventListener(_overListener);
    boundSprite->removeEventListener(_outListener);
  }
  // The debug shape hangs on the game's layer, not under the button, so it would stay on screen if
  // not detached here. After destroy() these pointers are null and nothing is left to do.
  if (debugSprite) debugSprite->removeFromParent();
}

// Can be called repeatedly: the first call creates the area and its listeners, later ones redraw
// it only when its size changed, and each call repositions it.
void QBArmatureButton::setBound() {
  if (!boundSprite) {
    boundSprite = std::make_shared<platform::DisplayObject>();
    addChild(boundSprite);
    // The area is a child of this button and its listeners go with it (destroy, destructor),
    // so they never outlive `this`.
    _clickListener = boundSprite->addEventListener(platform::EventType::Click,
                                                   [this](platform::Event& e) { clickHandler(e); });
    _overListener = boundSprite->addEventListener(platform::EventType::MouseOver,
                                                  [this](platform::Event& e) { onOverHandler(e); });
    _outListener = boundSprite->addEventListener(platform::EventType::MouseOut,
                                                 [this](platform::Event& e) { onOutHandler(e); });
    // The figure grows under the pointer: the button's own scale is the pulse's.
    _feel = std::make_unique<ButtonFeel>(*boundSprite, *this, body.get(), body, [this] { return _enabled && !busy; });
  }
  // The rectangle is drawn at the area's size (never rescaled), so the area is exactly
  // width x height: a rescaled node would count its outline in its size.
  if (!_areaShape || _drawnWidth != _clickAreaWidth || _drawnHeight != _clickAreaHeight) {
    if (!_areaShape) {
      _areaShape =
          QBGlobals::drawRectangle(boundSprite, _clickAreaWidth, _clickAreaHeight, kAreaFill, 0, kAreaLine);
    } else {
      QBGlobals::drawRectangle(_areaShape, _clickAreaWidth, _clickAreaHeight, kAreaFill, 0, kAreaLine, false);
    }
    _drawnWidth = _clickAreaWidth;
    _drawnHeight = _clickAreaHeight;
  }
  // The offset names the area's centre: a 100 x 40 area at offset (0, 0) has its corner at (-50,
  // -20).
  boundSprite->setPosition(_clickAreaOffsetX - _clickAreaWidth * 0.5,
                           _clickAreaOffsetY - _clickAreaHeight * 0.5);

  if (!QBGlobals::DEBUGGER_ENABLED) return;
  if (!debugSprite) {
    QBGame* game = QBGlobals::game();
    if (!game || !game->debugSprite) return;
    debugSprite = std::make_shared<platform::Shape>();
    game->debugSprite->addChild(debugSprite);
    // A size no ordinary area has, so the comparison below draws the new shape.
    _debugWidth = _debugHeight = -1;
  }
  if (_debugWidth != _clickAreaWidth || _debugHeight != _clickAreaHeight) {
    QBGlobals::drawRectangle(debugSprite, _clickAreaWidth, _clickAreaHeight, kDebugFill, kDebugAlpha,
                             kAreaLine, false);
    _debugWidth = _clickAreaWidth;
    _debugHeight = _clickAreaHeight;
  }
  // Outside the button's tree, the shape inherits nothing and must repeat position and scale by
  // hand: x 200, scale 2 and area corner -50 give 100.
  debugSprite->setPosition(x() + boundSprite->x() * scaleX(), y() + boundSprite->y() * scaleY());
  debugSprite->setScaleX(scaleX());
  debugSprite->setScaleY(scaleY());
}

// Starts the pulse and leaves the action to update(). Clicks during a pulse are dropped by `busy`,
// so the scale saved here is the resting one and not a half-grown one.
void QBArmatureButton::clickHandler(platform::Event&) {
  if (!_enabled || busy) return;
  busy = true;
  timer = 0;
  halfAnimationDuration = animationDuration * 0.5;
  baseScaleX = scaleX();
  baseScaleY = scaleY();
  // Without a positive duration the pulse is skipped, which also avoids dividing by a zero
  // half-duration; the action then runs at the next update.
  state = animationDuration > 0 ? BUTTON_STATE_ANIMATION_INCREMENT : BUTTON_STATE_ANIMATION_FINISHED;
  if (boundSprite) boundSprite->setButtonMode(false);
}

void QBArmatureButton::onOverHandler(platform::Event&) {
  if (boundSprite) boundSprite->setButtonMode(_enabled && !busy);
}

void QBArmatureButton::onOutHandler(platform::Event&) {
  if (boundSprite) boundSprite->setButtonMode(false);
}

// Uses the button's own setters, so the debug shape follows each pulse step.
void QBArmatureButton::setScaleBoth(double sx, double sy) {
  setScaleX(sx);
  setScaleY(sy);
}

void QBArmatureButton::update() {
  QBArmature::update();
  if (body) body->update();
  const double e = QBGlobals::elapsed;
  switch (state) {
    case BUTTON_STATE_ANIMATION_INCREMENT: {
      timer += e;
      const double p = std::clamp(timer / halfAnimationDuration, 0.0, 1.0);
      // Past the halfway point the scale is set to the exact peak and the timer restarts from 0,
      // dropping the excess. With a duration of 0.2, a timer of 0.05 is p = 0.5, half the growth.
      if (timer > halfAnimationDuration) {
        setScaleBoth(baseScaleX + PULSE_SCALE, baseScaleY + PULSE_SCALE);
        timer = 0;
        state = BUTTON_STATE_ANIMATION_DECREMENT;
      } else {
        setScaleBoth(baseScaleX + p * PULSE_SCALE, baseScaleY + p * PULSE_SCALE);
      }
      break;
    }
    case BUTTON_STATE_ANIMATION_DECREMENT: {
      timer += e;
      // Runs from 1 back to 0. When time is up the scale is left alone until the next update,
      // which restores it and runs the action.
      const double p = std::clamp(1 - timer / halfAnimationDuration, 0.0, 1.0);
      if (timer > animationDuration * 0.5) {
        state = BUTTON_STATE_ANIMATION_FINISHED;
      } else {
        setScaleBoth(baseScaleX + p * PULSE_SCALE, baseScaleY + p * PULSE_SCALE);
      }
      break;
    }
    case BUTTON_STATE_ANIMATION_FINISHED: {
      // Restores the scale saved at the click, so a scale set from outside during the pulse is
      // lost.
      setScaleBoth(baseScaleX, baseScaleY);
      busy = false;
      // Waiting before the action runs, so an action that clicks the button again starts a
      // new pulse instead of being overwritten into a busy button that never waits again.
      state = BUTTON_STATE_WAITING_CLICK;
      // A copy: the action may destroy the button or replace its action.
      if (std::function<void()> action = _onClick) action();
      // Nothing after the action may read a member, since the button may no longer exist.
      break;
    }
    default:
      break;
  }
}

// Detaches the helpers and listeners before dropping the objects they refer to, and nulls the
// pointers so the destructor does not repeat the work.
void QBArmatureButton::destroy() {
  if (debugSprite) {
    debugSprite->removeFromParent();
    debugSprite = nullptr;
  }
  if (body) {
    body->destroy();
    removeChild(body);
    body = nullptr;
  }
  _feel.reset();
  if (boundSprite) {
    boundSprite->removeEventListener(_clickListener);
    boundSprite->removeEventListener(_overListener);
    boundSprite->removeEventListener(_outListener);
    boundSprite->removeFromParent();
    boundSprite = nullptr;
    _areaShape = nullptr;
  }
  QBArmature::destroy();
}

// Disabling blocks new clicks only: a pulse already running still ends in the action. The fade is
// applied to the figure, not to the whole button.
void QBArmatureButton::setEnabled(bool v) {
  if (v == _enabled) return;
  _enabled = v;
  if (body) body->setAlpha(v ? 1 : DISABLED_ALPHA);
}

double QBArmatureButton::rotation() const { return body ? body->rotation() : QBArmature::rotation(); }

void QBArmatureButton::setRotation(double degrees) {
  if (!body) {
    QBArmature::setRotation(degrees);
    return;
  }
  if (degrees == body->rotation()) return;
  // The button's own node stays at 0; a turn here would add to the body's and tilt the click area.
  QBArmature::setRotation(0);
  body->setRotation(degrees);
}

void QBArmatureButton::updateMotion() {
  if (!body) {
    QBArmature::updateMotion();
    return;
  }
  // The base step reads the node's own rotation; give it the body's for the step.
  platform::DisplayObject::setRotation(body->rotation());
  QBArmature::updateMotion();
  // Clears any rotation the step left on the node, or the figure would be turned twice.
  if (platform::DisplayObject::rotation() != 0) platform::DisplayObject::setRotation(0);
}

unsigned QBArmatureButton::facing() const { return body ? body->facing() : QBArmature::facing(); }

// The mirroring happens inside the body, so the button's own scale keeps its sign and adding
// PULSE_SCALE still enlarges it.
void QBArmatureButton::setFacing(unsigned f) {
  if (body)
    body->setFacing(f);
  else
    QBArmature::setFacing(f);
}

// The click area moves with its parent anyway; setBound() is needed for the debug shape, which is
// placed from x() and y().
void QBArmatureButton::setX(double v) {
  if (v == x()) return;
  QBArmature::setX(v);
  setBound();
}

void QBArmatureButton::setY(double v) {
  if (v == y()) return;
  QBArmature::setY(v);
  setBound();
}

// As with position, this refreshes the debug shape. The area is scaled by its parent and not
// redrawn.
void QBArmatureButton::setScaleX(double v) {
  if (v == scaleX()) return;
  QBArmature::setScaleX(v);
  setBound();
}

void QBArmatureButton::setScaleY(double v) {
  if (v == scaleY()) return;
  QBArmature::setScaleY(v);
  setBound();
}

// Moves the area without redrawing it, as its size is unchanged.
void QBArmatureButton::setClickAreaOffsetX(double v) {
  if (v == _clickAreaOffsetX) return;
  _clickAreaOffsetX = v;
  setBound();
}

void QBArmatureButton::setClickAreaOffsetY(double v) {
  if (v == _clickAreaOffsetY) return;
  _clickAreaOffsetY = v;
  setBound();
}

// Redraws and recentres: at offset 0, going from 100 to 120 moves the left edge from -50 to -60.
void QBArmatureButton::setClickAreaWidth(double v) {
  if (v == _clickAreaWidth) return;
  _clickAreaWidth = v;
  setBound();
}

void QBArmatureButton::setClickAreaHeight(double v) {
  if (v == _clickAreaHeight) return;
  _clickAreaHeight = v;
  setBound();
}
