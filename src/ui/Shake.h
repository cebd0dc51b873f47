#pragma once
// A refusal: the node shakes from side to side, fading out over SECONDS, and ends exactly
// where it started. A shake started during another goes on from the same place. Runs on the
// tween clock; the node's own position may change meanwhile (the shake moves it by offsets).
#include <memory>

namespace platform {
class DisplayObject;
}

class Shake {
 public:
  static constexpr double SECONDS = 0.42;
  // Largest offset, in the node's parent's units, and the swings in one shake.
  static constexpr double AMPLITUDE = 10;
  static constexpr int SWINGS = 4;
  // With flashes and shakes softened (the player's setting): one small, slow sway.
  static constexpr double CALM_AMPLITUDE = 3;
  static constexpr int CALM_SWINGS = 1;

  // The node outlives the shake (a member of the node, or of its screen).
  explicit Shake(platform::DisplayObject& node) : _node(node) {}
  Shake(const Shake&) = delete;
  Shake& operator=(const Shake&) = delete;

  void start();
  bool running() const { return _offset != 0 || _running; }
  // The offset now (0 at rest).
  double offset() const { return _offset; }

 private:
  void moveTo(double offset);

  platform::DisplayObject& _node;
  double _offset = 0;
  bool _running = false;
  // The tween's owner: a shake that is gone stops moving the node.
  std::shared_ptr<int> _token = std::make_shared<int>(0);
};
