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
  // `screenReady` runs once a switched-to state is set up, after the factory cache has let go
  // of the one-picture factories that the state did not ask for (the catalogue lets go of its
  // own unused pictures there); it belongs to this root and goes with it. Empty does nothing.
  QBGame(unsigned gameWidth, unsigned gameHeight, StateFactory initialState, unsigned stepRate = 60,
         unsigned frameRate = 30, std::function<void()> screenReady = {});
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

  // A screen with little of its own in motion (a paused level) may ask to be shown at a
  // lower rate while the application has focus, to spare the processor; 0 asks for the full
  // rate again, and a state switch ends the request. The steps keep following the frame
  // clock: while a lower rate is (or was, up to the previous frame) shown, the time bank's cap
  // widens to match, so steps and the figures' animation play as many per second as at the
  // full rate. Focus loss still shows 10 frames a second.
  void setRestingFramerate(unsigned framesPerSecond);
  unsigned restingFramerate() const { return _restingFramerate; }
  // The rate shown while focused: the full rate, or the resting one when lower.
  unsigned focusedFramerate() const;

  // Step length in milliseconds, the cap of the time bank, and the time banked now.
  unsigned stepMs() const { return _step; }
  unsigned maxAccumulation() const { return _maxAccumulation; }
  int accumulator() const { return _accumulator; }

 protected:
  std::shared_ptr<QBState> _state;
  std::shared_ptr<QBState> _requestedState;
  bool _requestedReset = true;
  StateFactory _iState;
  std::function<void()> _screenReady;
  unsigned _step = 0;              // ms
  unsigned _displayFramerate = 0;  // frames per second while focused
  unsigned _maxAccumulation = 0;   // ms, at the full display rate
  unsigned _restingFramerate = 0;  // 0: none asked for
  unsigned _bankFramerate = 0;     // focusedFramerate() at the previous frame
  int _accumulator = 0;            // ms
  uint64_t _total = 0;             // frame clock at the previous frame, ms

 private:
  platform::Stage* focusStage() const;
  // The stage's frame rate for the focus and the resting request.
  void applyFramerate();
  // The time bank's cap for this frame.
  unsigned bankCap();

  ListenerId _createListener = 0;
  bool _exitWhenUnfocused = true;
  friend class QBGlobals;
};
