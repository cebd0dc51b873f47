#include "elements/ScreenClouds.h"

#include "app/ResourceData.h"
#include "platform/display/Bitmap.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "utils/MathUtils.h"

namespace {

using platform::Prop;
using platform::Tween;

constexpr double kFullScale = 1.5;
constexpr double kPulseScale = 0.5;
constexpr double kPulseAlpha = 0.9;
// Soft shapes, grown past their size anyway: at half the pixel scale they look the same.
constexpr double kCloudDetail = 0.5;

// Where each cloud goes on the 800 × 480 stage: a picture and its centre, which may depend on
// the picture's size (w, h).
enum class Anchor { Left, Middle, Right };
struct Place {
  const char* picture;
  Anchor across;
  // Centre y: `y` plus `hSign` × h / 2.
  double y;
  int hSign;
};
constexpr Place kPlaces[ScreenClouds::CLOUD_COUNT] = {
    {"IMGCloud01", Anchor::Left, 80, 1},    {"IMGCloud02", Anchor::Middle, 30, 1},
    {"IMGCloud03", Anchor::Right, 80, 1},   {"IMGCloud02", Anchor::Left, 240, 0},
    {"IMGCloud03", Anchor::Middle, 240, 0}, {"IMGCloud01", Anchor::Right, 240, 0},
    {"IMGCloud03", Anchor::Left, 400, -1},  {"IMGCloud01", Anchor::Middle, 430, -1},
    {"IMGCloud02", Anchor::Right, 400, -1},
};

}  // namespace

ScreenClouds::ScreenClouds(bool withClouds) {
  setMouseEnabled(false);
  setMouseChildren(false);
  setVisible(false);
  if (withClouds) buildClouds();
}

ScreenClouds::~ScreenClouds() {
  // A cover cut short (its tweens killed with the level) lets its textures go with it.
  if (_cloudy) ResourceData::dropTextures(*this);
}

void ScreenClouds::buildClouds() {
  if (!_clouds.empty()) return;
  for (const Place& place : kPlaces) {
    auto picture = ResourceData::getBitmapLater(place.picture, kCloudDetail);
    const double w = picture->width(), h = picture->height();
    picture->setPosition(-w / 2, -h / 2);
    picture->setMouseEnabled(false);
    auto cloud = std::make_shared<platform::DisplayObject>();
    cloud->setMouseEnabled(false);
    cloud->setMouseChildren(false);
    cloud->addChild(picture);
    const double x = place.across == Anchor::Left     ? 100 + w / 2
                     : place.across == Anchor::Middle ? 400
                                                      : 700 - w / 2;
    cloud->setPosition(x, place.y + place.hSign * h / 2);
    cloud->setScale(0);
    cloud->setAlpha(0);
    addChild(cloud);
    _clouds.push_back(cloud);
  }
}

void ScreenClouds::cloudScreen() {
  if (_cloudy) return;
  _cloudy = true;
  // The clouds' textures exist only while a cover shows; their pixels were rasterized with
  // the level. Made in this frame: the next one must not count that time.
  ResourceData::makeTextures(*this);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  if (_clouds.empty()) {
    // No pictures (a level without smoke bombs): the cover keeps its timing, showing nothing.
    platform::Tweens::delayedCall(COVER_SECONDS,
                                  [self] {
                                    if (auto s = self.lock()) static_cast<ScreenClouds&>(*s).startLoop();
                                  },
                                  {.owner = self});
  }
  for (size_t i = 0; i < _clouds.size(); ++i) {
    platform::TweenOptions options{.owner = self};
    if (i + 1 == _clouds.size())
      options.onComplete = [self] {
        if (auto s = self.lock()) static_cast<ScreenClouds&>(*s).startLoop();
      };
    Tween::fromTo(_clouds[i], COVER_SECONDS, {{Prop::Scale, 0}, {Prop::Alpha, 0}},
                  {{Prop::Scale, kFullScale}, {Prop::Alpha, 1}}, options);
  }
  setVisible(true);
}

void ScreenClouds::startLoop() {
  for (const auto& cloud : _clouds)
    Tween::fromTo(cloud, MathUtils::getRandom(1.5, 3.5), {{Prop::Scale, kFullScale}, {Prop::Alpha, 1}},
                  {{Prop::Scale, kPulseScale}, {Prop::Alpha, kPulseAlpha}},
                  {.ease = platform::Ease::SineOut, .repeat = -1, .yoyo = true});
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(PULSE_SECONDS,
                                [self] {
                                  if (auto s = self.lock()) static_cast<ScreenClouds&>(*s).cleanScreen();
                                },
                                {.owner = self});
}

void ScreenClouds::cleanScreen() {
  for (const auto& cloud : _clouds) {
    platform::Tweens::killTweensOf(cloud.get());
    Tween::to(cloud, MathUtils::getRandom(0.5, 1.5), {{Prop::Scale, 0}, {Prop::Alpha, 0}},
              {.ease = platform::Ease::SineIn});
  }
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(CLEAR_SECONDS,
                                [self] {
                                  if (auto s = self.lock()) static_cast<ScreenClouds&>(*s).hide();
                                },
                                {.owner = self});
}

void ScreenClouds::hide() {
  setVisible(false);
  _cloudy = false;
  ResourceData::dropTextures(*this);
}
