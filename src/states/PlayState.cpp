#include "states/PlayState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "elements/Apple.h"
#include "elements/Bat.h"
#include "elements/Bees.h"
#include "elements/BlackWidow.h"
#include "elements/CloudTrigger.h"
#include "elements/Coin.h"
#include "elements/Crow.h"
#include "elements/Dust.h"
#include "elements/Ghost.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Rabbit.h"
#include "elements/ScreenClouds.h"
#include "elements/Spider.h"
#include "elements/Wasp.h"
#include "elements/Wolf.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "levels/LevelCheck.h"
#include "levels/LevelData.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "plugins/SharedObjectSaver.h"
#include "states/Intro6State.h"
#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/DeathCue.h"
#include "ui/KeyFocus.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/MuteButton.h"
#include "ui/PauseMenu.h"
#include "ui/HelpPanel.h"
#include "ui/PictureButton.h"
#include "ui/SettingsPanel.h"
#include "utils/Glide.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using platform::Prop;
using platform::Tween;

// Levels whose hint picture shows, with the picture and its world position (scale 0.5).
struct Hint {
  int level;
  const char* picture;
  double x, y;
};
constexpr Hint kHints[] = {{0, "FHDTuto1", 180, -100}, {2, "FHDTuto2", 380, 150}, {4, "FHDTuto3", 170, 20}};
constexpr double kHintScale = 0.5;

constexpr double kFramingSeconds = 1;
constexpr double kCompletionGlideSeconds = 2;
constexpr double kParallaxSeconds = 0.5;
constexpr double kFollowSeconds = 2;
// The camera's left margin on the stage when framing two planets.
constexpr double kFramingLeft = 40;
// A flower between the two planets raises the framing's top to 20 units above it.
constexpr double kFlowerHeadroom = 20;
constexpr double kHudAppleDim = 0.25;
constexpr double kWindowFade = 1;
constexpr double kEndingCoverDelay = 4.5;
constexpr double kEndingCoverFade = 1;
constexpr double kLeaveDelay = 0.2;
constexpr double kPulseScale = 1.2;
constexpr double kPulseSeconds = 0.1;
// How long a level that cannot be played is announced before the game goes back: steps.
constexpr long kBrokenLevelSteps = 180;
// How fast a ghost rises out of its shadow planet, units per second.
constexpr double kGhostCrawlVelocity = 500;

std::optional<PlayState::LevelFile>& levelFileSlot() {
  static std::optional<PlayState::LevelFile> file;
  return file;
}

// The one-picture armature of a world's background, far (layer 1) or near (layer 2).
std::shared_ptr<QBArmature> worldBackground(int world, int layer) {
  auto factory = ResourceData::worldBackground(world, layer);
  return std::make_shared<QBArmature>(
      factory ? factory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME) : nullptr);
}

PlayState::Destinations defaultDestinations() {
  return {[] { return std::make_shared<SelectLevelState>(); },
          [] { return std::make_shared<SelectWorldState>(); },
          // After the last level: the ending scene, then the credits.
          [] { return std::make_shared<Intro6State>(); },
          // A level that cannot be played: back where the player chose it.
          [] { return std::make_shared<SelectLevelState>(); }};
}

// The x that centres a panel of `width` on the stage, at every window shape.
double centredX(double width) { return (Defines::DEFAULT_GAME_RESOLUTION_X - width) / 2; }

// A click on a button, as the pointer would give it.
void click(const std::shared_ptr<platform::DisplayObject>& node) {
  platform::Event e{platform::EventType::Click};
  e.target = node.get();
  node->dispatchEvent(e);
}

}  // namespace

struct PlayState::Listeners {
  std::weak_ptr<platform::DisplayObject> keyStage;
  platform::DisplayObject::ListenerId keyListener = 0;
  platform::DisplayObject::ListenerId tapListener = 0;
  platform::DisplayObject::ListenerId continueListener = 0;
};

std::weak_ptr<PlayState> PlayState::REFERENCE;
PlayState::RunSummary PlayState::LAST_RUN;
int PlayState::DEATH_CUE_STEPS = PlayState::DEATH_CUE_STEPS_DEFAULT;

PlayState::Destinations& PlayState::destinations() {
  static Destinations d = defaultDestinations();
  return d;
}

void PlayState::resetDestinations() { destinations() = defaultDestinations(); }

void PlayState::startLevel(int level) {
  Defines::setCurrentLevel(level);
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-game", 1, true);
  QBGlobals::switchState(std::make_shared<PlayState>());
}

void PlayState::setLevelFile(std::string path, std::string text) {
  levelFileSlot() = LevelFile{std::move(path), std::move(text)};
}

void PlayState::clearLevelFile() { levelFileSlot().reset(); }

const PlayState::LevelFile* PlayState::levelFile() { return levelFileSlot() ? &*levelFileSlot() : nullptr; }

std::shared_ptr<PlayState> PlayState::current() {
  return std::dynamic_pointer_cast<PlayState>(QBGlobals::state());
}

PlayState::PlayState() : _listeners(std::make_unique<Listeners>()) {}

PlayState::~PlayState() {
  if (auto s = _listeners->keyStage.lock()) s->removeEventListener(_listeners->keyListener);
}

// --- Set-up ---

void PlayState::create() {
  REFERENCE = std::static_pointer_cast<PlayState>(shared_from_this());
  LAST_RUN = {};
  LAST_RUN.level = Defines::CURRENTLEVEL;
  try {
    // Built now so that no element pays for them in the middle of the set-up.
    ResourceData::commonGameResources();
    ResourceData::wickFenTest();
    initializeGame();
  } catch (const std::runtime_error& e) {
    // Art or figure data that cannot be read: the level cannot be shown.
    _loadError = e.what();
    showBrokenLevel();
  }
}

void PlayState::initializeGame() {
  // The level text, checked before anything is built.
  const int level = Defines::CURRENTLEVEL;
  const int world = Defines::CURRENTWORLD;
  std::optional<LevelData> data;
  if (level < 0 || level >= LEVEL_COUNT || world != level / Defines::LEVELS_PER_WORLD) {
    _loadError = "no level " + std::to_string(level) + " in world " + std::to_string(world);
  } else {
    const LevelFile* file = levelFile();
    levelName = file ? file->path : WorldData::currentLevelPath();
    levelString = file ? file->text : WorldData::currentLevelText();
    LevelResult parsed = LevelParser::parse(levelString, levelName);
    if (parsed.ok())
      data = std::move(parsed.level);
    else
      _loadError = parsed.describe();
  }
  if (!data) {
    showBrokenLevel();
    return;
  }

  // Collision sets and containers.
  enemyGroup = std::make_shared<QBGroup>();
  itemGroup = std::make_shared<QBGroup>();
  planetGroup = std::make_shared<QBGroup>();
  content = std::make_shared<QBObject>();
  gameLayer = std::make_shared<QBObject>();
  uiLayer = std::make_shared<QBObject>();
  // No element takes pointer input: a tap lands on the backgrounds (which cover the stage)
  // and reaches the state from there, without a hit test through the whole level.
  content->setMouseEnabled(false);
  content->setMouseChildren(false);

  // Backgrounds of the world.
  bg = worldBackground(world + 1, 1);
  bg->setWidth(960);
  bg->setHeight(480);
  bgTop = worldBackground(world + 1, 2);
  bgTop->setScaleX(Defines::GAME_SCALE_RATIO_X);
  bgTop->setScaleY(Defines::GAME_SCALE_RATIO_Y);
  bgTop->setY(bg->height() - bgTop->height());
  _bgGlide = std::make_unique<Glide>(bg, kParallaxSeconds);
  _bgTopGlide = std::make_unique<Glide>(bgTop, kParallaxSeconds);

  // The display tree.
  addChild(bg);
  addChild(bgTop);
  addChild(content);
  content->addChild(gameLayer);
  addChild(uiLayer);

  // Head-up apples.
  for (int i = 0; i < 3; ++i) {
    auto apple = std::make_shared<QBArmature>(BaseElement::buildCommonArmature("apple"));
    const double w = apple->width(), h = apple->height();
    apple->setPosition(5 + w / 2 + i * (w + 2), 5 + h / 2);
    apple->setAlpha(kHudAppleDim);
    apple->setMouseEnabled(false);
    apple->setMouseChildren(false);
    uiLayer->addChild(apple);
    applesHud.push_back(apple);
  }

  // Camera and taps.
  cameraRect = QBRect(100, 100, 100, 100);
  mouseClicked = false;
  planets.clear();
  coins.clear();
  listenForTaps(true);
  listenForKeys();

  // The camera's start.
  content->setScale(1);
  content->setY(150);

  // Pause menu and pause button.
  pauseMenu = std::make_shared<PauseMenu>();
  pauseMenu->setPosition(centredX(pauseMenu->bg->width()), 10);
  pauseMenu->setVisible(false);
  uiLayer->addChild(pauseMenu);
  pauseButton = pictureButton("FHDPauseButton1", "FHDPauseButton2");
  pauseButton->setScale(0.7);
  pauseButton->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X - pauseButton->width() - 10, 10);
  uiLayer->addChild(pauseButton);

  // The level-complete window, built now so that its title names this level.
  levelComplete = std::make_shared<LevelCompleteWindow>();
  levelComplete->setPosition(centredX(levelComplete->bg->width()), 10);
  levelComplete->setVisible(false);

  // The smoke, above the whole head-up display.
  screenClouds = std::make_shared<ScreenClouds>(false);
  uiLayer->addChild(screenClouds);

  // Buttons. The listeners sit on the state's own nodes and reach it weakly.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  auto handler = [self](void (PlayState::*fn)(platform::Event*)) {
    return [self, fn](platform::Event& e) {
      if (auto s = self.lock()) (static_cast<PlayState&>(*s).*fn)(&e);
    };
  };
  _listeners->continueListener = levelComplete->continueBtn->addEventListener(
      platform::EventType::Click, handler(&PlayState::continueHandler));
  levelComplete->replayBtn->addEventListener(platform::EventType::Click, handler(&PlayState::replayHandler));
  levelComplete->menuBtn->addEventListener(platform::EventType::Click, handler(&PlayState::menuHandler));
  pauseMenu->menuBtn->addEventListener(platform::EventType::Click, handler(&PlayState::menuHandler));
  pauseMenu->resumeBtn->addEventListener(platform::EventType::Click, handler(&PlayState::endPauseHandler));
  pauseButton->addEventListener(platform::EventType::MouseDown, handler(&PlayState::pauseHandler));
  if (pauseMenu->restartBtn) {
    auto call = [self](void (PlayState::*fn)(bool)) {
      return [self, fn](platform::Event&) {
        if (auto s = self.lock()) (static_cast<PlayState&>(*s).*fn)(false);
      };
    };
    pauseMenu->restartBtn->addEventListener(platform::EventType::Click, [self](platform::Event&) {
      if (auto s = self.lock()) static_cast<PlayState&>(*s).restartHandler();
    });
    pauseMenu->settingsBtn->addEventListener(platform::EventType::Click, call(&PlayState::openSettings));
    pauseMenu->helpBtn->addEventListener(platform::EventType::Click, call(&PlayState::openHelp));
  }

  // The level.
  buildLevel(*data);

  // Hint picture of the first levels, in world coordinates.
  for (const Hint& hint : kHints) {
    if (hint.level != level || levelFile()) continue;
    tutoImage = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap(hint.picture, kHintScale * _viewScale));
    tutoImage->setScale(kHintScale);
    tutoImage->setPosition(hint.x, hint.y);
    tutoImage->setMouseEnabled(false);
    tutoImage->setMouseChildren(false);
    gameLayer->addChild(tutoImage);
  }

  // The heroine, on the first planet.
  hero = std::make_shared<Hero>(planets.front(), 300, 100);
  addElement(hero);

  // Parallax start.
  bg->setX(-0.07 * hero->x());
  bgTop->setX(-0.15 * hero->x());

  // The panels' buttons under the keys' focus ring, drawn above the panels.
  _focus = std::make_unique<KeyFocus>(uiLayer);

  if (QBGlobals::DEBUGGER_ENABLED && QBGlobals::game()) {
    const double deathY = lowestPlanetY + deathOffsetY;
    QBGlobals::drawLine(QBGlobals::game()->debugSprite, -1024, deathY, planets.back()->x() + 1024, deathY,
                        0x55555555, 1, 0xFF0000);
  }

  isPlaying = true;
  updateSummary();
  if (_startPaused) pauseHandler();
}

bool PlayState::importLevel(const std::string& text) {
  LevelResult parsed = LevelParser::parse(text, levelName.empty() ? std::string("level") : levelName);
  if (!parsed.ok()) {
    _loadError = parsed.describe();
    return false;
  }
  levelString = text;
  buildLevel(*parsed.level);
  return true;
}

void PlayState::buildLevel(const LevelData& level) {
  // The planets' pictures rasterized as finely as the camera ever shows them.
  _viewScale = std::max(_viewScale, largestViewScale(level));
  Planet::PictureDetail detail{_viewScale, 0};
  for (const PlanetData& p : level.planets) detail.largestDiameter = std::max(detail.largestDiameter, p.diameter);
  for (size_t i = 0; i < level.planets.size(); ++i) {
    const PlanetData& p = level.planets[i];
    auto planet = std::make_shared<Planet>(p.diameter, p.rotateSpeed, 0, 0, p.isSpiked, p.spikesAmount,
                                           p.spikesDelay, p.isShadow, detail);
    planet->setX(p.x);
    planet->setY(p.y);
    planet->index = static_cast<int>(i);
    planets.push_back(planet);
    lowestPlanetY = std::max(lowestPlanetY, p.y);
    addElement(planet, planetGroup);
    if (p.rabbit)
      addElement(std::make_shared<Rabbit>(planet, *p.rabbit, planet->angularVelocity()), itemGroup);
  }
  for (const PointData& c : level.coins) {
    auto coin = std::make_shared<Coin>();
    coin->setX(c.x);
    coin->setY(c.y);
    coins.push_back(coin);
    addElement(coin);
  }
  // Bats.
  for (const PointData& b : level.bats) addElement(std::make_shared<Bat>(b.x, b.y), enemyGroup);
  // Wasps.
  for (const WaspData& w : level.wasps)
    addElement(std::make_shared<Wasp>(w.x, w.y, w.activationRange), enemyGroup);
  // Spiders.
  for (const SpiderData& sp : level.spiders)
    addElement(std::make_shared<Spider>(sp.x, sp.y, sp.distance, sp.delay, sp.duration), enemyGroup);
  for (const PointData& a : level.apples) {
    auto apple = std::make_shared<Apple>(BaseElement::buildCommonArmature("apple"));
    apple->setX(a.x);
    apple->setY(a.y);
    addElement(apple, itemGroup);
  }
  // Walking creatures, bees and smoke bombs. Planet indices were checked with the level.
  auto planetAt = [this](int index) { return planets[static_cast<size_t>(index)]; };
  for (const WolfData& w : level.wolfs) {
    auto planet = planetAt(w.planet);
    addElement(std::make_shared<Wolf>(planet, w.rotation, planet->angularVelocity()), enemyGroup);
  }
  for (const CrowData& c : level.crows)
    addElement(std::make_shared<Crow>(planetAt(c.planet), c.rotation, c.velocity, c.distance), enemyGroup);
  // Bees are in no collision set; each gets a random angle, then a random swing speed.
  for (const BeesData& b : level.bees) {
    for (int i = 0; i < b.quantity; ++i) {
      const double direction = 360 * platform::random();
      const double swing = 180 + 360 * platform::random();
      addElement(std::make_shared<Bees>(planetAt(b.planet), direction, swing));
    }
  }
  for (const BlackWidowData& b : level.blackWidows)
    addElement(std::make_shared<BlackWidow>(planetAt(b.planet), 0, 180, b.speed, b.delay), enemyGroup);
  for (const PointData& p : level.smokeBombs)
    addElement(std::make_shared<CloudTrigger>(p.x, p.y), enemyGroup);
  if (!level.smokeBombs.empty() && screenClouds) screenClouds->buildClouds();

  currentPlanet = planets.front();
  nextPlanet = planets.size() > 1 ? planets[1] : nullptr;
  planetChanged();
}

void PlayState::addElement(const std::shared_ptr<QBBasic>& element, const std::shared_ptr<QBGroup>& set) {
  if (!element) return;
  if (gameLayer) gameLayer->addChild(element);
  add(element);
  if (set) set->add(element);
}

void PlayState::showBrokenLevel() {
  _broken = true;
  isPlaying = false;
  std::cerr << "wickfen: this level cannot be played"
            << (levelName.empty() ? std::string() : " (" + levelName + ")") << ":\n"
            << _loadError << (_loadError.empty() || _loadError.back() == '\n' ? "" : "\n");

  removeChildren();
  auto cover = std::make_shared<platform::Shape>();
  cover->beginFill(0x1d2b3a);
  cover->drawRect(0, 0, Defines::DEFAULT_GAME_RESOLUTION_X, Defines::DEFAULT_GAME_RESOLUTION_Y);
  cover->endFill();
  addChild(cover);
  auto title = std::make_shared<TextField>(760, 60, "This level cannot be played", "", 34);
  title->setPosition(400, 200);
  addChild(title);
  std::string first = _loadError.substr(0, _loadError.find('\n'));
  if (first.size() > 90) first = first.substr(0, 87) + "...";
  auto detail = std::make_shared<TextField>(760, 40, first, "", 16);
  detail->setPosition(400, 260);
  addChild(detail);
  _brokenSteps = 0;
}

// --- Step ---

void PlayState::update() {
  if (_overlay && _overlay->closed()) _overlay.reset();
  if (_overlay) _overlay->refresh();
  if (_broken) {
    // The announcement of a level that cannot be played, then back.
    if (++_brokenSteps >= kBrokenLevelSteps && !_leaving) changeState(destinations().brokenLevel());
    return;
  }
  if (_lost) {
    // The cue of her loss shows on the frozen level; then the same level again.
    if (!_leaving && ++_lostSteps >= DEATH_CUE_STEPS) {
      auto next = std::make_shared<PlayState>();
      next->_startPaused = _pauseAsked;
      changeState(next);
    }
    return;
  }
  if (!isPlaying) return;
  ++_steps;
  // A pointer tap on the pause button pauses; it never makes her jump. Space and Enter tap
  // wherever the pointer rests.
  if (!_keyTapped && pointerOnPauseButton()) mouseClicked = false;
  // Members: pre-update, update, post-update each; she reads the tap here.
  QBState::update();
  // Collisions: her reaction first, the element's second.
  QBGlobals::overlap(hero, enemyGroup);
  QBGlobals::overlap(hero, itemGroup);
  QBGlobals::overlap(hero, planetGroup);

  const double hx = hero->x();
  // Parallax, a new glide every step taking over from the last.
  _bgGlide->to(std::clamp(-BG_PARALLAX * hx, BG_MIN_X, 0.0));
  _bgTopGlide->to(-BG_TOP_PARALLAX * hx);

  // Head-up apples: every slot up to the count, as two apples may come in one step.
  const int lit = std::min(hero->applesCollected + 1, static_cast<int>(applesHud.size()));
  for (int i = 0; i < lit; ++i)
    if (applesHud[static_cast<size_t>(i)]->alpha() < 1) applesHud[static_cast<size_t>(i)]->setAlpha(1);

  // Follow her flight horizontally.
  if (hero->jumping) {
    // Two steps in one frame: the first one's glide has not moved yet, and starting both
    // would move the camera twice in the frame (a visible lurch).
    if (auto last = _follow.lock(); last && !last->hasStarted()) last->kill();
    _follow = Tween::to(content, kFollowSeconds, {{Prop::X, (FOLLOW_ANCHOR_X - hx) * content->scaleX()}},
                        {.ease = platform::Ease::SineOut});
  }

  updateSummary();

  // Loss. Once the level is complete (she may land on spikes out on the last planet) the
  // result stands and nothing restarts.
  if (!_completed && !_leaving && (!hero->alive || hero->y() > lowestPlanetY + deathOffsetY)) lose();

  mouseClicked = false;
  _keyTapped = false;

  if (QBGlobals::DEBUGGER_ENABLED && QBGlobals::game()) {
    auto& debug = QBGlobals::game()->debugSprite;
    debug->setPosition(content->x(), content->y());
    debug->setScaleX(content->scaleX());
    debug->setScaleY(content->scaleY());
  }
}

void PlayState::lose() {
  endLevel();
  auto& sounds = platform::SoundManager::instance();
  sounds.play("fall");
  sounds.play("wolf");
  if (DEATH_CUE_STEPS <= 0) {
    changeState(std::make_shared<PlayState>());
    return;
  }
  _lost = true;
  _lostSteps = 0;
  if (_focus) _focus->hide();
  _deathCue = std::make_unique<DeathCue>(*this);
}

void PlayState::updateSummary() {
  LAST_RUN.complete = _completed;
  LAST_RUN.steps = _steps;
  LAST_RUN.flowers = flowersAttracted();
  LAST_RUN.flowersTotal = static_cast<int>(coins.size());
  if (hero) {
    LAST_RUN.apples = hero->applesCollected + 1;
    LAST_RUN.rabbits = hero->rabbitsCollected;
  }
}

bool PlayState::pointerOnPauseButton() const {
  const platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  if (!stage || !pauseButton) return false;
  const platform::Rect r = pauseButton->getBounds(nullptr);
  const double px = stage->pointerX(), py = stage->pointerY();
  return px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height;
}

int PlayState::flowersAttracted() const {
  return static_cast<int>(
      std::count_if(coins.begin(), coins.end(), [](const auto& c) { return c->attracted; }));
}

bool PlayState::paused() const { return pauseMenu && pauseMenu->visible() && !_completed; }

// --- Camera and completion ---

void PlayState::planetChanged() {
  if (!currentPlanet || planets.empty()) return;
  const int index = currentPlanet->index;
  if (index + 1 >= static_cast<int>(planets.size())) {
    completeLevel();
    return;
  }
  const Planet& c = *currentPlanet;
  nextPlanet = planets[static_cast<size_t>(index) + 1];
  const Planet& n = *nextPlanet;

  double top = 0;
  cameraRect = framing(c.x(), c.y(), c.diameter(), n.x(), n.y(), n.diameter(), &top);
  // Flowers between the two raise the frame's top to keep their headroom in view.
  double raised = top;
  for (const auto& coin : coins) {
    const double fx = coin->x(), fy = coin->y();
    if (c.x() < fx && fx < n.x()) raised = std::min(raised, fy - kFlowerHeadroom);
  }
  cameraRect.y -= top - raised;
  cameraRect.height += top - raised;
  const double s = framingScale(cameraRect);
  Tween::to(content, kFramingSeconds,
            {{Prop::X, kFramingLeft - cameraRect.x * s},
             {Prop::Y, -cameraRect.y},
             {Prop::ScaleX, s},
             {Prop::ScaleY, s}},
            {.ease = platform::Ease::SineOut});
}

QBRect PlayState::framing(double cx, double cy, double cd, double nx, double ny, double nd, double* top) const {
  const double left = cx - cd;
  const double right = nx + nd / 2;
  const double t = std::min(cy - cd / 2, ny - nd / 2);
  const double bottom = std::max(cy + cd / 2, ny + nd / 2);
  if (top) *top = t;
  return QBRect(left + cameraOffset.x, t + cameraOffset.y, right - left + cameraOffset.width,
                bottom - t + cameraOffset.height);
}

double PlayState::framingScale(const QBRect& r) {
  return std::min(QBGlobals::gameWidth / r.width, QBGlobals::gameHeight / r.height);
}

double PlayState::largestViewScale(const LevelData& level) const {
  // The camera starts and ends at scale 1 and otherwise frames two neighbours (a flower above
  // them only makes the frame taller, the scale smaller); between framings it glides from one
  // scale to the other.
  double most = 1;
  for (size_t i = 0; i + 1 < level.planets.size(); ++i) {
    const PlanetData& c = level.planets[i];
    const PlanetData& n = level.planets[i + 1];
    most = std::max(most, framingScale(framing(c.x, c.y, c.diameter, n.x, n.y, n.diameter)));
  }
  return most;
}

void PlayState::completeLevel() {
  if (_completed) return;
  _completed = true;
  listenForTaps(false);
  endLevel();
  // A smoke cover under way clears as it would have: the end of the level stopped its tweens,
  // which would leave it frozen over the window.
  if (screenClouds && screenClouds->cloudy()) screenClouds->cleanScreen();
  // The last planet to the middle, at full size.
  Tween::to(content, kCompletionGlideSeconds,
            {{Prop::X, Defines::DEFAULT_GAME_RESOLUTION_X / 2 - currentPlanet->x()},
             {Prop::ScaleX, 1},
             {Prop::ScaleY, 1}});
  // The record, saved before anything shows; the next level opens.
  const int level = Defines::CURRENTLEVEL;
  const int apples = hero ? hero->applesCollected + 1 : 0;
  const int rabbits = hero ? hero->rabbitsCollected : 0;
  const int attracted = flowersAttracted();
  const bool allFlowers = attracted == static_cast<int>(coins.size());
  if (SharedObjectSaver::REFERENCE)
    SharedObjectSaver::REFERENCE->levelCompleted(level, apples, rabbits, allFlowers);
  else
    SharedObjectSaver::DATA.recordCompletion(level, apples, rabbits, allFlowers);
  Defines::setCurrentLevel(level, Defines::LevelMove::Completed);
  updateSummary();

  uiLayer->addChild(levelComplete);
  levelComplete->setVisible(true);
  openPanelTextures(*levelComplete, hiddenMoreGames(*levelComplete));
  _windowTextures = true;
  pauseButton->setVisible(false);
  isPlaying = false;
  showPauseMenu(false);

  // After the last level of the game: a black cover, then the ending.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  if (Defines::CURRENTLEVEL == LEVEL_COUNT) {
    ending = destinations().ending();
    if (ending) ending->prepare();
    blackSquare = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDBlackSquare"));
    blackSquare->setWidth(Defines::DEFAULT_GAME_RESOLUTION_X);
    blackSquare->setHeight(Defines::DEFAULT_GAME_RESOLUTION_Y);
    blackSquare->setAlpha(0);
    addChild(blackSquare);
    Tween::to(blackSquare, kEndingCoverFade, {{Prop::Alpha, 1}},
              {.delay = kEndingCoverDelay,
               .onComplete =
                   [self] {
                     if (auto s = self.lock()) static_cast<PlayState&>(*s).showEnding();
                   },
               .owner = self});
  }

  // The window fades in, then counts up the result.
  const int total = static_cast<int>(coins.size());
  const int heroApples = hero ? hero->applesCollected : -1;
  std::weak_ptr<platform::DisplayObject> window = levelComplete;
  Tween::fromTo(levelComplete, kWindowFade, {{Prop::Alpha, 0}}, {{Prop::Alpha, 1}},
                {.onComplete =
                     [window, total, attracted, rabbits, heroApples] {
                       if (auto w = window.lock())
                         static_cast<LevelCompleteWindow&>(*w).show(total, attracted, rabbits, heroApples);
                     },
                 .owner = self});

  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-game-end");
  // The level music the window's buttons start next is kept ready (a new chapter's decoded).
  sounds.prepare("music-game");
}

void PlayState::endLevel() {
  listenForTaps(false);
  isPlaying = false;
  platform::Tweens::killAll();
}

// --- Element hooks ---

void PlayState::addDust() {
  if (!hero) return;
  // One puff per run, made at the first landing and replayed at every later one.
  if (!_dust) {
    _dust = std::make_shared<Dust>();
    addElement(_dust);
  }
  if (hero->planet) _dust->heroLanded(*hero, *hero->planet);
  platform::SoundManager::instance().play("dust");
}

void PlayState::addGhostAt(const std::shared_ptr<Planet>& planet) {
  if (!planet || !hero) return;
  // She has just settled: her origin is the planet's centre and her rotation her landing angle.
  auto ghost = std::make_shared<Ghost>(planet, 1, planet->angularVelocity(), kGhostCrawlVelocity);
  addElement(ghost, enemyGroup);
  ghost->setX(hero->x());
  ghost->setY(hero->y());
  ghost->setRotation(hero->rotation());
  // Her double runs in place the way she runs.
  if (ghost->body && hero->body) ghost->body->setFacing(hero->body->facing());
  ghost->setCrawl();
}

void PlayState::cloudScreen() {
  if (screenClouds) screenClouds->cloudScreen();
}

// --- Input ---

void PlayState::listenForTaps(bool on) {
  if (on == _tapsOn) return;
  _tapsOn = on;
  if (on) {
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    _listeners->tapListener = addEventListener(platform::EventType::MouseDown, [self](platform::Event& e) {
      if (auto s = self.lock()) static_cast<PlayState&>(*s).mouseClick(&e);
    });
  } else {
    removeEventListener(_listeners->tapListener);
  }
}

void PlayState::listenForKeys() {
  platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  if (!stage) return;
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  _listeners->keyListener = stage->addEventListener(platform::EventType::KeyDown, [self](platform::Event& e) {
    if (auto s = self.lock()) static_cast<PlayState&>(*s).onKey(e.keyCode);
  });
  _listeners->keyStage = stage->weak_from_this();
}

KeyFocus* PlayState::panelFocus() {
  if (!_focus) return nullptr;
  int panel = 0;
  if (paused())
    panel = 1;
  else if (_completed && levelComplete && levelComplete->buttonsShown())
    panel = 2;
  if (panel != _focusPanel) {
    _focusPanel = panel;
    _focus->hide();
    std::vector<KeyFocus::Item> items;
    auto item = [](const std::shared_ptr<platform::DisplayObject>& node) {
      std::weak_ptr<platform::DisplayObject> weak = node;
      return KeyFocus::Item{weak, [weak] {
                              if (auto n = weak.lock()) click(n);
                            }};
    };
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    auto opener = [self](const std::shared_ptr<platform::DisplayObject>& node, void (PlayState::*fn)(bool)) {
      return KeyFocus::Item{node, [self, fn] {
                              if (auto s = self.lock()) (static_cast<PlayState&>(*s).*fn)(true);
                            }};
    };
    if (panel == 1 && pauseMenu->restartBtn)
      // The desktop's panel in screen order: the sound row, then the buttons' row.
      items = {opener(pauseMenu->settingsBtn, &PlayState::openSettings), item(pauseMenu->muteButton),
               opener(pauseMenu->helpBtn, &PlayState::openHelp),
               item(pauseMenu->menuBtn),     item(pauseMenu->moregamesBtn), item(pauseMenu->restartBtn),
               item(pauseMenu->resumeBtn)};
    else if (panel == 1)
      items = {item(pauseMenu->menuBtn), item(pauseMenu->muteButton), item(pauseMenu->moregamesBtn),
               item(pauseMenu->resumeBtn)};
    else if (panel == 2)
      items = {item(levelComplete->replayBtn), item(levelComplete->menuBtn),
               item(levelComplete->moregamesBtn), item(levelComplete->continueBtn)};
    // Resume, or continue, first.
    const int first = items.empty() ? 0 : static_cast<int>(items.size()) - 1;
    _focus->setItems(std::move(items), first);
  }
  return panel ? _focus.get() : nullptr;
}

void PlayState::onKey(int keyCode) {
  using namespace platform;
  if (_overlay && !_overlay->closed()) {
    _overlay->onKey(keyCode);
    return;
  }
  KeyFocus* focus = panelFocus();
  switch (keyCode) {
    case Key::Space:
    case Key::Enter:
      if (focus) {
        focus->show();
        focus->choose();
      } else {
        if (_tapsOn) _keyTapped = true;
        mouseClick();
      }
      break;
    case Key::Left:
    case Key::Up:
      if (focus) focus->move(-1);
      break;
    case Key::Right:
    case Key::Down:
      if (focus) focus->move(1);
      break;
    case Key::Escape:
    case Key::Start:
      if (paused())
        endPauseHandler();
      else
        pauseHandler();
      break;
    case 'R':
      restartHandler();
      break;
    default:
      break;
  }
}

void PlayState::restartHandler() {
  if (_leaving || _broken) return;
  if (_completed) {
    if (levelComplete && levelComplete->buttonsShown()) replayHandler();
    return;
  }
  // The same level from its start, as after a fall, with no sound of one and nothing recorded.
  endLevel();
  changeState(std::make_shared<PlayState>());
}

void PlayState::openOverlay(const std::function<std::shared_ptr<OverlayPanel>()>& make, bool byKey) {
  if (!paused() || _leaving || (_overlay && !_overlay->closed())) return;
  _overlay = make();
  uiLayer->addChild(_overlay);
  if (byKey) _overlay->showFocus();
}

void PlayState::openSettings(bool byKey) {
  openOverlay([] { return std::make_shared<SettingsPanel>(); }, byKey);
}

void PlayState::openHelp(bool byKey) {
  openOverlay([] { return std::make_shared<HelpPanel>(); }, byKey);
}

void PlayState::mouseClick(platform::Event*) {
  if (_tapsOn) mouseClicked = true;
}

template <typename Panel>
const platform::DisplayObject* PlayState::hiddenMoreGames(const Panel& panel) {
  // Without a publisher's page the panels' more-games button stays hidden.
  return Defines::LINK_SPONSOR().empty() ? panel.moregamesBtn.get() : nullptr;
}

void PlayState::openPanelTextures(const platform::DisplayObject& panel, const platform::DisplayObject* hidden) {
  ResourceData::makeTextures(panel, hidden);
}

void PlayState::showPauseMenu(bool shown) {
  if (!pauseMenu || shown == _pauseTextures) {
    if (pauseMenu) pauseMenu->setVisible(shown);
    return;
  }
  _pauseTextures = shown;
  if (shown)
    openPanelTextures(*pauseMenu, hiddenMoreGames(*pauseMenu));
  else
    ResourceData::dropTextures(*pauseMenu, hiddenMoreGames(*pauseMenu));
  pauseMenu->setVisible(shown);
}

void PlayState::pauseHandler(platform::Event*) {
  if (_lost && !_leaving && !_broken) _pauseAsked = true;
  if (!pauseButton || !pauseButton->visible() || _completed || _leaving || _broken || _lost) return;
  mouseClicked = false;
  _keyTapped = false;
  showPauseMenu(true);
  pauseButton->setVisible(false);
  isPlaying = false;
  if (QBGame* game = QBGlobals::game()) game->setRestingFramerate(PAUSED_FRAMERATE);
}

void PlayState::endPauseHandler(platform::Event*) {
  if (!paused() || _leaving) return;
  if (_focus) _focus->hide();
  mouseClicked = false;
  _keyTapped = false;
  showPauseMenu(false);
  pauseButton->setVisible(true);
  isPlaying = true;
  if (QBGame* game = QBGlobals::game()) game->setRestingFramerate(0);
}

void PlayState::onFocus() {}

void PlayState::onFocusLost() { pauseHandler(); }

// --- Leaving ---

void PlayState::continueHandler(platform::Event*) {
  if (_leaving || !_completed || !levelComplete) return;
  auto& btn = levelComplete->continueBtn;
  btn->removeEventListener(_listeners->continueListener);
  Tween::to(btn, kPulseSeconds, {{Prop::Scale, kPulseScale}},
            {.repeat = 1, .yoyo = true, .aboutCentre = true});
  finishContinue();
}

void PlayState::finishContinue() {
  _leaving = true;
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  if (Defines::CURRENTLEVEL % Defines::LEVELS_PER_WORLD != 0) {
    continueToEnd();
    return;
  }
  // The world's last level was done.
  sounds.play("music-main", 1, true);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(kLeaveDelay,
                                [self] {
                                  if (auto s = self.lock())
                                    static_cast<PlayState&>(*s).changeState(destinations().selectWorld());
                                },
                                {.owner = self});
}

void PlayState::continueToEnd() {
  _leaving = true;
  platform::SoundManager::instance().play("music-game", 1, true);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(kLeaveDelay,
                                [self] {
                                  if (auto s = self.lock())
                                    static_cast<PlayState&>(*s).changeState(std::make_shared<PlayState>());
                                },
                                {.owner = self});
}

void PlayState::replayHandler(platform::Event*) {
  if (_leaving || !_completed) return;
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  Defines::setCurrentLevel(Defines::CURRENTLEVEL - 1);  // back to the level just completed
  sounds.play("music-game", 1, true);
  changeState(std::make_shared<PlayState>());
}

void PlayState::menuHandler(platform::Event*) {
  if (_leaving) return;
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-main", 1, true);
  changeState(destinations().selectLevel());
}

void PlayState::changeState(std::shared_ptr<QBState> next) {
  isPlaying = false;
  _leaving = true;
  QBGlobals::switchState(std::move(next));
}

void PlayState::showEnding() { changeState(ending ? ending : destinations().ending()); }

// --- Teardown ---

void PlayState::destroy() {
  if (_overlay) _overlay->close();
  _overlay.reset();
  // The panels' textures go with the level: the next one shares their pictures, not shown yet.
  showPauseMenu(false);
  if (_windowTextures && levelComplete) ResourceData::dropTextures(*levelComplete, hiddenMoreGames(*levelComplete));
  _windowTextures = false;
  if (auto s = _listeners->keyStage.lock()) s->removeEventListener(_listeners->keyListener);
  _listeners->keyStage.reset();
  listenForTaps(false);
  QBState::destroy();
  for (const auto& set : {enemyGroup, itemGroup, planetGroup})
    if (set) set->clear();
  hero.reset();
  currentPlanet.reset();
  nextPlanet.reset();
  planets.clear();
  coins.clear();
  applesHud.clear();
  _dust.reset();
  _focus.reset();
  _deathCue.reset();
}
