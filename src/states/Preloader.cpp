#include "states/Preloader.h"

#include "app/Defines.h"
#include "app/GameDataLoad.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

using platform::Prop;
using platform::Tween;

namespace {

constexpr double kContainerScale = 0.85;
constexpr double kBarX = 290;
constexpr double kBarY = Defines::DEFAULT_GAME_RESOLUTION_Y - 120;
constexpr double kLogoX = 370, kLogoY = 150, kLogoScale = 0.6;
constexpr double kDarken = 2;
constexpr double kLogoDelay = 1;

}  // namespace

Preloader::Preloader(std::unique_ptr<GameDataLoad> load, MakeMain makeMain,
                     std::function<void(const std::string&)> report)
    : _load(std::move(load)), _makeMain(std::move(makeMain)), _report(std::move(report)) {
  container = std::make_shared<platform::DisplayObject>();
  container->setScale(kContainerScale);
  addChild(container);

  BG = image("BGImg");
  barBG = image("BarBG");
  barBG->setPosition(kBarX, kBarY);
  barOver = image("BarOver");
  barOver->setPosition(barBG->x() + 2, barBG->y() + 2);
  maskBG = image("MaskBG");
  maskOverBG = image("MaskBG");
  barCap = image("BarOver");
  maskCap = image("MaskBG");
  logo = image("Logo");
  logo->setPosition(kLogoX, kLogoY);
  logo->setScale(kLogoScale);
  for (const auto& node : {BG, barBG, barOver, barCap, logo}) container->addChild(node);
  barBG->setMask(maskBG);
  barOver->setMask(maskOverBG);
  barCap->setMask(maskCap);
  setProgress(0);

  _frameListener =
      addEventListener(platform::EventType::EnterFrame, [this](platform::Event&) { checkFrame(); });
  _addedListener = addEventListener(platform::EventType::AddedToStage, [this](platform::Event&) { added(); });
}

Preloader::~Preloader() {
  removeEventListener(_frameListener);
  removeEventListener(_addedListener);
}

void Preloader::added() {
  // The loading screen keeps its shape at every window shape (bars beside or above it); the
  // game switches to its own fit when it is shown.
  removeEventListener(_addedListener);
  _addedListener = 0;
  if (platform::Stage* s = stage()) {
    s->setAspectRange(0, 0);
    s->setScaleMode(platform::ScaleMode::ShowAll);
  }
}

std::shared_ptr<QBSpriteBitmap> Preloader::image(const char* name) {
  // Its own pictures only; a missing one draws nothing here and is named by the load's check.
  std::shared_ptr<platform::Bitmap> picture;
  if (ResourceData::hasEntry(name)) {
    try {
      picture = ResourceData::getBitmap(name);
    } catch (const std::exception&) {
      picture = nullptr;
    }
  }
  return std::make_shared<QBSpriteBitmap>(picture);
}

const std::string& Preloader::error() const { return _load->error(); }

void Preloader::setProgress(double p) {
  _progress = std::clamp(p, 0.0, 1.0);
  const double w = barOver->width();
  const double y = barOver->y();
  // The fill ends round: its straight part stops a radius short of the front, and a copy of
  // the full bar, clipped to its own rounded right end, finishes it at the front. The track
  // shows from where the straight part stops, behind the end's corners. The clips are
  // detached, so they clip by their place in `container`.
  const double front = barOver->x() + w * _progress;
  const double straight = std::max(barOver->x(), front - std::min(w, barOver->height() / 2));
  maskOverBG->setPosition(straight - w, y);
  maskBG->setPosition(straight, y);
  barCap->setPosition(front - w, y);
  maskCap->setPosition(straight, y);
}

void Preloader::checkFrame() {
  if (_finished || _load->failed()) return;
  _load->step(SLICE_MS);
  if (_load->failed()) return showError();
  setProgress(_load->fraction());
  if (_load->done()) loadingFinished();
}

void Preloader::showError() {
  removeEventListener(_frameListener);
  _frameListener = 0;
  if (_report) _report(_load->error());
  auto title = std::make_shared<TextField>(760, 50, "The game's data cannot be loaded", "", 30);
  title->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X / 2, 200);
  _message = std::make_shared<TextField>(780, 40, _load->error(), "", 16);
  _message->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X / 2, 250);
  addChild(title);
  addChild(_message);
}

void Preloader::loadingFinished() {
  _finished = true;
  removeEventListener(_frameListener);
  _frameListener = 0;
  Tween::to(barBG, BAR_FADE, {{Prop::Alpha, 0}});
  Tween::to(barOver, BAR_FADE, {{Prop::Alpha, 0}});
  Tween::to(barCap, BAR_FADE, {{Prop::Alpha, 0}});
  startup();
}

void Preloader::startup() {
  _main = _makeMain();
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(HAND_OVER,
                                [self] {
                                  auto s = self.lock();
                                  if (!s) return;
                                  auto& p = static_cast<Preloader&>(*s);
                                  p.addChild(p._main);
                                  p.removeGfx();
                                },
                                {.owner = self});
  Tween::to(BG, kDarken, {{Prop::TintColor, 0x000000}, {Prop::TintAmount, 1}});
  Tween::to(logo, kDarken, {{Prop::TintColor, 0x000000}, {Prop::TintAmount, 1}}, {.delay = kLogoDelay});
}

void Preloader::removeGfx() {
  container->removeFromParent();
  _handedOver = true;
}
