#pragma once
// The ending, after the last level: the wolf falls with the stones and the girl goes home. Two
// scenes to "music-end", then the credits.
#include "states/CutsceneState.h"

class Intro6State : public CutsceneState {
 public:
  Intro6State();
  // Also readies the credits, which follow it.
  void create() override;
  void endScene() override;
  void prepareNextMusic() override;

 private:
  std::shared_ptr<QBState> _credits;
};
