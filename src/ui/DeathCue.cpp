/*
 * Builds its shapes in the constructor and adds them to the play state's layers, where tweens play
 * them out; nothing here updates them later. The flash goes in the head-up layer and the pop in
 * the game layer, while the mark goes in either, depending on whether hero->killedBy still points
 * to an object. Parts whose layer or heroine is absent are skipped.
 */
#include "ui/DeathCue.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/QBObject.h"
#include "engine/armature/QBArmature.h"
#include "platform/display/Shape.h"
#include "platform/tween/Tween.h"
#include "plugins/PlayerSettings.h"
#include "states/PlayState.h"

#include <algorithm>

namespace {

using platform::Ease;
using platform::Prop;
using platform::Tween;

// The ring grows from radius 16 to 48 as it fades.
constexpr double kPopRadius = 16;
constexpr double kPopGrowth = 3;
constexpr double kBodySwell = 1.5;
constexpr double kMarkMargin = 8;
constexpr double kMarkMaxRadius = 160;
// The fall marker's circle reaches 20 below its origin, so 26 above the bottom it clears the edge
// by 6, less half its line width.
constexpr double kEdgeMarkY = Defines::DEFAULT_GAME_RESOLUTION_Y - 26;

platform::Point centre(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A ring of radius `radius` centred on the shape's origin, at `at` in its parent.
std::shared_ptr<platform::Shape> ring(double radius, double width, unsigned color, platform::Point at) {
  auto s = std::make_shared<platform::Shape>();
  s->lineStyle(width, color, 1);
  s->drawCircle(0, 0, radius);
  s->setPosition(at.x, at.y);
  s->setMouseEnabled(false);
  return s;
}

}  // namespace

DeathCue::DeathCue(PlayState& state) {
  const double W = Defines::DEFAULT_GAME_RESOLUTION_X, H = Defines::DEFAULT_GAME_RESOLUTION_Y;
  Hero* hero = state.hero.get();

  // The flash over the frozen level, under the panels (it is added below the pause button).
  if (state.uiLayer) {
    _flash = std::make_shared<platform::Shape>();
    _flash->beginFill(FLASH_COLOR, 1);
    _flash->drawRect(0, 0, W, H);
    _flash->endFill();
    _flash->setMouseEnabled(false);
    const bool calm = PlayerSettings::calmNow();
    _flash->setAlpha(calm ? CALM_FLASH_ALPHA : FLASH_ALPHA);
    state.uiLayer->addChildAt(_flash, 0);
    Tween::to(_flash, SECONDS, {{Prop::Alpha, 0}}, {.ease = calm ? Ease::Linear : Ease::QuadIn});
  }
  // Without a heroine or a game layer the flash is the whole cue.
  if (!hero || !state.gameLayer) return;

  // Her pop: the figure swells and fades inside a widening ring.
  const platform::DisplayObject& figure = hero->body ? static_cast<platform::DisplayObject&>(*hero->body)
                                                     : static_cast<platform::DisplayObject&>(*hero);
  // Measured before the swell starts; the fall marker below uses the same point.
  const platform::Point at = centre(figure.getBounds(state.gameLayer.get()));
  _pop = ring(kPopRadius, 3, 0xFFFFFF, at);
  state.gameLayer->addChild(_pop);
  Tween::to(_pop, SECONDS, {{Prop::Scale, kPopGrowth}, {Prop::Alpha, 0}});
  // The swell multiplies the body's present scale, so a figure at 0.5 ends at 0.75. It is over
  // after 0.192 s, before the ring's 0.24 s.
  if (hero->body)
    Tween::to(hero->body, SECONDS * 0.8,
              {{Prop::Scale, hero->body->scaleX() * kBodySwell}, {Prop::Alpha, 0}}, {.aboutCentre = true});

  // The cause.
  if (auto killer = hero->killedBy.lock()) {
    const platform::Rect r = killer->getBounds(state.gameLayer.get());
    // The longer side sets the radius: a killer 100 by 60 gets 50 + 8 = 58, while one 400 wide
    // would get 208 and is held at 160.
    const double radius = std::min(kMarkMaxRadius, std::max(r.width, r.height) / 2 + kMarkMargin);
    _mark = ring(radius, 4, MARK_COLOR, centre(r));
    state.gameLayer->addChild(_mark);
    Tween::fromTo(_mark, SECONDS, {{Prop::Scale, 1.5}, {Prop::Alpha, 0}}, {{Prop::Scale, 1}, {Prop::Alpha, 1}},
                  {.ease = Ease::BackOut});
    _markedKiller = true;
  } else if (state.uiLayer) {
    // A fall: where she left the screen, along its bottom edge.
    const platform::Point onStage = state.gameLayer->localToGlobal(at);
    // Kept 30 inside both sides, so that a fall beyond the side of the screen still gets a marker
    // in view.
    const double x = std::clamp(onStage.x, 30.0, W - 30);
    _mark = std::make_shared<platform::Shape>();
    _mark->lineStyle(5, MARK_COLOR, 1);
    _mark->moveTo(-16, -10);
    _mark->lineTo(0, 6);
    _mark->lineTo(16, -10);
    _mark->drawCircle(0, -2, 22);
    _mark->setPosition(x, kEdgeMarkY);
    _mark->setMouseEnabled(false);
    state.uiLayer->addChild(_mark);
    Tween::fromTo(_mark, SECONDS, {{Prop::Y, kEdgeMarkY - 30}, {Prop::Alpha, 0}},
                  {{Prop::Y, kEdgeMarkY}, {Prop::Alpha, 1}}, {.ease = Ease::BackOut});
  }
}

DeathCue::~DeathCue() = default;
