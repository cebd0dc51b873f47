/*
 * Describes the ending's two scenes as tables for CutsceneState and takes care of the passage to
 * the credits. The credits state is made and prepared in create, kept in _credits, and shown by
 * endScene once the music has been stopped.
 */
#include "states/Intro6State.h"

#include "engine/QBGlobals.h"
#include "platform/audio/SoundManager.h"
#include "states/CreditsState.h"

using platform::Ease;
using platform::Prop;
using platform::rel;

namespace {

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.85};
  one.pictures = {
      // name          asset                   in        x    y
      {"background", "FHDIntro6_1bg", "layer1", 0, 0},
      {"wolf", "FHDIntro6_1lobo", "layer1", 350, 100},
      {"stones", "FHDIntro6_1piedras", "layer1", 0, 100},
      {"rocks", "FHDIntro6_1rocas", "layer1", 0, 0},
      {"character", "FHDIntro6_1character", "layer1", 150, 240},
  };
  one.moves = {
      {"layer1", 0, 8, {{Prop::Scale, 1.2}}, Ease::Linear, true},
      {"wolf", 0, 8, {{Prop::Scale, 0.5}, {Prop::Rotation, 10}, {Prop::X, rel(150)}}, Ease::Linear, true},
      {"stones", 0, 8, {{Prop::Y, rel(-180)}}},
      {"rocks", 0, 8, {{Prop::X, rel(80)}}},
      {"character", 0, 8, {{Prop::X, rel(80)}}},
  };

  CutsceneState::Scene two{.layerScale = 0.85};
  two.holders = {{"back", "layer2"}, {"middle", "layer2"}, {"front", "layer2"}};
  two.pictures = {
      {"background2", "FHDIntro6_2bg", "back", 0, 0},
      {"character2", "FHDIntro6_2character", "middle", 100, 320},
      {"rocks2", "FHDIntro6_2rocas", "front", -100, 0},
  };
  // The holders sit inside layer2, so their own shifts come on top of its -100. Leaving the
  // scaling aside, back ends at -50, middle at 20 and front at 100, which pulls the three pictures
  // apart in depth.
  two.moves = {
      {"layer2", 8, 16, {{Prop::Scale, 1}, {Prop::X, rel(-100)}}, Ease::Linear, true},
      {"back", 8, 16, {{Prop::X, rel(50)}}},
      {"middle", 8, 16, {{Prop::X, rel(120)}}},
      {"front", 8, 16, {{Prop::X, rel(200)}}},
  };
  return {one, two};
}

}  // namespace

Intro6State::Intro6State() : CutsceneState(scenes(), "music-end", 1) {}

void Intro6State::create() {
  CutsceneState::create();
  // Its pictures are rasterized while the ending plays, so the hand-over does not wait.
  _credits = std::make_shared<CreditsState>();
  _credits->prepare();
}

// Only readies the track; nothing here starts it.
void Intro6State::prepareNextMusic() { platform::SoundManager::instance().prepare("music-credits"); }

void Intro6State::endScene() {
  // Sounds outlive a state switch unless stopped, so the ending's music is cut before the credits
  // come in.
  platform::SoundManager::instance().stopAll();
  // _credits is null if create has not run; a fresh state then stands in, without the early
  // preparation.
  QBGlobals::switchState(_credits ? _credits : std::make_shared<CreditsState>());
}
