#include "elements/Hero.h"

#include "app/Defines.h"
#include "states/PlayState.h"
#include "elements/Apple.h"
#include "elements/Planet.h"
#include "elements/Rabbit.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/audio/SoundManager.h"
#include "platform/tween/Tween.h"

#include <cmath>

using platform::Prop;
using platform::Tween;

namespace {

constexpr double ARROW_ALPHA = 0.7;
constexpr double JUMP_VOLUME = 0.7;

}  // namespace

Hero::Hero(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y) {
  type = TYPE_PLAYER;
  applesCollected = -1;
  rabbitsCollected = 0;
  state = PlayState::current();
  setName("hero");

  body = std::make_shared<QBArmature>(buildCommonArmature("Velisse"));
  arrow = std::make_shared<BaseElement>(buildCommonArmature("arrow"));
  addChild(arrow);
  arrow->setScale(0.3 * Defines::ATLAS_SCALE);
  arrow->setRotation(10);
  arrow->setAlpha(ARROW_ALPHA);

  _body = std::make_shared<QBBCircle>(BODY_BOUND_X_OFFSET, BODY_BOUND_Y_OFFSET, BODY_RADIUS, BODY_BOUND_NAME);
  addBound(_body);
  _bodyFoot = std::make_shared<QBBCircle>(0, 0, BODY_FOOT_RADIUS, BODY_FOOT_NAME);
  addBound(_bodyFoot);
  body->setScale(0.4 * Defines::ATLAS_SCALE);
  addChild(body);

  centerOnPlanet();
  instantCrawl();

  // Her arrival: nearly transparent, a jump and a fall played in place, then the run, full
  // opacity and input.
  setAlpha(0.05);
  schedule(0.15, [this] { body->playAnimation("jump-velisse", 0.15); });
  schedule(0.3, [this] { body->playAnimation("down-velisse", 0.15); });
  schedule(ARRIVAL_TIME, [this] {
    body->playAnimation("run-velisse");
    preparing = false;
    Tween::to(weak_from_this(), 0.1, {{Prop::Alpha, 1}}, {.owner = lifetime()});
  });
}

void Hero::placeBounds(double d) {
  placeBound(foot(), 0, -d);
  placeBound(_body, BODY_BOUND_X_OFFSET, -(d + BODY_BOUND_Y_OFFSET));
  placeBound(_bodyFoot, 0, -d);
}

void Hero::instantCrawl() {
  if (_body) _body->setEnabled(false);
  if (_bodyFoot) _bodyFoot->setEnabled(false);
  acceleration.make(0, 0);
  velocity.make(0, 0);
  PlanetCrawler::instantCrawl();
}

void Hero::onFinishedCrawling() {
  PlanetCrawler::onFinishedCrawling();
  const double d = settleAtHeight();
  if (body) body->setY(-d);
  placeBounds(d);
  if (_body) _body->setEnabled(true);
  if (_bodyFoot) _bodyFoot->setEnabled(true);
  rotationVelocity = RUN_SPEED + (planet ? planet->angularVelocity() : 0);
  setAngularVelocity(rotationVelocity);
  if (planet) planet->colorize();
  if (arrow) {
    arrow->setAlpha(0);
    arrow->setVisible(true);
    Tween::to(arrow, 2, {{Prop::Alpha, ARROW_ALPHA}}, {.owner = lifetime()});
    arrow->setPosition(10, -d - 50);
  }
  if (body) {
    body->setFacing(rotationVelocity < 0 ? FACING_LEFT : FACING_RIGHT);
    body->playAnimation("run-velisse");
  }
}

void Hero::update() {
  PlanetCrawler::update();
  if (body) body->update();
  if (planet && planet->spiked()) {
    killedBy = planet;
    kill();
    return;
  }
  if (preparing || crawling) return;
  auto s = state.lock();
  const bool clicked = s && s->mouseClicked;
  if (!jumping) {
    if (clicked) jump();
    return;
  }
  if (body && body->animationCompleted() && body->isPlaying("jump-velisse"))
    body->playAnimation("down-velisse");
  if (rotation() > -UPRIGHT_WINDOW && rotation() < UPRIGHT_WINDOW) setAngularVelocity(0);
  if (clicked) airJump();
}

void Hero::jump() {
  if (jumping) return;
  doubleJumped = false;
  jumping = true;
  setAngularVelocity(0);

  // Exact radians: a jump at 0 goes straight up, without the sideways drift that the engine's
  // rounded degree constant would give.
  const double a = (rotation() - 90) * M_PI / 180;
  const double cosA = std::cos(a), sinA = std::sin(a);
  const double r = planet ? planet->radius : 0;
  setX(x() + r * cosA);
  setY(y() + r * sinA);
  if (body) body->setPosition(0, 0);
  placeBounds(0);
  // From the centre with her body up at her height to the surface with it at 0: the same
  // picture, drawn where it is rather than between the two anchors.
  settleTree();

  velocity.make(jumpingForce * cosA, jumpingForce * sinA);
  acceleration.make(0, GRAVITY);
  if (arrow) arrow->setVisible(false);
  if (body) body->setFacing(velocity.x < 0 ? FACING_LEFT : FACING_RIGHT);

  // Turn upright. Already within the window she stays as she is: a turn begun there would
  // leave it in its first step and go a full circle before it stopped.
  if (rotation() > -UPRIGHT_WINDOW && rotation() < UPRIGHT_WINDOW)
    setAngularVelocity(0);
  else
    setAngularVelocity(rotation() < 0 ? UPRIGHT_TURN : -UPRIGHT_TURN);

  if (body) body->playAnimation("jump-velisse");
  if (planet) planet->player.reset();
  planet = nullptr;
  platform::SoundManager::instance().play("jump", JUMP_VOLUME);
}

void Hero::airJump() {
  if (doubleJumped) return;
  velocity.y = -doubleJumpForce;
  acceleration.make(0, GRAVITY);
  doubleJumped = true;
  if (body) body->playAnimation("jump-velisse");
  platform::SoundManager::instance().play("jump", JUMP_VOLUME);
}

void Hero::onOverlap(const std::shared_ptr<QBObject>& other) {
  auto* element = dynamic_cast<BaseElement*>(other.get());
  if (!element || !alive) return;
  auto s = state.lock();

  if (element->type == TYPE_ENEMY) {
    if (element->cloudsScreenOnTouch()) {
      if (s) s->cloudScreen();
    } else if (element->killsHeroOnTouch()) {
      if (alive) killedBy = other;
      kill();
    }
  }
  if (auto* apple = dynamic_cast<Apple*>(element); apple && apple->alive) ++applesCollected;
  // Counted only when the touch reaches the rabbit (settled and not yet reached): a touch during
  // its crawl, which it ignores, must not count, or one rabbit would count once per step.
  if (auto* rabbit = dynamic_cast<Rabbit*>(element); rabbit && rabbit->canBeReached()) ++rabbitsCollected;

  if (auto target = std::dynamic_pointer_cast<Planet>(other); target && target->alive && target != planet) {
    const QBBound* circle = target->bounds.empty() ? nullptr : target->bounds.front().get();
    auto f = foot();
    if (circle && ((f && f->overlaps(*circle)) || (_body && _body->overlaps(*circle)))) land(target);
  }
}

void Hero::land(const std::shared_ptr<Planet>& target) {
  planet = target;
  target->player = std::static_pointer_cast<Hero>(shared_from_this());
  auto s = state.lock();
  if (s) {
    s->currentPlanet = target;
    s->planetChanged();
  }
  jumping = false;
  doubleJumped = false;
  flowerChime.landed();
  direction = QBUtils::getAngleXY(target->x(), target->y(), x(), y());
  centerOnPlanet();
  instantCrawl();
  if (s) s->addDust();
  if (target->spiked()) {
    killedBy = target;
    kill();
  }
  if (target->ghost() && s) s->addGhostAt(target);
}

void Hero::kill() { PlanetCrawler::kill(); }

void Hero::destroy() {
  if (body) body->destroy();
  if (arrow) arrow->destroy();
  body = nullptr;
  arrow = nullptr;
  _body = nullptr;
  _bodyFoot = nullptr;
  PlanetCrawler::destroy();
}
