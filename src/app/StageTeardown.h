#pragma once
// Taking a root (the game, the gallery, the demo) off the stage however its run ends, a throw
// inside a frame included.
#include "platform/display/DisplayObject.h"
#include "platform/tween/Tweens.h"

#include <memory>

// Kills every tween and delayed call (they may hold the root's nodes strongly) and removes
// the root when it goes, so that nothing outlives the renderer until static destruction,
// after SDL has shut down. Make it before anything is put on the stage; it refers to `root`,
// which may be set after it is made, and resets it.
class StageTeardown {
 public:
  explicit StageTeardown(std::shared_ptr<platform::DisplayObject>& root) : _root(root) {}
  StageTeardown(const StageTeardown&) = delete;
  StageTeardown& operator=(const StageTeardown&) = delete;
  ~StageTeardown() {
    platform::Tweens::killAll();
    if (_root) _root->removeFromParent();
    _root.reset();
  }

 private:
  std::shared_ptr<platform::DisplayObject>& _root;
};
