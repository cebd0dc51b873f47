#pragma once
// The story before chapter 3: the girl walks into the phantom woods. Two scenes, then the play
// state at the chosen level.
#include "states/CutsceneState.h"

class Intro3State : public CutsceneState {
 public:
  Intro3State();
  void endScene() override;
};
