#pragma once
// The game root: the display node under which the whole game is drawn. It turns display
// frames into fixed simulation steps, owns the current state, carries out state switches
// at step boundaries and reacts to the application losing or regaining focus. One per
// process; build it in a std::shared_ptr.
//
// A frame: bank the time since the previous frame (capped), as the stage's frame clock has it
// from the backend's record of the frame, then run whole steps while the bank holds one. A step: pending
// reset, pending switch, then update (elapsed, animation clock, state).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

class QBState;

class QBGame : public platform::DisplayObject {
 public:
  // Makes a new instance of a state type (the initial state, and a reset's fresh copy).
  using StateFactory = std::function<std::shared_ptr<QBState>()>;

  // `stepRate` steps per second (the step length is 1000 / rate ms, truncated) and
  // `frameRate` display frames per second while focused. The loop starts at the first
  // display frame at which the root is on the stage.
  QBGame(unsigned gameWidth, unsigned gameHeight, StateFactory initialState, unsigned stepRate = 60,
         unsigned frameRate = 30);
  ~QBGame() override;

  // The debug layer, kept above the current state; it takes no pointer input.
  std::shared_ptr<platform::DisplayObject> debugSprite;

  // Frame listener until the first frame at which the root is attached: starts the loop.
  virtual void create(platform::Event& e);
  // Runs the steps that the frame clock's advance since the previous frame allows.
  virtual void onEnterFrame(platform::Event& e);
  // One simulation step.
  virtual void step();
  // Sets QBGlobals::elapsed, advances the animation clock, updates the state.
  virtual void update();
  // Replaces the current state with the requested one.
  virtual void switchState();
  virtual void onFocusLost(platform::Event& e);
  virtual void onFocus(platform::Event& e);
  // Cancels every pending exit and asks the platform to end the application.
  void checkFocus();

  // Whether 300 s without focus end the application (a phone's rule, on by default). A
  // desktop window turns it off: it stays paused until the player comes back.
  bool exitWhenUnfocused() const { return _exitWhenUnfocused; }
  void setExitWhenUnfocused(bool on) { _exitWhenUnfocused = on; }

  // Step length in milliseconds, the cap of the time bank, and the time banked now.
  unsigned stepMs() const { return _step; }
  unsigned maxAccumulation() const { return _maxAccumulation; }
  int accumulator() const { return _accumulator; }

 protected:
  std::shared_ptr<QBState> _state;
  std::shared_ptr<QBState> _requestedState;
  bool _requestedReset = true;
  StateFactory _iState;
  unsigned _step = 0;              // ms
  unsigned _displayFramerate = 0;  // frames per second while focused
  unsigned _maxAccumulation = 0;   // ms
  int _accumulator = 0;            // ms
  uint64_t _total = 0;             // frame clock at the previous frame, ms

 private:
  platform::Stage* focusStage() const;

  ListenerId _createListener = 0;
  bool _exitWhenUnfocused = true;
  friend class QBGlobals;
};
