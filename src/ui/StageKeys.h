#pragma once
// A key-down listener on the stage for as long as its owner lives: screens hold one and stop
// it in destroy(). The stage outlives every screen, so the listener is removed from it, never
// left behind.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class DisplayObject;
}

class StageKeys {
 public:
  StageKeys() = default;
  ~StageKeys() { stop(); }
  StageKeys(const StageKeys&) = delete;
  StageKeys& operator=(const StageKeys&) = delete;

  // Calls `onKey` with each key code (platform::Key) pressed on the current stage; nothing
  // without a stage. A second call replaces the first listener.
  void listen(std::function<void(int keyCode)> onKey);
  void stop();

 private:
  std::weak_ptr<platform::DisplayObject> _stage;
  uint64_t _id = 0;
};
