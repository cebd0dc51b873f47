#include "states/Intro4State.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "platform/audio/SoundManager.h"
#include "platform/tween/Timeline.h"
#include "plugins/PlayerSettings.h"
#include "states/PlayState.h"

using platform::Ease;
using platform::Prop;
using platform::rel;
using platform::Tween;

namespace {

// The quake's swings.
constexpr double kQuakeSwing = 0.2;
constexpr double kQuakeReach = 5;
constexpr int kQuakeRepeats = 40;
// The flash: white over the last 0.1 s of the first scene, clearing over 2 s.
constexpr double kFlashIn = 0.1;
constexpr double kFlashOut = 2;
// With flashes softened the white fades in over this long instead.
constexpr double kCalmFlashIn = 1.6;
// And the quake sways this little, this many times.
constexpr double kCalmQuakeReach = 1.5;
constexpr int kCalmQuakeRepeats = 13;
// The chapter this scene opens (from 0).
constexpr int kWorld = 3;

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.9};
  one.pictures = {
      // name          asset                  in        x    y
      {"background", "FHDIntro4_1bg", "layer1", 0, 0},
      {"overlay", "FHDIntro4_1overlay", "layer1", 0, 300},
  };
  one.moves = {
      {"background", 0, 8, {{Prop::X, rel(-50)}}},
      {"overlay", 0, 8, {{Prop::X, rel(-100)}}},
  };

  CutsceneState::Scene two{.layerScale = 0.85};
  two.holders = {{"back", "layer2", 1.4, -100, -100}, {"front", "layer2", 1.4}};
  two.pictures = {
      {"background2", "FHDIntro4_2bg", "back", 0, 0},
      {"overlay2", "FHDIntro4_2overlay", "front", 200, 0},
  };
  two.moves = {
      {"back", 8, 16, {{Prop::Scale, 1.1}, {Prop::Y, rel(170)}}, Ease::Linear, true, "endLoop"},
      {"front", 8, 16, {{Prop::Scale, 1}, {Prop::Y, rel(100)}}, Ease::Linear, true},
  };

  CutsceneState::Scene three{.layerScale = 0.85, .layerX = -50};
  three.holders = {
      {"back3", "layer3", 1.4, -100, -100}, {"middle3", "layer3", 1.4}, {"front3", "layer3", 1.4}};
  three.pictures = {
      {"background3", "FHDIntro4_3bg", "back3", 70, 0},
      {"rocas", "FHDIntro4_3rocas", "middle3", 0, 250},
      {"lobo2", "FHDIntro4_3lobo2", "middle3", 260, 100},
      {"lobo1", "FHDIntro4_3lobo1", "middle3", 0, 150},
      {"overlay3", "FHDIntro4_3overlay", "front3", 100, 380},
  };
  three.moves = {
      {"back3", 16, 24, {{Prop::Scale, 1.15}, {Prop::Y, rel(170)}}, Ease::Linear, true},
      {"middle3", 16, 24, {{Prop::Scale, 1.25}, {Prop::Y, rel(100)}}, Ease::Linear, true},
      {"front3", 16, 24, {{Prop::Scale, 1.2}, {Prop::Y, rel(100)}}, Ease::Linear, true},
      {"rocas", 16, 24, {{Prop::Y, rel(-70)}}, Ease::QuadOut},
      {"lobo1", 16, 24, {{Prop::Y, rel(-150)}}, Ease::QuadOut},
      {"lobo2", 16, 24, {{Prop::Y, rel(-100)}}, Ease::QuadOut},
  };
  return {one, two, three};
}

}  // namespace

Intro4State::Intro4State() : CutsceneState(scenes(), "music-intro", 1.5) {}

void Intro4State::prepare() {
  CutsceneState::prepare();
  ResourceData::preparePicture("FHDWhiteSquare");
}

void Intro4State::addCoverFades(int scene) {
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  auto me = [self]() -> Intro4State* {
    auto s = self.lock();
    return s ? static_cast<Intro4State*>(s.get()) : nullptr;
  };
  const double start = scene * sceneTime;
  const bool calm = PlayerSettings::calmNow();
  const double flashIn = calm ? kCalmFlashIn : kFlashIn;
  switch (scene) {
    case 0:
      // Out of black as usual, but closed by the white flash.
      whiteSquare = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDWhiteSquare"));
      whiteSquare->setWidth(Defines::DEFAULT_GAME_RESOLUTION_X);
      whiteSquare->setHeight(Defines::DEFAULT_GAME_RESOLUTION_Y);
      whiteSquare->setAlpha(0);
      place(Tween::to(blackSquare, 2, {{Prop::Alpha, 0}}), start);
      // Softened, the white comes as a slow fade rather than a flash.
      place(Tween::to(whiteSquare, flashIn, {{Prop::Alpha, 1}},
                      {.ease = calm ? Ease::QuadInOut : Ease::QuadOut,
                       .onComplete =
                           [me] {
                             if (auto s = me()) s->hideSprite(s->layers[0]);
                           },
                       .owner = self}),
            start + sceneTime - flashIn);
      break;
    case 1:
      // The flash clears while the ground starts to shake; the cover closes as usual.
      place(Tween::to(whiteSquare, kFlashOut, {{Prop::Alpha, 0}},
                      {.onStart =
                           [me] {
                             if (auto s = me()) s->temblarClip(s->layers[1]);
                           },
                       .owner = self}),
            start);
      place(Tween::to(blackSquare, 2, {{Prop::Alpha, 1}},
                      {.onComplete =
                           [me] {
                             if (auto s = me()) s->hideSprite(s->layers[1]);
                           },
                       .owner = self}),
            start + sceneTime - 2);
      break;
    default:
      // Out of black; the last entry changes nothing on screen and only marks the end.
      place(Tween::to(blackSquare, 2, {{Prop::Alpha, 0}}), start);
      place(Tween::to(blackSquare, 2, {{Prop::Alpha, 0}},
                      {.onComplete =
                           [me] {
                             if (auto s = me()) s->showEnd();
                           },
                       .owner = self}),
            start + sceneTime - 2);
      break;
  }
}

void Intro4State::buildExtras() {
  addChild(whiteSquare);
  // The second piece of the story, ready for its cue.
  platform::SoundManager::instance().prepare("music-end");
}

void Intro4State::cue(const std::string& name) {
  if (name == "endLoop") return endLoop();
  CutsceneState::cue(name);
}

void Intro4State::endLoop() {
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-end", 1, false);
}

void Intro4State::temblarClip(const std::shared_ptr<platform::DisplayObject>& clip) {
  if (PlayerSettings::calmNow()) {
    // Softened: a small, slow sway over the same time.
    const double swing = kQuakeSwing * (kQuakeRepeats + 1) / (kCalmQuakeRepeats + 1);
    Tween::to(clip, swing, {{Prop::Y, rel(-kCalmQuakeReach)}},
              {.ease = Ease::QuadInOut, .repeat = kCalmQuakeRepeats, .yoyo = true});
    return;
  }
  Tween::to(clip, kQuakeSwing, {{Prop::Y, rel(-kQuakeReach)}},
            {.ease = Ease::Linear, .repeat = kQuakeRepeats, .yoyo = true});
}

void Intro4State::showEnd() {
  stopTaps();
  platform::SoundManager::instance().prepareArrangement(
      "music-game", Defines::levelMusicFor(kWorld * Defines::LEVELS_PER_WORLD));
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  Tween::to(blackSquare, END_FADE, {{Prop::Alpha, 1}},
            {.onComplete =
                 [self] {
                   if (auto s = self.lock()) static_cast<Intro4State&>(*s).endScene();
                 },
             .owner = self});
}

void Intro4State::endScene() {
  // The chosen level is chapter 4's first: the world follows from it.
  Defines::setCurrentLevel(kWorld * Defines::LEVELS_PER_WORLD);
  playChosenLevel();
}
