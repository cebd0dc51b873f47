#include "ui/RabbitCounter.h"

#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "plugins/GameStats.h"

#include <string>

namespace {

std::shared_ptr<TextField> number(int value, double x, double y) {
  auto t = std::make_shared<TextField>(100, 50, "");
  t->setHAlign("left");
  t->setText(std::to_string(value));
  t->setPosition(x, y);
  return t;
}

}  // namespace

RabbitCounter::RabbitCounter() {
  iconApple = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDLevelCompleteApple1"));
  iconApple->setScale(0.7);
  iconRabbit = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDLevelCompleteRabbit1"));
  iconRabbit->setScale(0.7);
  iconRabbit->setPosition(120, -10);
  txtApples = number(GameStats::totalApples(), 90, 20);
  txtRabbits = number(GameStats::totalRabits(), 210, 20);
  // Each number keeps the same small gap from its icon, and the rabbit stands clear of the
  // widest apple total ("180"): icons 60 x 60 and 70 x 80 at 0.7, digits about 28 wide; a
  // text's box (100 wide) is centred on its position, so its left edge is 50 before it.
  constexpr double kGap = 6, kDigit = 28, kSpace = 16, kPad = 12, kHalfBox = 50;
  txtApples->setX(60 * 0.7 + kGap + kHalfBox);
  iconRabbit->setX(txtApples->x() - kHalfBox + 3 * kDigit + kSpace);
  txtRabbits->setX(iconRabbit->x() + 70 * 0.7 + kGap + kHalfBox);
  const double right = txtRabbits->x() - kHalfBox + 2 * kDigit + kPad;
  plaque = std::make_shared<platform::Shape>();
  constexpr double kTop = 2, kHeight = 54, kR = kHeight / 2;
  // One opaque colour: the parts of the pill overlap, and a translucent fill would show seams.
  plaque->beginFill(0x2a2152, 1);
  plaque->drawRect(kR - kPad, kTop, right - 2 * kR + kPad, kHeight);
  plaque->drawCircle(kR - kPad, kTop + kR, kR);
  plaque->drawCircle(right - kR, kTop + kR, kR);
  plaque->endFill();
  addChild(plaque);
  addChild(iconApple);
  addChild(iconRabbit);
  addChild(txtApples);
  addChild(txtRabbits);
  setMouseEnabled(false);
  setMouseChildren(false);
}
