#pragma once
// One screen of the game: a group of members with the hooks the root calls. The root calls
// create() once at the step at which the state becomes current (before attaching it), then
// update() once per step; never preUpdate() or postUpdate().
#include "engine/QBGroup.h"

class QBState : public QBGroup {
 public:
  // Builds the screen. The state is not on the stage yet: listen for AddedToStage when the
  // stage is needed during set-up.
  virtual void create() {}
  // Starts getting ready, off the frame thread, what create() will need (its pictures)
  // while the screen before still plays, so the switch does not stall on it; create() works
  // the same without it. Nothing by default.
  virtual void prepare() {}
  // The application regained focus.
  virtual void onFocus() {}
  // The application lost focus.
  virtual void onFocusLost() {}
};
