/*
 * Runs the scrolling credits and an alternative version with a song, then goes to the screen that
 * menuScreen makes. create() builds the layers and starts the tweens, the mouse listeners and a
 * timed close. A click closes early, while a long drag leads to love(), which restarts the scene
 * with the song and its own timed close. Click and timers meet in sequenceCompleted(), whose fade
 * to black ends in endScene(). Deferred callbacks hold weak pointers, so they do nothing once the
 * screen is gone.
 */
#include "states/CreditsState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "states/MenuState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using platform::Ease;
using platform::Prop;
using platform::Tween;
using platform::Tweens;

namespace {

constexpr double kLayerScale = 1.15;
constexpr double kLayerEndScale = 0.85;
constexpr double kZoomTime = 60;
constexpr double kMoonX = -200;
constexpr double kMoonEndX = 150;
constexpr int kFontSize = 35;
// The leadings are those of a label font whose lines lie 2.5 × its size apart (88 units at 35);
// the game's font sets them 1.25 × its size apart, so each leading gets the 44 units between,
// keeping lines 53 and 178 units apart: the credits' last line reaches the middle of the
// screen as their scroll ends, and the song fills its scroll.
constexpr int kFontLineGap = 44;
// This gives 9: a line of about 44 units plus 9 makes the pitch of 53.
constexpr int kLeading = -35 + kFontLineGap;
// This gives 134, and 44 + 134 makes the pitch of 178.
constexpr int kLoveLeading = 90 + kFontLineGap;
// Headings (the lines in capitals) are set apart from the names: larger (as large as the longest,
// "SPECIAL THANKS TO", allows inside the screen) and in warm gold, each
// its own text over its line, which the names' text leaves blank, so the layout and the length
// of the credits stay as they are.
constexpr int kHeadingSize = 41;
constexpr uint32_t kHeadingColor = 0xFFD98A;

// One lower-case letter rules a line out, and at least one capital is required, so a blank line or
// one of digits alone is no heading.
bool isHeading(const std::string& line) {
  bool letters = false;
  for (unsigned char c : line) {
    if (std::islower(c)) return false;
    letters = letters || std::isupper(c);
  }
  return letters;
}

}  // namespace

CreditsState::Headings CreditsState::splitHeadings(const std::string& text) {
  Headings out;
  size_t start = 0;
  // The test is <= so that an empty last line, after a closing newline, is visited too; the pass
  // after the last line starts at size + 1 and stops.
  for (int line = 0; start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string l = text.substr(start, end - start);
    if (isHeading(l))
      out.headings.emplace_back(line, l);
    else
      out.names += l;
    if (end < text.size()) out.names += '\n';
    start = end + 1;
  }
  return out;
}

namespace {

}  // namespace

const char* const CreditsState::LOVE_SONG =
    "\n"
    "Stars above the cave\n\n"
    "I was far from home\n\n"
    "wolves slept in stone\n\n"
    "I was not alone\n\n"
    "you held a lantern\n\n"
    "you knew my way\n\n"
    "over thorn and wood\n\n"
    "you called my name\n\n"
    "Stay till morning\n"
    "stay, moonlight\n"
    "stay with me";

std::function<std::shared_ptr<QBState>()> CreditsState::menuScreen = [] {
  return std::make_shared<MenuState>();
};

// The listeners belong to the stage, so they are taken off here as well in case destroy() did not
// run.
CreditsState::~CreditsState() { listen(false); }

void CreditsState::create() {
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-credits", 1, true);

  layer1 = std::make_shared<QBBasic>();
  layer1->setScale(kLayerScale);
  layer1->addChild(std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDCreditsBG")));
  moon = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDCreditsMoon"));
  moon->setPosition(kMoonX, 0);
  layer1->addChild(moon);

  textfield = std::make_shared<TextField>(450, 2600, "", "", kFontSize);
  textfield->setMultiline(true);
  textfield->setHAlign("left");
  textfield->setLeading(kLeading);
  const Headings credits = splitHeadings(ResourceData::CreditsText());
  textfield->setText(credits.names);
  textfield->setPosition(600, TEXT_START_Y);
  // Must follow the leading and the text, because the headings are placed from the measured height
  // of the names.
  addHeadings(credits);

  blackSquare = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDBlackSquare"));
  blackSquare->setWidth(Defines::DEFAULT_GAME_RESOLUTION_X);
  blackSquare->setHeight(Defines::DEFAULT_GAME_RESOLUTION_Y);

  addChild(layer1);
  addChild(textfield);
  // Added last so that it covers the scene: fading it out reveals the screen, and fading it in at
  // the end hides it.
  addChild(blackSquare);
  setMouseChildren(false);

  Tween::to(layer1, kZoomTime, {{Prop::Scale, kLayerEndScale}}, {.ease = Ease::Linear});
  Tween::to(blackSquare, FADE, {{Prop::Alpha, 0}});
  Tween::to(moon, SCROLL_TIME, {{Prop::X, kMoonEndX}}, {.ease = Ease::Linear});
  Tween::to(textfield, SCROLL_TIME, {{Prop::Y, TEXT_END_Y}}, {.ease = Ease::Linear});
  listen(true);
  // weak_from_this() gives a usable pointer only once a shared_ptr owns this object, so this work
  // cannot move into a constructor.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  Tweens::delayedCall(CLOSE_AT,
                      [self] {
                        if (auto s = self.lock()) static_cast<CreditsState&>(*s).sequenceCompleted();
                      },
                      {.key = "sequenceCompleted", .owner = self});
}

void CreditsState::addHeadings(const Headings& credits) {
  // Each heading centred on its line: the names' lines are evenly spaced from the box's top.
  const auto& names = textfield->field();
  const int lines = static_cast<int>(std::count(credits.names.begin(), credits.names.end(), '\n')) + 1;
  // The measured height is taken to lack the leading after the last line, so one is added before
  // dividing. Three lines of 44 with leading 9 measure 150; 159 / 3 gives 53.
  const double pitch = (names->textHeight() + kLeading) / lines;
  for (const auto& [line, text] : credits.headings) {
    auto heading = std::make_shared<TextField>(names->boxWidth(), kHeadingSize * 2, "", "", kHeadingSize);
    heading->setHAlign("left");
    heading->setText(text);
    heading->field()->setColor(kHeadingColor);
    heading->field()->setY(-heading->field()->textHeight() / 2);  // its line centred on the origin
    heading->setY(names->y() + (line + 0.5) * pitch - kLeading / 2.0);
    // As a child of the names' text, the heading scrolls with it and needs no tween of its own.
    textfield->addChild(heading);
    headings.push_back(heading);
  }
}

// Turning on while already listening first removes the old pair, so a click is not handled twice.
// Turning off may be repeated freely.
void CreditsState::listen(bool on) {
  if (!on || _downListener) {
    if (auto s = _stage.lock()) {
      s->removeEventListener(_downListener);
      s->removeEventListener(_upListener);
    }
    _downListener = _upListener = 0;
    _stage.reset();
  }
  if (!on) return;
  // With no stage at all the screen takes no clicks and closes by its timer.
  platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  if (!stage) return;
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  _downListener = stage->addEventListener(platform::EventType::MouseDown, [self](platform::Event& e) {
    if (auto s = self.lock()) static_cast<CreditsState&>(*s).mousedown(e.stageX, e.stageY);
  });
  _upListener = stage->addEventListener(platform::EventType::MouseUp, [self](platform::Event& e) {
    if (auto s = self.lock()) static_cast<CreditsState&>(*s).mouseup(e.stageX, e.stageY);
  });
  // The stage is remembered so that removal goes to the one that holds the listeners, even if
  // another has become current.
  _stage = stage->weak_from_this();
}

void CreditsState::mousedown(double stageX, double stageY) { mousePos = QBPoint(stageX, stageY); }

void CreditsState::mouseup(double stageX, double stageY) {
  // A release whose press was not seen here, such as a button already held when the screen opened,
  // is ignored.
  if (!mousePos) return;
  const double distance = std::hypot(stageX - mousePos->x, stageY - mousePos->y);
  mousePos.reset();
  // A distance of exactly LOVE_DRAG still counts as a click. It is the straight line from press to
  // release, so a drag that returns to its start is a click too.
  if (distance > LOVE_DRAG)
    love();
  else
    sequenceCompleted();
}

void CreditsState::love() {
  _love = true;
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-love", 1, false);
  // The running tweens drive the same position and scale that are set again below, so they must
  // stop before the restart.
  Tweens::killAll();

  moon->removeFromParent();
  moon = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDCreditsMoon2"));
  moon->setPosition(kMoonX, 0);
  layer1->addChild(moon);

  // The headings were placed for the credits' lines and leading, and would lie over the song's
  // text.
  for (auto& heading : headings) heading->removeFromParent();
  headings.clear();
  textfield->setLeading(kLoveLeading);
  textfield->setText(LOVE_SONG);
  textfield->setY(TEXT_START_Y);
  // Back to the starting scale, so the zoom runs anew over the song's own scroll time.
  layer1->setScale(kLayerScale);
  Tween::to(textfield, LOVE_SCROLL_TIME, {{Prop::Y, TEXT_END_Y}}, {.ease = Ease::Linear});
  Tween::to(moon, LOVE_SCROLL_TIME, {{Prop::X, kMoonEndX}}, {.ease = Ease::Linear});
  Tween::to(layer1, LOVE_SCROLL_TIME, {{Prop::Scale, kLayerEndScale}}, {.ease = Ease::Linear});
  // From here the mouse is no longer heard, so the song's version ends by its timer alone.
  listen(false);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  Tweens::delayedCall(LOVE_CLOSE_AT,
                      [self] {
                        if (auto s = self.lock()) static_cast<CreditsState&>(*s).sequenceCompleted();
                      },
                      {.key = "sequenceCompleted", .owner = self});
}

void CreditsState::sequenceCompleted() {
  // Stops listening first, so that another click during the fade cannot start a second close or
  // the song.
  listen(false);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  Tween::to(blackSquare, FADE, {{Prop::Alpha, 1}},
            {.onComplete =
                 [self] {
                   // The locked pointer keeps this screen alive while endScene() switches to the
                   // next one.
                   if (auto s = self.lock()) static_cast<CreditsState&>(*s).endScene();
                 },
             .owner = self});
}

void CreditsState::endScene() {
  // Ends whatever still runs, such as the scroll after an early click, before the next screen is
  // made.
  Tweens::killAll();
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-game", 1, true);
  QBGlobals::switchState(menuScreen());
}

void CreditsState::update() { QBState::update(); }

void CreditsState::destroy() {
  // The listeners go before the base class tears the screen down, so no mouse event reaches it
  // afterwards.
  listen(false);
  QBState::destroy();
}
