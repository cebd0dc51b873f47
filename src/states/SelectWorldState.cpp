/*
 * Builds a row of planets one screen width apart and shows a world by moving the layer that holds
 * them. Arrow buttons, keys and the banner lead to slide, whose tween ends in finishedTween; that
 * settles the new world with setOnPlanet and starts the next queued step. busy is true while a
 * slide runs, _slideTarget is the world where it ends, and _queued is the signed number of steps
 * still to follow. Pressing an open planet runs onPlanetHandler, which zooms in and switches to
 * the level selection. Once _leaving is set, new slides and exits are refused.
 */
#include "states/SelectWorldState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/armature/QBArmature.h"
#include "engine/armature/QBArmatureButton.h"
#include "engine/ui/HoverButton.h"
#include "levels/WorldData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/tween/Tween.h"
#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "ui/ChapterBanner.h"
#include "ui/ChapterNews.h"
#include "ui/HintLine.h"
#include "ui/KeyFocus.h"
#include "ui/MuteButton.h"
#include "ui/PictureButton.h"
#include "ui/PlanetButton.h"
#include "ui/RabbitCounter.h"

namespace {

using platform::Ease;
using platform::Prop;
using platform::rel;
using platform::Tween;

constexpr double W = Defines::DEFAULT_GAME_RESOLUTION_X;
constexpr double H = Defines::DEFAULT_GAME_RESOLUTION_Y;

std::shared_ptr<QBBasic> wolf(const char* picture, double x, double y) {
  auto holder = std::make_shared<QBBasic>();
  auto bitmap = ResourceData::getBitmap(picture);
  bitmap->setSmoothing(true);
  holder->addChild(bitmap);
  holder->setPosition(x, y);
  holder->setMouseEnabled(false);
  holder->setMouseChildren(false);
  return holder;
}

// Runs a button's action as a click on it would, pulse first.
void press(QBArmatureButton& button) {
  platform::Event e{platform::EventType::Click};
  button.clickHandler(e);
}

}  // namespace

SelectWorldState::SelectWorldState() = default;
SelectWorldState::~SelectWorldState() = default;

void SelectWorldState::create() {
  worlds = static_cast<int>(WorldData::getWorldVector().size());
  // An empty or over-long world list falls back to WORLD_COUNT, so worlds never exceeds it.
  if (worlds <= 0 || worlds > Defines::WORLD_COUNT) worlds = Defines::WORLD_COUNT;
  // setOnPlanet fills this group with the current planet and its neighbours; planets further off
  // are left out.
  planetUpdateGroup = std::make_shared<QBGroup>();
  add(planetUpdateGroup);
  planetLayer = std::make_shared<platform::DisplayObject>();
  hudLayer = std::make_shared<platform::DisplayObject>();

  background = std::make_shared<QBArmature>(
      ResourceData::selectWorlds()->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME));
  background->setWidth(W);
  background->setHeight(H);
  // Added back to front: the planets lie over the background, and the arrows, counter and banner
  // over the planets.
  addChild(background);
  addChild(planetLayer);
  addChild(hudLayer);

  busy = false;

  rabbitCounter = std::make_shared<RabbitCounter>();
  rabbitCounter->setPosition(15, 420);
  rabbitCounter->setScale(0.7);
  hudLayer->addChild(rabbitCounter);

  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  // Turns a member function into a callback that holds the screen weakly. The planets and arrows
  // belong to the screen, so a shared pointer in their callbacks would make a cycle.
  auto action = [self](void (SelectWorldState::*fn)()) {
    return [self, fn] {
      if (auto s = self.lock()) (static_cast<SelectWorldState&>(*s).*fn)();
    };
  };
  auto common = ResourceData::menuCommonResources();
  for (int i = 0; i < worlds; ++i) {
    auto planet = std::make_shared<PlanetButton>(common->buildArmature("mainplanet" + std::to_string(i + 1)),
                                                 action(&SelectWorldState::onPlanetHandler), 0, 800, 800);
    planet->setScale(0.5);
    // With the layer at -W * n, planet n falls on W / 2: for n = 2 that is 2.5 W - 2 W.
    planet->setPosition(W / 2 + W * i, H / 2);
    planet->setAngularVelocity(5);
    planet->onRefused = [self](int world) {
      if (auto s = self.lock()) static_cast<SelectWorldState&>(*s).onRefused(world);
    };
    planetLayer->addChild(planet);
    planets.push_back(planet);
  }

  // Must come before setOnPlanet, which does nothing for a world out of range and would leave the
  // planets and arrows unset.
  if (Defines::CURRENTWORLD < 0 || Defines::CURRENTWORLD > worlds - 1)
    Defines::setCurrentLevel(0, Defines::LevelMove::ShowWorld);

  // Both arrows use the same armature; the facing tells them apart.
  leftButton = std::make_shared<QBArmatureButton>(common->buildArmature("mainrightarrow"),
                                                  action(&SelectWorldState::onLeftHandler), 0.1, 110, 280);
  leftButton->setScale(0.5);
  leftButton->setFacing(QBObject::FACING_LEFT);
  leftButton->setPosition(50, 240);
  add(leftButton);
  hudLayer->addChild(leftButton);

  rightButton = std::make_shared<QBArmatureButton>(common->buildArmature("mainrightarrow"),
                                                   action(&SelectWorldState::onRightHandler), 0.1, 110, 280);
  rightButton->setScale(0.5);
  rightButton->setFacing(QBObject::FACING_RIGHT);
  rightButton->setPosition(W - 50, 240);
  add(rightButton);
  hudLayer->addChild(rightButton);

  backButton = pictureButton("FHDLevelCompleteContinue1", "FHDLevelCompleteContinue2");
  hudLayer->addChild(backButton);
  backButton->setScale(0.8);
  backButton->setPosition(790, 90);
  backButton->setRotation(180);
  backButton->addEventListener(platform::EventType::Click, [self](platform::Event&) {
    if (auto s = self.lock()) static_cast<SelectWorldState&>(*s).backHandler();
  });

  wolfl1 = wolf("FHDLevelSelectWolfL1", 0, 510);
  wolfl2 = wolf("FHDLevelSelectWolfL2", 0, 400);
  wolfr1 = wolf("FHDLevelSelectWolfR1", 805, 495);
  wolfr2 = wolf("FHDLevelSelectWolfR2", 845, 435);
  // As children of the background, the wolves are drawn beneath the planets and the HUD.
  for (const auto& w : {wolfl1, wolfl2, wolfr1, wolfr2}) background->addChild(w);

  muteButton =
      std::make_shared<MuteButton>(ResourceData::getBitmap("Mute2On"), ResourceData::getBitmap("Mute2Off"));
  muteButton->setScale(0.5);
  muteButton->setPosition(5, 5);
  addChild(muteButton);

  hint = std::make_shared<HintLine>();
  hint->setPosition(W / 2, 400);
  hudLayer->addChild(hint);

  // Needs the planets and both arrows to exist, as it switches them on and off.
  setOnPlanet(Defines::CURRENTWORLD);

  const double r = Defines::GAME_SCALE_RATIO_X;
  backButton->setX(backButton->x() - W * (1 - r));
  rightButton->setX(rightButton->x() - W * (1 - r));
  planetLayer->setX(planetLayer->x() - W * (1 - r) / 2);

  // News of a chapter opened since the player was last told: told now, once (and not at all
  // when the screen opens on it).
  const int opened = ChapterNews::newlyOpen();
  // Stands outside the next test, so a chapter that gets no banner, because the screen opens on
  // it, counts as told too.
  if (opened >= 0) ChapterNews::rememberOpen();
  if (opened >= 0 && opened != Defines::CURRENTWORLD) {
    auto toOpened = [self, opened] {
      if (auto s = self.lock()) static_cast<SelectWorldState&>(*s).goToWorld(opened);
    };
    banner = std::make_shared<ChapterBanner>(opened, toOpened);
    // The middle of the narrowed width: the expression comes to W * r / 2.
    banner->setPosition(W / 2 - W * (1 - r) / 2, 32);
    hudLayer->addChild(banner);
    Tween::fromTo(banner, 0.6, {{Prop::Alpha, 0}, {Prop::Y, 4}}, {{Prop::Alpha, 1}, {Prop::Y, 32}},
                  {.ease = Ease::BackOut});
    // Made and dropped together with the banner; onKey relies on this when it tests only the
    // banner and then uses the focus.
    _bannerFocus = std::make_unique<KeyFocus>(hudLayer);
    _bannerFocus->setItems({{banner, toOpened}});
    _bannerFocus->show();
  }

  _keys.listen([self](int key) {
    if (auto s = self.lock()) static_cast<SelectWorldState&>(*s).onKey(key);
  });
}

void SelectWorldState::update() {
  QBState::update();
  if (_bannerFocus) _bannerFocus->refresh();
}

void SelectWorldState::goToWorld(int world) {
  if (_leaving || world < 0 || world >= static_cast<int>(planets.size())) return;
  // From where the slide under way (if any) ends.
  const int from = busy ? _slideTarget : Defines::CURRENTWORLD;
  // Already there, or on the way there, so further steps are dropped. During a slide the banner
  // stays until finishedTween sees the arrival.
  if (world == from) {
    _queued = 0;
    if (!busy) hideBanner();
    return;
  }
  const int step = world > from ? 1 : -1;
  if (busy) {
    // Replaces what was queued and counts the slide under way as done: sliding to world 1 with
    // world 3 wanted leaves 3 - 1 = 2.
    _queued = world - from;
  } else {
    // One step starts now and the rest wait: from world 0 to 3, step is 1 and 3 - 0 - 1 = 2 are
    // queued.
    _queued = world - from - step;
    slide(step);
  }
}

void SelectWorldState::hideBanner() {
  // The focus goes first because its item refers to the banner. With no banner this does nothing.
  _bannerFocus.reset();
  if (banner) {
    banner->removeFromParent();
    banner.reset();
  }
}

void SelectWorldState::setOnPlanet(int n) {
  if (n < 0 || n >= static_cast<int>(planets.size())) return;
  // All planets are switched off first, then at most three on: the current one and the neighbours
  // a slide could bring in. For n = 0 the second loop skips -1 and takes planets 0 and 1.
  planetUpdateGroup->clear();
  for (int i = 0; i < static_cast<int>(planets.size()); ++i) {
    planets[i]->setEnabled(false);
    planets[i]->setVisible(false);
    planets[i]->showStats(i);
  }
  // The world is selected through its first level, so that the next slide starts from n.
  Defines::setCurrentLevel(n * Defines::LEVELS_PER_WORLD, Defines::LevelMove::ShowWorld);
  planetLayer->setX(-W * n);
  for (int i = n - 1; i <= n + 1; ++i) {
    if (i < 0 || i >= static_cast<int>(planets.size())) continue;
    planetUpdateGroup->add(planets[i]);
    planets[i]->setEnabled(true);
    planets[i]->setVisible(true);
  }
  // No arrow leads past either end. This also switches back on what slide switched off.
  leftButton->setEnabled(n > 0);
  rightButton->setEnabled(n < static_cast<int>(planets.size()) - 1);
}

void SelectWorldState::slide(int delta) {
  const int n = Defines::CURRENTWORLD;
  // Refusing here lets the arrow handlers call without checks of their own.
  if (busy || _leaving || n + delta < 0 || n + delta >= static_cast<int>(planets.size())) return;
  leftButton->setEnabled(false);
  rightButton->setEnabled(false);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  // The layer moves against the step: delta = 1 shifts it by -W and brings in the planet on the
  // right.
  Tween::to(planetLayer, tweenDuration, {{Prop::X, rel(-W * delta)}},
            {.onComplete =
                 [self, n, delta] {
                   if (auto s = self.lock()) static_cast<SelectWorldState&>(*s).finishedTween(n + delta);
                 },
             .owner = self});
  busy = true;
  _slideTarget = n + delta;
  // The stats stay hidden while the planets move; setOnPlanet shows them again on arrival.
  for (const auto& p : planets) p->hideStats();
}

void SelectWorldState::onRightHandler() { slide(1); }

void SelectWorldState::onLeftHandler() { slide(-1); }

void SelectWorldState::finishedTween(int world) {
  // The new world is set and busy cleared before the queue is read, since slide starts from
  // CURRENTWORLD and refuses while busy.
  setOnPlanet(world);
  busy = false;
  if (banner && banner->world() == world) hideBanner();
  if (_queued != 0) {
    const int delta = _queued > 0 ? 1 : -1;
    // Brings the count one step nearer 0 for either sign: 2 becomes 1, -2 becomes -1.
    _queued -= delta;
    slide(delta);
  }
}

void SelectWorldState::slideOrQueue(int delta) {
  if (_leaving) return;
  if (!busy) {
    _queued = 0;
    slide(delta);
    return;
  }
  // Never queued past the first or last world, counted from where the slide under way ends.
  const int last = static_cast<int>(planets.size()) - 1;
  // The world this step would end on. With last = 4, a slide to 3 and one step queued, another
  // step right gives 5 and is dropped; a step left cancels the queued one.
  const int at = _slideTarget + _queued + delta;
  if (at < 0 || at > last) return;
  _queued += delta;
}

void SelectWorldState::onRefused(int world) {
  // An empty text means nothing is missing, so no hint is shown.
  const std::string missing = PlanetButton::missingFor(world);
  if (!missing.empty() && hint) hint->show("Gather " + missing + " to open this chapter");
}

void SelectWorldState::wolvesOut() {
  struct Out {
    std::shared_ptr<QBBasic> wolf;
    double scale, dx, dy;
  };
  // The offsets are relative to where each wolf stands: the left pair leaves to the left, the
  // right pair to the right, and all rise. Those scaled to 1.5 travel further than those scaled to
  // 1.3.
  for (const Out& o : {Out{wolfl1, 1.5, -120, -60}, Out{wolfl2, 1.3, -70, -40}, Out{wolfr1, 1.5, 120, -60},
                       Out{wolfr2, 1.3, 70, -40}})
    Tween::to(o.wolf, 1,
              {{Prop::Scale, o.scale}, {Prop::Alpha, 0}, {Prop::X, rel(o.dx)}, {Prop::Y, rel(o.dy)}},
              {.ease = Ease::SineInOut});
}

void SelectWorldState::onPlanetHandler() {
  if (_leaving) return;
  _leaving = true;
  Defines::setCurrentLevel(Defines::CURRENTWORLD * Defines::LEVELS_PER_WORLD);
  wolvesOut();
  // The arrows fade but are not disabled; slide ignores them because _leaving is set.
  Tween::to(leftButton, 1, {{Prop::Alpha, 0}});
  Tween::to(rightButton, 1, {{Prop::Alpha, 0}});
  auto planet = planets[Defines::CURRENTWORLD];
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  // Two tweens of the planet's scale: the zoom takes the scale over when it starts, as the
  // shrink ends.
  Tween::to(planet, SHRINK_SECONDS, {{Prop::Scale, 0.49}});
  // The planet goes from the 0.5 set in create to 0.49, then up to 0.6 while it fades.
  Tween::to(planet, ZOOM_SECONDS, {{Prop::Scale, 0.6}, {Prop::Alpha, 0}},
            {.delay = SHRINK_SECONDS,
             .onComplete = [] { QBGlobals::switchState(std::make_shared<SelectLevelState>()); },
             .owner = self});
}

void SelectWorldState::backHandler() {
  if (_leaving) return;
  _leaving = true;
  QBGlobals::switchState(std::make_shared<MenuState>());
}

void SelectWorldState::onKey(int keyCode) {
  using namespace platform;
  // _leaving is not tested here: slideOrQueue, goToWorld, onPlanetHandler and backHandler each
  // return when it is set.
  switch (keyCode) {
    case Key::Left:
    case Key::WheelUp:
      slideOrQueue(-1);
      break;
    case Key::Right:
    case Key::WheelDown:
      slideOrQueue(1);
      break;
    case Key::Enter:
    case Key::Space:
    case Key::Start:
      // While the banner is up, these keys answer it and not the planet.
      if (banner) {
        _bannerFocus->choose();
      } else if (!busy && Defines::CURRENTWORLD < static_cast<int>(planets.size())) {
        // Not reached during a slide, when CURRENTWORLD still names the planet being left.
        PlanetButton& planet = *planets[Defines::CURRENTWORLD];
        if (planet.open())
          press(planet);
        else
          planet.refuse();
      }
      break;
    case Key::Escape:
      backHandler();
      break;
    default:
      break;
  }
}

void SelectWorldState::destroy() {
  // Keys stop first, since onKey works with the banner's focus and the planets, which are dropped
  // below.
  _keys.stop();
  _bannerFocus.reset();
  banner.reset();
  if (leftButton) leftButton->destroy();
  if (rightButton) rightButton->destroy();
  QBState::destroy();
  planets.clear();
  planetUpdateGroup.reset();
  leftButton.reset();
  rightButton.reset();
  backButton.reset();
  muteButton.reset();
  rabbitCounter.reset();
  wolfl1 = wolfl2 = wolfr1 = wolfr2 = nullptr;
}
