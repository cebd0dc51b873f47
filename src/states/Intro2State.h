#pragma once
// The story before chapter 2: the girl reaches the dangerous hills, where spiders drop from the
// rocks. Two scenes, then the play state at the chosen level.
#include "states/CutsceneState.h"

class Intro2State : public CutsceneState {
 public:
  Intro2State();
  void endScene() override;

 protected:
  void buildExtras() override;
};
