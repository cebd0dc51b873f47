#pragma once
// The remote debug console: attached to the game root at start-up when the setting
// "debug_console" is on; off (and silent) otherwise. The root is attached while it is being
// built, so the console keeps a plain pointer and the root calls forget() when it goes.
namespace platform {
class DisplayObject;
}

namespace services {

class DebugConsole {
 public:
  static DebugConsole& instance();

  // Attaches to `root` when `enabled`; false otherwise. A second start is ignored.
  bool init(platform::DisplayObject& root, bool enabled);
  bool started() const { return _started; }
  // The root it is attached to, or null.
  platform::DisplayObject* root() const { return _root; }
  // Detaches from `root` if attached to it.
  void forget(const platform::DisplayObject* root);

  void reset();

 private:
  DebugConsole() = default;
  bool _started = false;
  platform::DisplayObject* _root = nullptr;
};

}  // namespace services
