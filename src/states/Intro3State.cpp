/*
 * Holds the tables for a cutscene of two 8-second scenes and passes them to CutsceneState in the
 * constructor. No cues or extra set-up are needed here, so endScene() is the one step added, and
 * it starts the level chosen beforehand.
 */
#include "states/Intro3State.h"

using platform::Ease;
using platform::Prop;
using platform::rel;

namespace {

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.85};
  one.pictures = {
      // name          asset                   in        x    y    alpha
      {"background", "FHDIntro3_1bg", "layer1", 0, 0},
      {"world", "FHDIntro3_1world", "layer1", 650, 150},
      {"rocks1", "FHDIntro3_1rocks1", "layer1", 0, 200},
      {"rocks2", "FHDIntro3_1rocks2", "layer1", 130, 450},
      {"characterA", "FHDIntro3_1character", "layer1", 50, 270, 0},
      {"characterB", "FHDIntro3_1character", "layer1", 250, 290, 0},
  };
  // Depth comes from unequal drift: rocks2 shifts left by 190, the world and rocks1 by 90. The
  // characters move in Y alone, so the cross-fade from 4.8 to 6.8 s carries the figure from x 50
  // to 250.
  one.moves = {
      {"layer1", 0, 8, {{Prop::Scale, 1.1}, {Prop::X, -240}, {Prop::Y, -180}}},
      {"world", 0, 8, {{Prop::X, rel(-90)}}},
      {"rocks1", 0, 8, {{Prop::X, rel(-90)}}},
      {"rocks2", 0, 8, {{Prop::X, rel(-190)}}},
      {"characterA", 0, 8, {{Prop::Y, rel(-30)}}},
      {"characterA", 2.4, 4.4, {{Prop::Alpha, 1}}, Ease::QuadOut},
      {"characterA", 4.8, 6.8, {{Prop::Alpha, 0}}, Ease::QuadOut},
      {"characterB", 0, 8, {{Prop::Y, rel(-30)}}},
      {"characterB", 4.8, 6.8, {{Prop::Alpha, 1}}, Ease::QuadOut},
  };

  CutsceneState::Scene two{.layerScale = 0.85};
  // Both holders start zoomed in about their centre; the back one is also moved by (−100, −100).
  two.holders = {{"back", "layer2", 1.4, -100, -100}, {"front", "layer2", 1.4}};
  two.pictures = {
      {"background2", "FHDIntro3_2bg", "back", 0, 0},
      {"trees1", "FHDIntro3_2trees1", "back", 0, 10},
      {"character2", "FHDIntro3_2character", "back", 450, 393},
      {"trees2", "FHDIntro3_2trees2", "front", 0, 0},
      {"trees3", "FHDIntro3_2trees3", "front", 750, 0},
  };
  // Both holders zoom out from 1.4. trees1 and character2 have no moves of their own and ride on
  // "back", while trees3 also slides from x 750 to 480.
  two.moves = {
      {"back", 8, 16, {{Prop::Scale, 1.1}, {Prop::Y, rel(170)}}, Ease::Linear, true},
      {"front", 8, 16, {{Prop::Scale, 1}, {Prop::Y, rel(100)}}, Ease::Linear, true},
      {"trees2", 8, 16, {{Prop::X, 40}}},
      {"trees3", 8, 16, {{Prop::X, 480}}},
  };
  return {one, two};
}

}  // namespace

Intro3State::Intro3State() : CutsceneState(scenes(), "music-intro", 1.5) {}

void Intro3State::endScene() { playChosenLevel(); }
