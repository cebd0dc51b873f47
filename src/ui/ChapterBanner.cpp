/*
 * Draws a plaque around its own origin with a headline and the chapter's title, and runs the given
 * callback on a click.
 */
#include "ui/ChapterBanner.h"

#include "app/Defines.h"
#include "engine/ui/TextField.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"

#include <algorithm>

ChapterBanner::ChapterBanner(int world, std::function<void()> onPress) : _world(world) {
  auto plaque = std::make_shared<platform::Shape>();
  plaque->beginFill(0x2a1636, 0.88);
  plaque->drawRect(-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT);
  plaque->endFill();
  plaque->lineStyle(3, 0xFFE27A, 0.9);
  plaque->drawRect(-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT);
  addChild(plaque);

  // Clamped so that an index out of range still finds a name; _world keeps the number as given.
  std::string name = Defines::WORLD_NAMES[std::clamp(world, 0, Defines::WORLD_COUNT - 1)];
  std::replace(name.begin(), name.end(), '\n', ' ');
  _headline = std::make_shared<TextField>(WIDTH - 16, 30, HEADLINE, "", 22);
  _headline->setY(-9);
  addChild(_headline);
  _title = std::make_shared<TextField>(WIDTH - 16, 26, name + "  >", "", 16);
  _title->setY(15);
  addChild(_title);

  // The plaque and the texts are no pointer targets of their own, so a click lands on the banner,
  // where the listener is.
  setMouseChildren(false);
  setButtonMode(true);
  addEventListener(platform::EventType::Click, [press = std::move(onPress)](platform::Event&) {
    if (press) press();
  });
  _feel = std::make_unique<ButtonFeel>(*this, *this, this);
}

ChapterBanner::~ChapterBanner() = default;

const std::string& ChapterBanner::title() const { return _title->text(); }
