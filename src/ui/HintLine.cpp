/*
 * Shows one line of text on a plaque for a while, then fades and hides it; the same object serves
 * again for the next text.
 */
#include "ui/HintLine.h"

#include "engine/ui/TextField.h"
#include "platform/display/Shape.h"
#include "platform/tween/Tween.h"

HintLine::HintLine()
    : _plaque(std::make_shared<platform::Shape>()),
      _text(std::make_shared<TextField>(WIDTH - 20, HEIGHT, "", "", FONT_SIZE)) {
  _plaque->beginFill(0x1a1020, 0.78);
  _plaque->drawRect(-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT);
  _plaque->endFill();
  _plaque->lineStyle(2, 0xFFE27A, 0.55);
  _plaque->drawRect(-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT);
  addChild(_plaque);
  // The font's box sits a little high: lowered to look centred on the plaque.
  _text->setY(4);
  addChild(_text);
  setMouseEnabled(false);
  setMouseChildren(false);
  setVisible(false);
}

void HintLine::show(const std::string& text) {
  // An earlier fade has to go first: left running, it would dim the new text and then hide it.
  if (_fade) _fade->kill();
  _text->setText(text);
  setVisible(true);
  setAlpha(1);
  // Needs the line to be owned by a shared_ptr, so show() can't be called from the constructor.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  _fade = platform::Tween::to(self, FADE_SECONDS, {{platform::Prop::Alpha, 0}},
                      {.delay = SHOW_SECONDS, .onComplete = [self] {
                         if (auto s = self.lock()) s->setVisible(false);
                       }});
}

// Empty while hidden, though _text still holds the last words.
std::string HintLine::shown() const { return visible() && alpha() > 0 ? _text->text() : std::string(); }
