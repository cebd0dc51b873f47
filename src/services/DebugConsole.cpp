/*
 * Remembers whether the console was started and which display root it holds, and announces the
 * start through the outlet. The root is not owned.
 */
#include "services/DebugConsole.h"

#include "services/ServiceOutlet.h"

namespace services {

DebugConsole& DebugConsole::instance() {
  static DebugConsole c;
  return c;
}

bool DebugConsole::init(platform::DisplayObject& root, bool enabled) {
  if (!enabled || _started) return false;
  _started = true;
  _root = &root;
  ServiceOutlet::current().deliver({"debug_console", "init", {}});
  return true;
}

// Another root's departure changes nothing. The started flag stays set, so init() keeps refusing
// until reset().
void DebugConsole::forget(const platform::DisplayObject* root) {
  if (_root == root) _root = nullptr;
}

void DebugConsole::reset() {
  _started = false;
  _root = nullptr;
}

}  // namespace services
