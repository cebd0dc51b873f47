#include "states/CutsceneState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"
#include "states/PlayState.h"

#include <algorithm>
#include <stdexcept>

using platform::Ease;
using platform::Prop;
using platform::Tween;

namespace {

// The cover's fades at either end of a scene.
constexpr double kCoverFade = 2;
// The shake of a picture: one swing's length and reach.
constexpr double kShakeSwing = 0.05;
constexpr double kShakeReach = 5;
// With flashes and shakes softened: a reach this small, swings this many times slower.
constexpr double kCalmShakeReach = 1.5;
constexpr int kCalmSlowdown = 6;

}  // namespace

CutsceneState::CutsceneState(std::vector<Scene> scenes, std::string music, double volume)
    : _scenes(std::move(scenes)), _music(std::move(music)), _volume(volume) {}

CutsceneState::~CutsceneState() { stopTaps(); }

void CutsceneState::prepare() {
  // The preparing thread takes the last asked for first: the first scene's pictures come
  // last, so that a scene started before they are ready (create) rasterizes them on both
  // threads at once, and the later scenes' follow while it plays.
  for (auto scene = _scenes.rbegin(); scene != _scenes.rend(); ++scene)
    for (const Picture& p : scene->pictures) ResourceData::preparePicture(p.asset);
  ResourceData::preparePicture("FHDBlackSquare");
}

void CutsceneState::create() {
  // Whatever is not rasterized yet is shared between this thread and the preparing one.
  prepare();
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play(_music, _volume, false);

  timeline1 = platform::Timeline::create({.owner = weak_from_this()});
  for (int k = 0; k < static_cast<int>(_scenes.size()); ++k) buildScene(k);

  blackSquare = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDBlackSquare"));
  blackSquare->setWidth(Defines::DEFAULT_GAME_RESOLUTION_X);
  blackSquare->setHeight(Defines::DEFAULT_GAME_RESOLUTION_Y);
  _nodes["cover"] = blackSquare;
  for (int k = 0; k < static_cast<int>(_scenes.size()); ++k) addCoverFades(k);

  // Layers back to front: the last scene first, the first scene on top, the cover above all.
  // A scene that has not begun waits under the ones before it, hidden, without textures until
  // its cut (each scene's background covers the whole screen).
  for (int k = static_cast<int>(layers.size()) - 1; k >= 0; --k) {
    layers[k]->setVisible(k == 0);
    addChild(layers[k]);
  }
  addChild(blackSquare);
  buildExtras();
  if (Defines::DESKTOP) showSkipHint();

  const int n = static_cast<int>(_scenes.size());
  sequences.clear();
  sequences.emplace_back("start", 0);
  for (int k = 1; k < n; ++k)
    sequences.emplace_back("scene" + std::to_string(k + 1), k * sceneTime - SKIP_LEAD);
  sequences.emplace_back("end", n * sceneTime - SKIP_LEAD);
  for (const auto& [label, time] : sequences) timeline1->addLabel(label, time);

  // The pictures take no pointer events; a press anywhere on the screen is the tap.
  setMouseChildren(false);
  platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  if (stage) {
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    _tapListener = stage->addEventListener(platform::EventType::MouseDown, [self](platform::Event&) {
      if (auto s = self.lock()) static_cast<CutsceneState&>(*s).click();
    });
    // On a desktop Space and Enter (and a controller's A, which arrives as Enter) tap too.
    _keyListener = stage->addEventListener(platform::EventType::KeyDown, [self](platform::Event& e) {
      if (e.keyCode != platform::Key::Space && e.keyCode != platform::Key::Enter) return;
      if (auto s = self.lock()) static_cast<CutsceneState&>(*s).click();
    });
    _tapStage = stage->weak_from_this();
  }
}

void CutsceneState::buildScene(int index) {
  const Scene& scene = _scenes[index];
  auto layer = std::make_shared<QBBasic>();
  layer->setScale(scene.layerScale);
  layer->setPosition(scene.layerX, scene.layerY);
  layers.push_back(layer);
  _nodes["layer" + std::to_string(index + 1)] = layer;

  auto parentOf = [this](const char* in) {
    auto it = _nodes.find(in);
    if (it == _nodes.end())
      throw std::logic_error(std::string("story scene: no layer or holder named ") + in);
    return it->second;
  };
  for (const Holder& h : scene.holders) {
    auto holder = std::make_shared<QBBasic>();
    parentOf(h.in)->addChild(holder);
    _nodes[h.name] = holder;
  }
  // The first scene's pictures are made now; a later scene's are rasterized off the frame
  // thread meanwhile and get their textures at its cut, when the scene before has let go of its
  // own (hideSprite).
  for (const Picture& p : scene.pictures) {
    auto pic = std::make_shared<QBSpriteBitmap>(index == 0 ? ResourceData::getBitmap(p.asset)
                                                           : ResourceData::getBitmapAhead(p.asset));
    if (p.anchor == Anchor::BottomLeft) pic->setCustomControlPoint(QBPoint(0, -pic->content->height()));
    pic->setPosition(p.x, p.y);
    pic->setAlpha(p.alpha);
    pic->setScale(p.scale);
    pic->setRotation(p.rotation);
    parentOf(p.in)->addChild(pic);
    _nodes[p.name] = pic;
  }
  // Holders are zoomed about the centre of what they hold, so only once it is in.
  for (const Holder& h : scene.holders) {
    const auto& holder = _nodes[h.name];
    if (h.scale != 1) Tween::set(holder, {{Prop::Scale, h.scale}}, {.aboutCentre = true});
    holder->setPosition(holder->x() + h.shiftX, holder->y() + h.shiftY);
  }
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  for (const Move& m : scene.moves) {
    auto target = node(m.who);
    if (!target) throw std::logic_error(std::string("story scene: nothing named ") + m.who + " to move");
    platform::TweenOptions options{.ease = m.ease, .aboutCentre = m.aboutCentre};
    if (m.onStart) {
      std::string cueName = m.onStart;
      options.onStart = [self, cueName] {
        if (auto s = self.lock()) static_cast<CutsceneState&>(*s).cue(cueName);
      };
      options.owner = self;
    }
    place(Tween::to(target, m.to - m.from, m.props, std::move(options)), m.from);
  }
}

void CutsceneState::addCoverFades(int scene) {
  const double start = scene * sceneTime;
  const bool last = scene + 1 == static_cast<int>(_scenes.size());
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  place(Tween::to(blackSquare, kCoverFade, {{Prop::Alpha, 0}}), start);
  place(Tween::to(blackSquare, kCoverFade, {{Prop::Alpha, 1}},
                  {.onComplete =
                       [self, scene, last] {
                         auto s = self.lock();
                         if (!s) return;
                         auto& cs = static_cast<CutsceneState&>(*s);
                         if (last)
                           cs.sequenceCompleted();
                         else
                           cs.hideSprite(cs.layers[scene]);
                       },
                   .owner = self}),
        start + sceneTime - kCoverFade);
}

void CutsceneState::place(std::shared_ptr<Tween> tween, double at) { timeline1->add(std::move(tween), at); }

void CutsceneState::cue(const std::string& name) {
  throw std::logic_error("story scene: no cue named " + name);
}

void CutsceneState::update() { QBState::update(); }

void CutsceneState::destroy() {
  stopTaps();
  QBState::destroy();
}

std::shared_ptr<platform::DisplayObject> CutsceneState::node(const std::string& name) const {
  auto it = _nodes.find(name);
  return it == _nodes.end() ? nullptr : it->second;
}

std::shared_ptr<QBSpriteBitmap> CutsceneState::picture(const std::string& name) const {
  return std::dynamic_pointer_cast<QBSpriteBitmap>(node(name));
}

void CutsceneState::showSkipHint() {
  skipHint = std::make_shared<TextField>(240, 30, "", "", SKIP_HINT_SIZE);
  skipHint->setText("tap to skip");
  skipHint->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X - 130, Defines::DEFAULT_GAME_RESOLUTION_Y - 24);
  skipHint->setMouseEnabled(false);
  skipHint->setMouseChildren(false);
  skipHint->setAlpha(SKIP_HINT_ALPHA);
  addChild(skipHint);
  Tween::to(skipHint, SKIP_HINT_FADE, {{Prop::Alpha, 0}},
            {.delay = SKIP_HINT_SECONDS, .ease = Ease::Linear, .owner = weak_from_this()});
}

void CutsceneState::click() {
  const size_t next = static_cast<size_t>(currentSequene) + 1;
  if (!timeline1 || next >= sequences.size()) return;
  timeline1->seek(sequences[next].first);
}

void CutsceneState::hideSprite(const std::shared_ptr<QBBasic>& layer) {
  ++currentSequene;
  layer->setVisible(false);
  // The scene is over for good: its pictures go, and their textures with them unless a later
  // scene shows them too; then the next scene's textures are made, so that the two scenes'
  // are never held at once.
  ResourceData::dropTextures(*layer);
  std::erase_if(_nodes, [&](const auto& named) { return named.second != layer && layer->contains(named.second.get()); });
  layer->removeChildren();
  ResourceData::releasePicturesNotShown();
  if (currentSequene < static_cast<int>(layers.size())) {
    ResourceData::makeTextures(*layers[currentSequene]);
    layers[currentSequene]->setVisible(true);
  }
}

void CutsceneState::temblarClip(const std::shared_ptr<QBSpriteBitmap>& picture, int repeats) {
  if (!picture || !picture->content) return;
  if (PlayerSettings::calmNow()) {
    // Softened: a few slow, small swings over the same time.
    const int slow = std::max(1, (repeats + 1) / kCalmSlowdown - 1);
    Tween::to(picture->content, kShakeSwing * (repeats + 1) / (slow + 1),
              {{Prop::X, platform::rel(-kCalmShakeReach)}}, {.ease = Ease::QuadInOut, .repeat = slow, .yoyo = true});
    return;
  }
  Tween::to(picture->content, kShakeSwing, {{Prop::X, platform::rel(-kShakeReach)}},
            {.ease = Ease::Linear, .repeat = repeats, .yoyo = true});
}

void CutsceneState::stopTaps() {
  if (auto s = _tapStage.lock()) {
    s->removeEventListener(_tapListener);
    s->removeEventListener(_keyListener);
  }
  _tapListener = 0;
  _keyListener = 0;
  _tapStage.reset();
}

void CutsceneState::sequenceCompleted() {
  stopTaps();
  platform::Tweens::killAll();
  prepareNextMusic();
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(END_BLACK,
                                [self] {
                                  if (auto s = self.lock()) static_cast<CutsceneState&>(*s).endScene();
                                },
                                {.key = "endScene", .owner = self});
}

void CutsceneState::prepareNextMusic() { platform::SoundManager::instance().prepare("music-game"); }

void CutsceneState::playChosenLevel() {
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-game", 1, true);
  QBGlobals::switchState(std::make_shared<PlayState>());
}
