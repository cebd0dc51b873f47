#pragma once
// What the player sees of a death in the moment before the level starts again: a soft flash
// over the frozen level, the heroine popping (she swells and fades inside a widening ring) and
// the cause marked, a red ring around the creature she touched or the planet whose spikes
// were out; after a fall, a red marker at the bottom edge where she left the screen. Built by
// the play state when she is lost, after the level has frozen; lives until the state goes.
#include <memory>

namespace platform {
class DisplayObject;
class Shape;
}  // namespace platform

class PlayState;

class DeathCue {
 public:
  // Seconds of the flash, the pop and the mark's arrival (within the wait before the restart).
  static constexpr double SECONDS = 0.24;
  static constexpr unsigned FLASH_COLOR = 0xFFF4E8;
  static constexpr double FLASH_ALPHA = 0.42;
  // With flashes and shakes softened (the player's setting): a faint fade instead.
  static constexpr double CALM_FLASH_ALPHA = 0.14;
  static constexpr unsigned MARK_COLOR = 0xFF3B30;

  explicit DeathCue(PlayState& state);
  ~DeathCue();
  DeathCue(const DeathCue&) = delete;
  DeathCue& operator=(const DeathCue&) = delete;

  // For tests: the flash (in the head-up layer), the ring of her pop (in the game layer), the
  // mark of the cause (around the killer in the game layer, or at the screen's bottom edge in
  // the head-up layer after a fall).
  const std::shared_ptr<platform::Shape>& flash() const { return _flash; }
  const std::shared_ptr<platform::Shape>& pop() const { return _pop; }
  const std::shared_ptr<platform::Shape>& mark() const { return _mark; }
  // Whether the mark stands around a killer (else the fall's edge marker, or none).
  bool markedKiller() const { return _markedKiller; }

 private:
  std::shared_ptr<platform::Shape> _flash;
  std::shared_ptr<platform::Shape> _pop;
  std::shared_ptr<platform::Shape> _mark;
  bool _markedKiller = false;
};
