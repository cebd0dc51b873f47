/*
 * Polls the store once per frame for a message and shows it on a strip that is hidden until then.
 * The constructor lays out the strip and registers the frame listener; poll does the rest, with
 * `_hideAtMs` as the time at which the strip goes away.
 */
#include "ui/SaveNotice.h"

#include "app/Defines.h"
#include "engine/ui/TextField.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"

namespace {
constexpr double kHeight = 30;
constexpr int kFontSize = 14;
}  // namespace

SaveNotice::SaveNotice()
    : _strip(std::make_shared<platform::Shape>()),
      _text(
          std::make_shared<TextField>(Defines::DEFAULT_GAME_RESOLUTION_X - 20, kHeight, "", "", kFontSize)) {
  const double width = Defines::DEFAULT_GAME_RESOLUTION_X;
  setY(Defines::DEFAULT_GAME_RESOLUTION_Y - kHeight);
  _strip->beginFill(0x000000, 0.7);
  _strip->drawRect(0, 0, width, kHeight);
  _strip->endFill();
  addChild(_strip);
  _text->setPosition(width / 2, kHeight / 2 + 4);
  addChild(_text);
  setMouseEnabled(false);
  setMouseChildren(false);
  setVisible(false);
  addEventListener(platform::EventType::EnterFrame, [this](platform::Event&) {
    // Without a stage there is no frame time, so nothing is taken from the store then.
    if (const platform::Stage* s = stage()) poll(s->frameTimeMs());
  });
}

void SaveNotice::poll(uint64_t nowMs) {
  const std::string message = platform::Store::takeNotice();
  if (!message.empty()) {
    _text->setText(message);
    // A message taken at 10000 ms stays until 16000 ms. A further one in that time replaces the
    // text and starts the six seconds afresh.
    _hideAtMs = nowMs + static_cast<uint64_t>(SHOW_SECONDS * 1000);
    setVisible(true);
  } else if (visible() && nowMs >= _hideAtMs) {
    setVisible(false);
  }
}

std::string SaveNotice::shown() const { return visible() ? _text->text() : std::string(); }
