/*
 * Describes the story's two scenes as tables of pictures and moves and hands them to
 * CutsceneState, adding only that the end of the scenes leads to playChosenLevel.
 */
#include "states/Intro5State.h"

using platform::Ease;
using platform::Prop;
using platform::rel;

namespace {

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.85};
  one.pictures = {
      // name          asset                 in        x    y
      {"background", "FHDIntro5_1bg", "layer1", 0, 0},
      {"overlay", "FHDIntro5_1overlay", "layer1", 250, 100},
  };
  one.moves = {
      {"layer1", 0, 8, {{Prop::Scale, 1.2}}, Ease::Linear, true},
      {"overlay", 0, 8, {{Prop::Y, rel(80)}}},
  };

  CutsceneState::Scene two{.layerScale = 0.85};
  // Each holder in layer2 carries one picture, so the background and the two rocks can scale and
  // shift by different amounts. The pictures and the moves refer to holders by these names, so a
  // rename has to be made in all three tables.
  two.holders = {{"back", "layer2", 1.4}, {"middle", "layer2", 1.4}, {"front", "layer2", 1.4}};
  two.pictures = {
      {"background2", "FHDIntro5_2bg", "back", 0, 0},
      {"roca1", "FHDIntro5_2roca1", "middle", 300, 320},
      {"roca2", "FHDIntro5_2roca2", "front", -50, 350},
  };
  two.moves = {
      {"back", 8, 16, {{Prop::Scale, 1.1}, {Prop::Y, rel(170)}}, Ease::Linear, true},
      {"middle", 8, 16, {{Prop::Scale, 0.95}, {Prop::Y, rel(80)}}, Ease::Linear, true},
      {"front", 8, 16, {{Prop::Scale, 1}, {Prop::Y, rel(100)}}, Ease::Linear, true},
  };
  return {one, two};
}

}  // namespace

Intro5State::Intro5State() : CutsceneState(scenes(), "music-intro", 1.5) {}

void Intro5State::endScene() { playChosenLevel(); }
