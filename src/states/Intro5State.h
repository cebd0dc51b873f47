#pragma once
// The story before chapter 5: the girl climbs to the wolf's cave. Two scenes, then the play
// state at the chosen level.
#include "states/CutsceneState.h"

class Intro5State : public CutsceneState {
 public:
  Intro5State();
  void endScene() override;
};
