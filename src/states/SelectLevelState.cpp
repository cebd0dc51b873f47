/*
 * Builds the screen on which a level of the current world is picked and carries the choice through
 * to the next screen. create lays out the buttons and gives mouse and keys the same handlers. An
 * open button leads to levelSelected, which readies the next screen in _next and pulses the
 * button; when the pulse ends, buttonAnimated stores the level, changes the music and switches the
 * state. A closed one leads to levelRefused, and the screen stays. _leaving is set by the first
 * choice or step back and blocks later ones.
 */
#include "states/SelectLevelState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/tween/Tween.h"
#include "plugins/SharedObjectSaver.h"
#include "states/PlayState.h"
#include "states/SelectWorldState.h"
#include "states/StoryScenes.h"
#include "ui/HintLine.h"
#include "ui/KeyFocus.h"
#include "ui/LevelButton.h"
#include "ui/MuteButton.h"
#include "ui/PictureButton.h"
#include "ui/RabbitCounter.h"

#include <string>
#include <utility>

namespace {

using platform::Prop;
using platform::Tween;

constexpr double W = Defines::DEFAULT_GAME_RESOLUTION_X;
// The grid: a cursor from (30, 110), 118 to the right per button; the second row 135 lower
// from x 70; even buttons 20 higher.
constexpr double kStartX = 30, kStartY = 110, kStepX = 118, kRowStep = 135, kSecondRowX = 70, kLift = 20;
constexpr double kButtonScale = 0.9;
// Buttons in a row: create breaks the grid after this many, and onKey moves the focus by it to go
// one row up or down.
constexpr int kRow = 6;

// The picture takes no mouse input, neither itself nor through its child, so an ornament cannot
// swallow clicks.
std::shared_ptr<platform::DisplayObject> holder(const char* picture, double x, double y) {
  auto h = std::make_shared<platform::DisplayObject>();
  h->addChild(ResourceData::getBitmap(picture));
  h->setPosition(x, y);
  h->setMouseEnabled(false);
  h->setMouseChildren(false);
  return h;
}

}  // namespace

// Both are defined here because the header only forward-declares KeyFocus, and a unique_ptr member
// needs the complete type where it is destroyed.
SelectLevelState::SelectLevelState() = default;
SelectLevelState::~SelectLevelState() = default;

std::shared_ptr<QBState> SelectLevelState::stateForLevel(int level) {
  // The first level of each chapter (0, 12, 24, 36, 48) goes through that chapter's story
  // scene, which starts the level when it ends; every other level goes straight to play.
  if (auto intro = introForLevel(level)) return intro;
  return std::make_shared<PlayState>();
}

void SelectLevelState::create() {
  auto bg = std::make_shared<QBArmature>(
      ResourceData::selectWorlds()->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME));
  bg->setWidth(QBGlobals::gameWidth);
  bg->setHeight(QBGlobals::gameHeight);
  addChild(bg);

  cloud = holder("FHDLevelSelectCloud", 30, 20);
  addChild(cloud);
  Tween::fromTo(cloud, 3, {{Prop::Alpha, 0}}, {{Prop::Alpha, 1}});
  title = holder("FHDLevelSelectTitle2", 280, 15);
  addChild(title);
  Tween::fromTo(title, 1.5, {{Prop::Alpha, 0}}, {{Prop::Alpha, 1}});

  // The buttons have a layer of their own, so that the grid can be scaled below without touching
  // the back button, counter and hint in hudLayer.
  buttonsLayer = std::make_shared<platform::DisplayObject>();
  hudLayer = std::make_shared<platform::DisplayObject>();
  addChild(buttonsLayer);
  addChild(hudLayer);

  // Handlers stored in child objects hold the screen weakly; a shared pointer there would form a
  // cycle. weak_from_this needs an owning shared_ptr to exist already, so this cannot move to the
  // constructor.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  const GameStats& data = SharedObjectSaver::DATA;
  // A chapter whose first level is open and not yet won: its story scene is most likely what
  // comes next, so its pictures are readied while the player looks here.
  const int first = Defines::CURRENTWORLD * Defines::LEVELS_PER_WORLD;
  // The bound on first + 1 keeps both isOpen calls within the record. The scene made here is
  // dropped at once, and levelSelected makes its own later.
  if (first >= 0 && first + 1 < GameStats::LEVEL_COUNT && data.isOpen(first) && !data.isOpen(first + 1))
    if (auto intro = introForLevel(first)) intro->prepare();
  double x = kStartX, y = kStartY;
  for (int i = 0; i < BUTTONS; ++i) {
    const int L = Defines::CURRENTWORLD * Defines::LEVELS_PER_WORLD + i;
    const bool inRecord = L >= 0 && L < GameStats::LEVEL_COUNT;
    // A negative apple count marks a closed level. Indexes outside the record get -1 too, so they
    // show as closed and the arrays are not read for them.
    const int apples = inRecord ? data.level_apples[L] : -1;
    const bool closed = apples < 0;
    auto button = std::make_shared<LevelButton>(closed, apples, inRecord ? data.level_rabbits[L] : 0,
                                                inRecord ? data.level_flowers[L] : 0, L);
    button->level = L;
    button->setPosition(x, y);
    // Levels count from 0 but are shown from 1: with twelve levels to a world, the first button of
    // world 1 has L = 12 and reads 13.
    button->label->setText(std::to_string(L + 1));
    x += kStepX;
    button->setScale(kButtonScale);
    // The lift moves this button, not the cursor: button 0 ends at (30, 90), button 1 at (148,
    // 110), and button 6 opens the second row at (70, 225).
    if (i % 2 == 0) button->setY(button->y() - kLift);
    if (i == kRow - 1) {
      y += kRowStep;
      x = kSecondRowX;
    }
    button->background->setWidth(LevelButton::FACE_SIZE);
    button->background->setHeight(LevelButton::FACE_SIZE);
    buttonsLayer->addChild(button);
    // The buttons fade in one after another: the first starts at 0.5 s, the last (i = 11) at 0.5 +
    // 0.77 = 1.27 s.
    Tween::fromTo(button, 1.5, {{Prop::Alpha, 0}}, {{Prop::Alpha, 1}}, {.delay = 0.5 + i * 0.07});
    std::weak_ptr<LevelButton> weakButton = button;
    button->addEventListener(platform::EventType::Click, [self, weakButton, closed](platform::Event&) {
      auto s = self.lock();
      auto b = weakButton.lock();
      if (!s || !b) return;
      auto& state = static_cast<SelectLevelState&>(*s);
      if (closed)
        state.levelRefused(b);
      else
        state.levelSelected(b);
    });
    buttons.push_back(button);
  }

  backButton = pictureButton("FHDLevelCompleteContinue1", "FHDLevelCompleteContinue2");
  hudLayer->addChild(backButton);
  backButton->setScale(0.8);
  backButton->setPosition(790, 90);
  backButton->setRotation(180);
  backButton->addEventListener(platform::EventType::Click, [self](platform::Event&) {
    if (auto s = self.lock()) static_cast<SelectLevelState&>(*s).backHandler();
  });

  muteButton =
      std::make_shared<MuteButton>(ResourceData::getBitmap("Mute2On"), ResourceData::getBitmap("Mute2Off"));
  muteButton->setScale(0.5);
  muteButton->setPosition(5, 5);
  addChild(muteButton);

  rabbitCounter = std::make_shared<RabbitCounter>();
  rabbitCounter->setPosition(15, 420);
  rabbitCounter->setScale(0.7);
  hudLayer->addChild(rabbitCounter);

  hint = std::make_shared<HintLine>();
  // Right of the counter, along the bottom.
  hint->setPosition(W / 2 + 90, 452);
  hudLayer->addChild(hint);

  // At r = 0.75 the back button moves left by W / 4 and the title by W / 8, while the grid shrinks
  // to 0.75. At r = 1 nothing changes.
  const double r = Defines::GAME_SCALE_RATIO_X;
  const double bgWidth = W;
  backButton->setX(backButton->x() - bgWidth * (1 - r));
  title->setX(title->x() - bgWidth * (1 - r) / 2);
  buttonsLayer->setScale(r);

  // Keys: the twelve levels (closed ones cannot be focused), then the back button.
  _focus = std::make_unique<KeyFocus>(hudLayer);
  std::vector<KeyFocus::Item> items;
  for (const auto& b : buttons) {
    std::weak_ptr<LevelButton> weakButton = b;
    std::function<void()> choose;
    if (!b->closed())
      choose = [self, weakButton] {
        auto s = self.lock();
        auto button = weakButton.lock();
        if (s && button) static_cast<SelectLevelState&>(*s).levelSelected(button);
      };
    // Closed buttons are listed too, with an empty action, so that an item's index equals its
    // button's. The furthest index below and the row step in onKey rely on this.
    items.push_back({b, choose});
  }
  items.push_back({backButton, [self] {
                     if (auto s = self.lock()) static_cast<SelectLevelState&>(*s).backHandler();
                   }});
  // The furthest open level of the world is where a player most likely goes on.
  int furthest = 0;
  for (int i = 0; i < BUTTONS; ++i)
    if (!buttons[i]->closed()) furthest = i;
  _focus->setItems(std::move(items), furthest);
  // Comes after the focus is set up, because onKey uses _focus without testing it.
  _keys.listen([self](int key) {
    if (auto s = self.lock()) static_cast<SelectLevelState&>(*s).onKey(key);
  });
}

void SelectLevelState::update() {
  QBState::update();
  if (_focus) _focus->refresh();
}

void SelectLevelState::levelSelected(const std::shared_ptr<LevelButton>& button) {
  // Stops a second click or key press during the pulse from preparing another screen and running
  // buttonAnimated twice.
  if (_leaving || button->closed()) return;
  _leaving = true;
  _next = stateForLevel(button->level);
  _next->prepare();
  // The chapter's music is decoded while the button pulses, so that it starts with the level.
  platform::SoundManager::instance().prepareArrangement("music-game", Defines::levelMusicFor(button->level));
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  std::weak_ptr<LevelButton> weakButton = button;
  // Read before the first tween changes it, so that the second can return the button to the same
  // scale. The second waits for the first, so the level starts 0.1 + 0.1 = 0.2 s after the choice.
  const double base = button->scaleX();
  Tween::to(button, PULSE_SECONDS, {{Prop::Scale, PULSE_SCALE}}, {.aboutCentre = true});
  Tween::to(button, PULSE_SECONDS, {{Prop::Scale, base}},
            {.delay = PULSE_SECONDS,
             .aboutCentre = true,
             .onComplete =
                 [self, weakButton] {
                   auto s = self.lock();
                   auto b = weakButton.lock();
                   if (s && b) static_cast<SelectLevelState&>(*s).buttonAnimated(b);
                 },
             .owner = self});
}

void SelectLevelState::levelRefused(const std::shared_ptr<LevelButton>& button) {
  if (_leaving || !button->closed()) return;
  button->shake().start();
  platform::SoundManager::instance().play("locked");
  // Levels open one after another: the one before it is the one to finish.
  const int level = button->level;
  // The level counts from 0, so it equals the shown number of the one before: 5 gives "Finish
  // level 5 to open level 6". Level 0 has none before it and gets the plain line.
  if (hint)
    hint->show(level > 0 ? "Finish level " + std::to_string(level) + " to open level " + std::to_string(level + 1)
                         : "This level is not open yet");
}

void SelectLevelState::buttonAnimated(const std::shared_ptr<LevelButton>& button) {
  // PlayState is constructed without a level, so the choice goes into Defines before the switch.
  Defines::setCurrentLevel(button->level);
  auto& sounds = platform::SoundManager::instance();
  // Must precede play, or the new music would be stopped as well.
  sounds.stopAll();
  sounds.play("music-game", 1, true);
  // The exchange empties _next, so this screen keeps no hold on its successor. Without a readied
  // screen, one is made here.
  QBGlobals::switchState(_next ? std::exchange(_next, nullptr) : stateForLevel(button->level));
}

void SelectLevelState::backHandler() {
  if (_leaving) return;
  _leaving = true;
  QBGlobals::switchState(std::make_shared<SelectWorldState>());
}

void SelectLevelState::onKey(int keyCode) {
  using namespace platform;
  if (_leaving) return;
  switch (keyCode) {
    case Key::Left:
      _focus->move(-1);
      break;
    case Key::Right:
      _focus->move(1);
      break;
    case Key::Up:
      _focus->move(-kRow);
      break;
    case Key::Down:
      _focus->move(kRow);
      break;
    case Key::Enter:
    case Key::Space:
    case Key::Start:
      _focus->show();
      _focus->choose();
      break;
    case Key::Escape:
      backHandler();
      break;
    default:
      break;
  }
}

void SelectLevelState::destroy() {
  // Keys stop first, because onKey would otherwise use _focus after it is gone.
  _keys.stop();
  _focus.reset();
  QBState::destroy();
  buttons.clear();
  backButton.reset();
  muteButton.reset();
  rabbitCounter.reset();
  cloud.reset();
  title.reset();
}
