#pragma once
// The player's totals at the bottom left of both selection screens: an apple and a rabbit
// icon with the total apples and rabbits beside them, read once when it is built.
#include <memory>

#include "engine/QBBasic.h"

class QBSpriteBitmap;
class TextField;
namespace platform {
class Shape;
}

class RabbitCounter : public QBBasic {
 public:
  std::shared_ptr<QBSpriteBitmap> iconApple;
  std::shared_ptr<QBSpriteBitmap> iconRabbit;
  std::shared_ptr<TextField> txtApples;
  std::shared_ptr<TextField> txtRabbits;
  std::shared_ptr<platform::Shape> plaque;

  RabbitCounter();
};
