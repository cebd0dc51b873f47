/*
 * Builds a planet with two blocks of text and decides from the player's totals whether its world
 * can be entered. The constructor leaves both blocks transparent and empty; showStats then fills
 * them for one world, stores whether it is open in `_open` and fades them in, and hideStats fades
 * them out again. The click listener reads `_open` and sends taps on a closed world to refuse.
 * isWorldOpen and missingFor are static and work from the totals alone, so they need no button.
 */
#include "ui/PlanetButton.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/tween/Tween.h"
#include "plugins/GameStats.h"

#include <cmath>
#include <string>

namespace {

using platform::Prop;
using platform::Tween;

// Makes an empty, left-aligned text for one threshold; showStats writes the number once the world
// is known.
std::shared_ptr<TextField> threshold(double x, double y) {
  auto t = std::make_shared<TextField>(160, 50, "");
  t->setHAlign("left");
  t->setPosition(x, y);
  return t;
}

constexpr double kOpenTitleY = 50;
constexpr double kFade = 1;
constexpr double kHideFade = 0.2;

}  // namespace

PlanetButton::PlanetButton(std::shared_ptr<platform::Armature> armature, std::function<void()> onClick,
                           double animationDuration, double clickAreaWidth, double clickAreaHeight,
                           double clickAreaOffsetX, double clickAreaOffsetY, double x, double y)
    : QBArmatureButton(std::move(armature), std::move(onClick), animationDuration, clickAreaWidth,
                       clickAreaHeight, clickAreaOffsetX, clickAreaOffsetY, x, y) {
  body->setScale(Defines::ATLAS_SCALE);

  // Icons and numbers share one container, so a single scale, fade or hide acts on all four.
  textContainer = std::make_shared<platform::DisplayObject>();
  textContainer->setScale(1.2);
  iconApple = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDLevelCompleteApple1"));
  iconApple->setScale(0.7);
  iconApple->setPosition(-100, 120);
  iconRabbit = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDLevelCompleteRabbit1"));
  iconRabbit->setScale(0.7);
  iconRabbit->setPosition(20, 105);
  txtApples = threshold(20, 135);
  txtRabbits = threshold(140, 135);
  textContainer->addChild(iconApple);
  textContainer->addChild(iconRabbit);
  textContainer->addChild(txtApples);
  textContainer->addChild(txtRabbits);

  textContainer2 = std::make_shared<platform::DisplayObject>();
  textContainer2->setScale(1.35);
  // A dark outline round the title (the text drawn dark eight times around it), so that it
  // reads over the planet's busy rim.
  for (int i = 0; i < 8; ++i) {
    auto copy = std::make_shared<TextField>(500, 250, "");
    copy->setMultiline(true);
    const double a = i * 3.14159265358979 / 4;
    // The copies stand 45 degrees apart on a circle of radius 2.4, moved down by 0.8: i = 0 gives
    // (2.4, 0.8), i = 2 gives (0, 3.2) and i = 6 gives (0, -1.6). They are added before txtTitle,
    // so the title is drawn over them.
    copy->setPosition(2.4 * std::cos(a), 2.4 * std::sin(a) + 0.8);
    copy->setTint(0x1a1030, 1);
    titleOutline.push_back(copy);
    textContainer2->addChild(copy);
  }
  txtTitle = std::make_shared<TextField>(500, 250, "");
  txtTitle->setMultiline(true);
  textContainer2->addChild(txtTitle);

  for (const auto& c : {textContainer, textContainer2}) {
    c->setMouseEnabled(false);
    c->setMouseChildren(false);
    c->setAlpha(0);
    addChild(c);
  }
  // Beside the button's own click: a closed world has no action, so this is all it does.
  _refuseListener = boundSprite->addEventListener(platform::EventType::Click, [this](platform::Event&) {
    if (!_open && enabled()) refuse();
  });
}

void PlanetButton::refuse() {
  _shake.start();
  platform::SoundManager::instance().play("locked");
  if (onRefused) onRefused(myWorldNumber);
}

// Returns an empty text for an index out of range as well as for an open world. Needing 40 apples
// and 10 rabbits with totals of 28 and 10 gives "12 more apples": a total that is already reached
// is left out, and " and " appears when both fall short.
std::string PlanetButton::missingFor(int world) {
  if (world < 0 || world >= Defines::WORLD_COUNT || isWorldOpen(world)) return {};
  const int apples = Defines::REQUIRED_APPLES[world] - GameStats::totalApples();
  const int rabbits = Defines::REQUIRED_RABBITS[world] - GameStats::totalRabits();
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " more " + (n == 1 ? one : many);
  };
  std::string out;
  if (apples > 0) out = count(apples, "apple", "apples");
  if (rabbits > 0) out += (out.empty() ? "" : " and ") + count(rabbits, "rabbit", "rabbits");
  return out;
}

// Both totals must reach their thresholds; equality is enough.
bool PlanetButton::isWorldOpen(int world) {
  if (world < 0 || world >= Defines::WORLD_COUNT) return false;
  return GameStats::totalApples() >= Defines::REQUIRED_APPLES[world] &&
         GameStats::totalRabits() >= Defines::REQUIRED_RABBITS[world];
}

// `world` must lie in 0 to WORLD_COUNT - 1, since the threshold and name tables are read here
// without a check.
void PlanetButton::showStats(int world) {
  myWorldNumber = world;
  txtApples->setText(std::to_string(Defines::REQUIRED_APPLES[world]));
  txtRabbits->setText(std::to_string(Defines::REQUIRED_RABBITS[world]));
  std::string title = Defines::WORLD_NAMES[world];
  Tween::to(textContainer, kFade, {{Prop::Alpha, 1}});
  // A snapshot of the totals: when they change later, `_open` keeps its value until showStats runs
  // again.
  _open = isWorldOpen(world);
  if (_open) {
    textContainer->setVisible(false);
    textContainer2->setY(kOpenTitleY);
  } else {
    title += "\nYou need:";
    _onClick = nullptr;
    body->setTint(0x000000, 1);
  }
  txtTitle->setText(title);
  // The outline copies must carry the same text as txtTitle, line break included, or the dark edge
  // would not match the letters.
  for (const auto& copy : titleOutline) copy->setText(title);
  Tween::to(textContainer2, kFade, {{Prop::Alpha, 1}});
}

// Changes the transparency alone: `_open` and myWorldNumber stay, so a tap on a closed world is
// still refused while its texts are hidden.
void PlanetButton::hideStats() {
  Tween::to(textContainer, kHideFade, {{Prop::Alpha, 0}});
  Tween::to(textContainer2, kHideFade, {{Prop::Alpha, 0}});
}
