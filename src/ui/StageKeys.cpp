/*
 * Keeps one key-down listener with a weak hold on its stage, so stopping after the stage has gone
 * just clears the fields.
 */
#include "ui/StageKeys.h"

#include "engine/QBGlobals.h"
#include "platform/display/Stage.h"

void StageKeys::listen(std::function<void(int keyCode)> onKey) {
  // Comes before the stage check, so the old listener goes even without a stage.
  stop();
  platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  if (!stage) return;
  _id = stage->addEventListener(platform::EventType::KeyDown,
                                [onKey = std::move(onKey)](platform::Event& e) { onKey(e.keyCode); });
  _stage = stage->weak_from_this();
}

void StageKeys::stop() {
  if (auto s = _stage.lock()) s->removeEventListener(_id);
  _stage.reset();
  _id = 0;
}
