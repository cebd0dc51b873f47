/*
 * Turns each event into one call on the stage and fixes the order in which input, game code and
 * tweens see a frame.
 */
#include "platform/backend/FrameInput.h"

#include "platform/Host.h"
#include "platform/backend/FrameStats.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"

namespace platform {

void deliverInput(Stage& stage, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        stage.pointerDown(e.x, e.y);
        break;
      case InputEvent::Kind::PointerMove:
        stage.pointerMove(e.x, e.y);
        break;
      case InputEvent::Kind::PointerUp:
        stage.pointerUp(e.x, e.y);
        break;
      case InputEvent::Kind::Key:
        // keyDown stands first in the test, so the stage gets every key; its answer matters only
        // for Back.
        if (!stage.keyDown(e.keyCode) && e.keyCode == Key::Back) Host::current().exitApplication();
        break;
      case InputEvent::Kind::Activate:
        stage.activate();
        break;
      case InputEvent::Kind::Deactivate:
        stage.deactivate();
        break;
      case InputEvent::Kind::Resize:
        stage.setViewport(static_cast<int>(e.x), static_cast<int>(e.y));
        break;
      case InputEvent::Kind::Speed:
        stage.setSpeedPercent(static_cast<unsigned>(e.keyCode));
        break;
    }
  }
}

void runFramePhases(Stage& stage, const FrameInput& input) {
  FrameStats::frameStarted();
  deliverInput(stage, input.events);
  stage.enterFrame(input.deltaMs);
  // Read from the stage after enterFrame, not taken from input.deltaMs, as game time may differ
  // from timer time; 50 ms becomes 0.05 s.
  Tweens::advance(stage.frameDeltaMs() / 1000.0);
}

}  // namespace platform
