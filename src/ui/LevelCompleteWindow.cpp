/*
 * Plays the reveal of a finished level's results. The constructor lays out the pictures, texts and
 * buttons in their starting state, with the full apples, the caught rabbit and the buttons hidden.
 * show() clamps and stores the results, then schedules the steps on one timeline. Its callbacks do
 * the rest: setTempFlowers redraws the counter, checkRabbit ends the sound and swaps the rabbit,
 * showAppleSequence pops an apple and showButtons offers the choices.
 */
#include "ui/LevelCompleteWindow.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/display/Shape.h"
#include "ui/PanelDim.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Prop;
using platform::Tween;

// The button starts hidden; showButtons makes it visible at the end of the reveal.
std::shared_ptr<HoverButton> button(const char* up, const char* over, double x, double y) {
  auto b = std::make_shared<HoverButton>(ResourceData::getBitmapLater(up), "", ResourceData::getBitmapLater(up),
                                         ResourceData::getBitmapLater(over));
  b->setPosition(x, y);
  b->setVisible(false);
  return b;
}

std::shared_ptr<platform::Bitmap> picture(const char* name, double x, double y, bool visible = true) {
  auto p = ResourceData::getBitmapLater(name);
  p->setPosition(x, y);
  p->setVisible(visible);
  p->setMouseEnabled(false);
  return p;
}

// The end of the last apple's pop, counted from its start.
constexpr double kAppleGrow = 0.2;
constexpr double kAppleSettle = 0.8;
constexpr double kButtonFade = 0.5;
constexpr double kHopHeight = 15;
constexpr double kHopSeconds = 0.4;
constexpr int kTitleSize = 36;

}  // namespace

LevelCompleteWindow::LevelCompleteWindow() {
  addChild(panelDim(185, 10));
  bg = ResourceData::getBitmapLater("FHDLevelCompleteWindow");
  bg->setMouseEnabled(false);
  addChild(bg);

  replayBtn = button("FHDLevelCompleteReplay1", "FHDLevelCompleteReplay2", 22, 270);
  menuBtn = button("FHDLevelCompleteBack1", "FHDLevelCompleteBack2", 137, 270);
  moregamesBtn = button("FHDLevelCompleteMore1", "FHDLevelCompleteMore2", 252, 270);
  continueBtn = button("FHDLevelCompleteContinue1", "FHDLevelCompleteContinue2", 367, 270);
  for (const auto& b : {replayBtn, menuBtn, moregamesBtn, continueBtn}) addChild(b);
  moregamesBtn->addEventListener(platform::EventType::Click,
                                 [](platform::Event& e) { Defines::gotoSponsor(&e); });

  const double appleX[] = {140, 210, 280};
  // Pointers to the members let one loop fill all six. Within each pair the empty apple is added
  // first, so the full one covers it.
  std::shared_ptr<platform::Bitmap>* empty[] = {&apple1b, &apple2b, &apple3b};
  std::shared_ptr<platform::Bitmap>* full[] = {&apple1a, &apple2a, &apple3a};
  for (int i = 0; i < 3; ++i) {
    *empty[i] = picture("FHDLevelCompleteApple2", appleX[i], 190);
    *full[i] = picture("FHDLevelCompleteApple1", appleX[i], 190, false);
    (*full[i])->setSmoothing(true);
    addChild(*empty[i]);
    addChild(*full[i]);
  }

  flower = picture("FHDLevelCompleteFlower", 150, 90);
  // The panel starts as if the rabbit was missed; checkRabbit swaps the two pictures when it was
  // caught.
  rabbit1 = picture("FHDLevelCompleteRabbit1", 260, 90, false);
  rabbit2 = picture("FHDLevelCompleteRabbit2", 255, 80);
  addChild(flower);
  addChild(rabbit1);
  addChild(rabbit2);

  flowersText = std::make_shared<TextField>(110, 60, "");
  flowersText->setPosition(175, 160);
  // Halves the 110 by 60 box to 55 by 30 units on the panel, and its letters with it.
  flowersText->setScale(0.5);
  flowersText->setMouseEnabled(false);
  flowersText->setMouseChildren(false);
  addChild(flowersText);

  // Sized so that the longest title ("Level 60 completed") stays on the panel's banner.
  titleText = std::make_shared<TextField>(
      380, 90, "Level " + std::to_string(Defines::CURRENTLEVEL + 1) + " completed", "", kTitleSize);
  titleText->setPosition(245, 60);
  titleText->setMouseEnabled(false);
  titleText->setMouseChildren(false);
  addChild(titleText);
}

LevelCompleteWindow::~LevelCompleteWindow() {
  // The timeline's callbacks hold the bare address of this window, so they must not run once it is
  // gone.
  if (_timeline) _timeline->kill();
  // A count cut short (its timeline killed) must not leave the loop playing.
  stopFlowerSound();
}

std::string LevelCompleteWindow::flowersShown() const { return flowersText->text(); }

// The tween passes fractions, and 3.7 shows as 3. The tiny addition keeps a value short only by
// rounding, such as 2.9999999999, from showing as 2.
void LevelCompleteWindow::setTempFlowers(double v) {
  // A whole number of flowers at every moment of the count.
  _tempFlowers = static_cast<int>(std::floor(v + 1e-9));
  flowersText->setText(std::to_string(_tempFlowers) + "/" + std::to_string(_totalFlowers));
}

void LevelCompleteWindow::show(int totalFlowers, int collectedFlowers, int rabbits, int apples) {
  if (_shown) return;
  _shown = true;
  _totalFlowers = std::max(totalFlowers, 0);
  // The total is raised to at least 0 first because std::clamp needs a lower bound no greater than
  // the upper one. With a total of 15, 20 collected becomes 15.
  _collectedFlowers = std::clamp(collectedFlowers, 0, _totalFlowers);
  _rabbits = std::max(rabbits, 0);
  _apples = std::clamp(apples, -1, 2);

  _tempFlowers = 0;
  setTempFlowers(0);
  // The counting sound loops while the count runs, one tick a counted flower; checkRabbit
  // ends it before the tick of a flower beyond the count.
  if (_collectedFlowers > 0)
    _flowerSound = platform::SoundManager::instance().playArrangement("flower", Defines::FLOWER_COUNT, 1, true);

  // The window must already be owned by a shared_ptr here, or this weak pointer is empty; the
  // reveal therefore cannot be started from the constructor.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  _timeline = platform::Timeline::create({.owner = self});
  // For example, 12 flowers and _apples at 2 end the count at 0.6 s, pop the apples at 1.6, 2.1
  // and 2.6 s and bring the buttons at 1.6 + 1.4 = 3 s. With no flowers countEnd is 0: the tween
  // is left out, but the callbacks are still added, so the later steps follow as usual.
  const double countEnd = _collectedFlowers * COUNT_SECONDS_PER_FLOWER;
  if (_collectedFlowers > 0) {
    _timeline->add(Tween::toValue(
                       self, [this] { return static_cast<double>(_tempFlowers); },
                       [this](double v) { setTempFlowers(v); }, countEnd, _collectedFlowers,
                       {.ease = platform::Ease::Linear, .property = &_tempFlowers}),
                   0);
  }
  // The counter lands exactly on the count whatever the last frame's time.
  _timeline->addCallback([this] { setTempFlowers(_collectedFlowers); }, countEnd);
  _timeline->addLabel("rabbit", countEnd);
  _timeline->addCallback([this] { checkRabbit(); }, countEnd);

  const double applesAt = countEnd + RABBIT_TO_APPLES;
  _timeline->addLabel("apples", applesAt);
  const std::shared_ptr<platform::Bitmap>* full[] = {&apple1a, &apple2a, &apple3a};
  const std::shared_ptr<platform::Bitmap>* empty[] = {&apple1b, &apple2b, &apple3b};
  // _apples is the index of the last apple gathered: -1 skips the loop, 0 pops one and 2 pops all
  // three.
  for (int i = 0; i <= _apples; ++i) {
    auto a = *full[i];
    auto b = *empty[i];
    _timeline->addCallback([this, a, b] { showAppleSequence(a, b); }, applesAt + APPLE_GAP * i);
  }
  // Without the max, -1 would put the buttons 0.7 s before the "apples" label; with it, no apple
  // and one apple give the same time.
  const double buttonsAt = applesAt + BUTTONS_PER_APPLE * std::max(_apples, 0);
  _timeline->addLabel("buttons", buttonsAt);
  _timeline->addCallback([this] { showButtons(); }, buttonsAt);
}

void LevelCompleteWindow::stopFlowerSound() {
  platform::SoundManager::instance().stop(_flowerSound);
  // Forgets the handle, so the destructor's call after a finished count does not name the ended
  // sound again.
  _flowerSound = platform::NO_SOUND;
}

void LevelCompleteWindow::checkRabbit() {
  stopFlowerSound();
  if (_rabbits <= 0) return;
  rabbit2->setVisible(false);
  rabbit1->setVisible(true);
  // The single repeat with yoyo plays the hop backwards: from y 90 up to 75 and home again, 0.8 s
  // in all.
  Tween::to(rabbit1, kHopSeconds, {{Prop::Y, platform::rel(-kHopHeight)}}, {.repeat = 1, .yoyo = true});
}

void LevelCompleteWindow::showAppleSequence(const std::shared_ptr<platform::Bitmap>& full,
                                            const std::shared_ptr<platform::Bitmap>& empty) {
  if (!full) return;
  full->setVisible(true);
  if (empty) empty->setVisible(false);
  platform::SoundManager::instance().play("apple");
  std::weak_ptr<platform::DisplayObject> node = full;
  // Both stages drive the same scale, so the second starts only when the first completes: up to
  // 1.2 in 0.2 s, then back to 1 in 0.8 s, where BackOut dips slightly below 1 before settling.
  // The callback holds the picture weakly and so does not keep it alive.
  Tween::to(full, kAppleGrow, {{Prop::Scale, 1.2}},
            {.aboutCentre = true, .onComplete = [node] {
               Tween::to(node, kAppleSettle, {{Prop::Scale, 1}},
                         {.ease = platform::Ease::BackOut, .aboutCentre = true});
             }});
}

void LevelCompleteWindow::showButtons() {
  // After the last level of the game the ending follows instead.
  if (Defines::CURRENTLEVEL == Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD) return;
  _buttonsShown = true;
  const bool moreGames = !Defines::LINK_SPONSOR().empty();
  if (!moreGames) {
    // Three buttons share the row evenly, centred where the four stand, with no hole.
    const double centre = (replayBtn->x() + continueBtn->x()) / 2, step = continueBtn->x() - menuBtn->x();
    // The centre and the step are read before this first move, since they are worked out from
    // positions that change here.
    replayBtn->setX(centre - step);
    menuBtn->setX(centre);
    continueBtn->setX(centre + step);
  }
  for (const auto& b : {continueBtn, replayBtn, moregamesBtn, menuBtn}) {
    // Without a publisher's page the more-games button would do nothing: it stays hidden.
    if (b == moregamesBtn && !moreGames) continue;
    b->setVisible(true);
    Tween::fromTo(b, kButtonFade, {{Prop::Alpha, 0}}, {{Prop::Alpha, 1}});
  }
}
