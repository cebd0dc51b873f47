#pragma once
// The level selection: the twelve levels of Defines::CURRENTWORLD as a staggered grid of
// buttons with the marks earned in each; only open levels answer. Choosing one pulses it,
// starts the game music and leads to the level (through the chapter's story scene for its
// first level). A back button leads to the world selection; the counter shows the totals.
// Keys: the arrows move a visible focus over the open levels and the back button, Enter or
// Space chooses, Escape goes back. A closed level answers a click with a shake, the sound
// "locked" and a line naming the level to finish first.
#include <memory>
#include <vector>

#include "engine/QBState.h"
#include "ui/StageKeys.h"

class HintLine;
class HoverButton;
class KeyFocus;
class LevelButton;
class MuteButton;
class QBArmature;
class RabbitCounter;

class SelectLevelState : public QBState {
 public:
  static constexpr int BUTTONS = 12;
  // The button's pulse when chosen: to 1.2 of its scale and back, 0.1 s each way.
  static constexpr double PULSE_SCALE = 1.2;
  static constexpr double PULSE_SECONDS = 0.1;

  std::shared_ptr<platform::DisplayObject> cloud;
  std::shared_ptr<platform::DisplayObject> title;
  std::shared_ptr<MuteButton> muteButton;
  std::shared_ptr<HoverButton> backButton;
  std::shared_ptr<platform::DisplayObject> buttonsLayer;
  std::shared_ptr<platform::DisplayObject> hudLayer;
  std::shared_ptr<RabbitCounter> rabbitCounter;
  std::vector<std::shared_ptr<LevelButton>> buttons;
  // Says what a closed level waits for.
  std::shared_ptr<HintLine> hint;

  SelectLevelState();
  ~SelectLevelState() override;

  void create() override;
  void update() override;
  void destroy() override;
  // A click on an open level button.
  void levelSelected(const std::shared_ptr<LevelButton>& button);
  // The pulse has ended: the level starts.
  void buttonAnimated(const std::shared_ptr<LevelButton>& button);
  void backHandler();
  void onKey(int keyCode);
  // A click on a closed level: it shakes, "locked" plays and the line names the level to
  // finish first.
  void levelRefused(const std::shared_ptr<LevelButton>& button);

  // The screen that starts global level `level` from here: the play state, or for the first
  // level of a chapter the chapter's story scene (which starts the level when it ends).
  static std::shared_ptr<QBState> stateForLevel(int level);

  const std::unique_ptr<KeyFocus>& keyFocus() const { return _focus; }
  bool leaving() const { return _leaving; }

 private:
  std::unique_ptr<KeyFocus> _focus;
  StageKeys _keys;
  bool _leaving = false;
  // The screen that the chosen level starts with, readied while the button pulses.
  std::shared_ptr<QBState> _next;
};
