#include "elements/Planet.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Ease;
using platform::Prop;
using platform::Tween;

namespace {

// The spike picture's point that sits on the spike's origin: centred across its axis, its top
// edge this many picture units out along it (69.6 world units at scale 0.3).
constexpr double SPIKE_BASE_FROM_TOP = 232;
constexpr double SPIKE_RETRACTED_SCALE_Y = 0.1;
constexpr double SPIKE_SPREAD_DURATION = 0.3;
constexpr double SPIKE_COMPRESS_DURATION = 1.5;
// The warning shake: jolts of 0.1 s from 0.1 s on, the return at 2 s, the spread at 2.1 s.
constexpr double SHAKE_START = 0.1;
constexpr double SHAKE_JOLT = 0.1;
constexpr int SHAKE_REPEATS = 20;
constexpr double SHAKE_RETURN_AT = 2;
// Softened: a fifth of the reach, swaying there and back a few times instead of jolting.
constexpr double CALM_SHAKE_REACH = 0.2;
constexpr int CALM_SHAKE_REPEATS = 5;

// The flourish's BackIn pulls the plain ring out by a tenth of its way (half its scale) before
// it shrinks: at most 1.05 times its scale.
constexpr double kBorderFlourishGrowth = 1.05;

std::shared_ptr<QBSpriteBitmap> centredPicture(const std::string& entry, double detail = 1) {
  return std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap(entry, detail), true);
}

std::string worldDigit() {
  return std::to_string(std::clamp(Defines::CURRENTWORLD, 0, Defines::WORLD_COUNT - 1) + 1);
}

}  // namespace

Planet::Planet(double diameter, double angularSpeed, double x, double y, bool spiked, int spikeCount,
               double firstSpikeDelay, bool ghost, const PictureDetail& detail)
    : BaseElement(nullptr, x, y) {
  type = TYPE_NEUTRAL;
  // Not a number until the first write, which therefore always sizes the pictures.
  _diameter = std::numeric_limits<double>::quiet_NaN();
  const std::string w = worldDigit();
  // Ground and rings are drawn at most at the largest diameter's scale (the leaf ring ends its
  // flourish at the plain ring's scale), under the camera's largest scale.
  double ground = 1;
  if (detail.viewScale > 0 && detail.largestDiameter > 0) {
    const double artWidth = ResourceData::pictureSize("FHDLand" + w).width;
    if (artWidth > 0) ground = detail.viewScale * detail.largestDiameter / artWidth;
  }
  border = centredPicture("FHDLandBG" + w, ground * kBorderFlourishGrowth);
  addChild(border);
  leafs = centredPicture("FHDLeafsBG" + w, ground);
  addChild(leafs);
  if (spiked && spikeCount > 0) {
    buildSpikes(spikeCount, diameter, detail.viewScale > 0 ? _spikeGeneralScale * detail.viewScale : 1);
    _spikesState = SPIKES_COMPRESS;
    schedule(firstSpikeDelay, [this] { spreadSpikes(); });
  }
  _ghost = ghost;
  body = centredPicture("FHDLand" + w, ground);
  addChild(body);
  fullSizeWidth = body->width();
  fullSizeHeight = body->height();
  addBound(std::make_shared<QBBCircle>(0, 0, diameter / 2));
  setDiameter(diameter);
  setAngularVelocity(angularSpeed);
  bgScale = border->scaleX();
  leafs->setScale(0.5 * bgScale);
}

void Planet::buildSpikes(int count, double diameter, double detail) {
  // Spike i of n stands on the rim at 2πi/n from +x towards +y, its axis pointing away from the
  // centre; it waits retracted at the centre until the first spread.
  const double r = diameter / 2;
  for (int i = 0; i < count; ++i) {
    // IMGSpike0 and 3 come half as often as 1 and 2.
    const int k = static_cast<int>(QBUtils::round(platform::random() * 3));
    auto spike = centredPicture("IMGSpike" + std::to_string(k), detail);
    const double pw = spike->content ? spike->content->width() : 0;
    spike->setCustomControlPoint(QBPoint(-pw / 2, -SPIKE_BASE_FROM_TOP));
    spike->setScale(_spikeGeneralScale);
    const double a = 2 * M_PI * i / count;
    const QBPoint p(r * std::cos(a), r * std::sin(a));
    _spikesSpreadPos.push_back(p);
    spike->setRotation(std::atan2(-p.y, -p.x) * 180 / M_PI - 90);
    spike->setPosition(0, 0);
    spike->setScaleY(SPIKE_RETRACTED_SCALE_Y);
    _spikes.push_back(spike);
    addChild(spike);
  }
}

void Planet::update() {}

void Planet::destroy() {
  for (const auto& s : _spikes) platform::Tweens::killTweensOf(s.get());
  if (leafs) platform::Tweens::killTweensOf(leafs.get());
  if (border) platform::Tweens::killTweensOf(border.get());
  platform::Tweens::killTweensOf(this);
  if (body) body->destroy();
  if (border) border->destroy();
  _listeners.clear();
  BaseElement::destroy();
}

void Planet::setDiameter(double d) {
  if (d == _diameter) return;
  _diameter = d;
  radius = d / 2;
  if (!bounds.empty()) {
    if (auto* circle = dynamic_cast<QBBCircle*>(bounds.front().get())) circle->setRadius(radius);
  }
  if (fullSizeWidth > 0 && fullSizeHeight > 0) {
    const double s = (d / fullSizeWidth + d / fullSizeHeight) / 2;
    if (body) body->setScale(s);
    if (border) border->setScale(s);
  }
}

void Planet::colorize() {
  if (_flourish) return;
  _flourish = true;
  if (!leafs || !border) return;
  Tween::fromTo(leafs, 1.5, {{Prop::Scale, 1.2 * leafs->scaleX()}}, {{Prop::Scale, border->scaleX()}},
                {.ease = Ease::SineOut, .owner = lifetime()});
  Tween::to(border, 0.7, {{Prop::Scale, border->scaleX() * 0.5}},
            {.ease = Ease::BackIn, .owner = lifetime()});
}

void Planet::spreadSpikes() {
  if (_spikesState != SPIKES_COMPRESS || _spikes.empty()) return;
  _spikesState = SPIKES_SPREADING;
  for (size_t i = 0; i < _spikes.size(); ++i) {
    const auto& s = _spikes[i];
    platform::Tweens::killTweensOf(s.get());
    platform::TweenOptions o{.owner = lifetime()};
    if (i + 1 == _spikes.size()) {
      o.onComplete = [this] {
        _spikesState = SPIKES_SPREAD;
        schedule(_spikesSpreadTime, [this] { compressSpikes(); });
      };
    }
    Tween::to(s, SPIKE_SPREAD_DURATION,
              {{Prop::X, _spikesSpreadPos[i].x},
               {Prop::Y, _spikesSpreadPos[i].y},
               {Prop::ScaleY, _spikeGeneralScale}},
              std::move(o));
  }
}

void Planet::compressSpikes() {
  if (_spikesState != SPIKES_SPREAD || _spikes.empty()) return;
  _spikesState = SPIKES_COMPRESSING;
  for (size_t i = 0; i < _spikes.size(); ++i) {
    const auto& s = _spikes[i];
    platform::Tweens::killTweensOf(s.get());
    platform::TweenOptions o{.owner = lifetime()};
    if (i + 1 == _spikes.size()) {
      o.onComplete = [this] {
        _spikesState = SPIKES_COMPRESS;
        schedule(_spikesCompressTime, [this] { shake(); });
      };
    }
    Tween::to(s, SPIKE_COMPRESS_DURATION,
              {{Prop::X, 0}, {Prop::Y, 0}, {Prop::ScaleY, SPIKE_RETRACTED_SCALE_Y}}, std::move(o));
  }
}

void Planet::shake() {
  const double x0 = x(), y0 = y();
  const double u = platform::random();
  const double v = platform::random();
  auto self = weak_from_this();
  // Jolts from the rest position, each repeat starting from it again; the return takes the
  // position over from them at 2 s (they end there, firing nothing) and spreads the spikes.
  // Softened (the player's setting): the same warning as a small, slow sway.
  const bool calm = PlayerSettings::calmNow();
  const double tx = calm ? x0 + CALM_SHAKE_REACH * (1 + 5 * u) : x0 + 1 + 5 * u;
  const double ty = calm ? y0 + CALM_SHAKE_REACH * (1 + 5 * v) : y0 + 1 + 5 * v;
  const int repeats = calm ? CALM_SHAKE_REPEATS : SHAKE_REPEATS;
  const double jolt = calm ? (SHAKE_RETURN_AT - SHAKE_START) / (repeats + 1) : SHAKE_JOLT;
  Tween::fromTo(
      self, jolt, {{Prop::X, x0}, {Prop::Y, y0}}, {{Prop::X, tx}, {Prop::Y, ty}},
      {.delay = SHAKE_START,
       .ease = calm ? Ease::QuadInOut : Ease::ExpoInOut,
       .repeat = repeats,
       .yoyo = calm,
       .owner = lifetime()});
  Tween::to(self, 0.1, {{Prop::X, x0}, {Prop::Y, y0}},
            {.delay = SHAKE_RETURN_AT,
             .ease = Ease::Linear,
             .onComplete = [this] { spreadSpikes(); },
             .owner = lifetime()});
}

bool Planet::spiked() const { return !_spikes.empty() && _spikesState == SPIKES_SPREAD; }

Planet::ListenerId Planet::addChangeListener(ChangeListener fn) {
  const ListenerId id = _nextListenerId++;
  _listeners.push_back({id, std::make_shared<ChangeListener>(std::move(fn))});
  return id;
}

void Planet::removeChangeListener(ListenerId id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Planet::announce(Change change) {
  if (_listeners.empty()) return;
  // A copy: a listener may add or remove listeners (itself included) while they run.
  const std::vector<Listener> now = _listeners;
  for (const Listener& l : now) {
    const bool stillThere =
        std::any_of(_listeners.begin(), _listeners.end(), [&](const Listener& m) { return m.id == l.id; });
    if (stillThere && l.fn && *l.fn) (*l.fn)(*this, change);
  }
}

void Planet::setX(double v) {
  if (v == x()) return;
  BaseElement::setX(v);
  announce(Change::Position);
}

void Planet::setY(double v) {
  if (v == y()) return;
  BaseElement::setY(v);
  announce(Change::Position);
}

void Planet::setAngularVelocity(double v) {
  if (v == angularVelocity()) return;
  BaseElement::setAngularVelocity(v);
  announce(Change::AngularVelocity);
}
