#include "ui/RabbitCounter.h"

#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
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
  addChild(iconApple);
  addChild(iconRabbit);
  addChild(txtApples);
  addChild(txtRabbits);
  setMouseEnabled(false);
  setMouseChildren(false);
}
