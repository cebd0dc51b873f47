#pragma once
// The play fixture for the screens before a level: boots the game as a player starts it (the
// maker splash first), goes straight to a screen, clicks and presses keys.
#include "PlayTestSupport.h"

#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "platform/display/Stage.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"

#include <algorithm>

#include <memory>
#include <string>

namespace playtest {

// Gives the record in force `apples` apples and `rabbits` rabbits over its first levels (after
// the game is built: Main loads the record).
inline void giveTotals(int apples, int rabbits) {
  SharedObjectSaver::DATA = GameStats();
  for (int level = 0; apples > 0 || rabbits > 0; ++level) {
    SharedObjectSaver::DATA.level_apples[level] = std::min(3, apples);
    SharedObjectSaver::DATA.level_rabbits[level] = rabbits > 0 ? 1 : 0;
    apples -= std::min(3, apples);
    rabbits -= rabbits > 0 ? 1 : 0;
  }
}

class MenuTest : public PlayTest {
 protected:
  // Builds the root (if needed) and runs until it has made its first screen.
  void boot() {
    if (!game) {
      game = std::make_shared<Main>();
      backend->stage().addChild(game);
    }
    runUntil([] { return QBGlobals::state() != nullptr; }, 10);
  }
  // Boots, then switches to a new `S` and runs until it is current.
  template <class S>
  std::shared_ptr<S> show() {
    boot();
    auto s = std::make_shared<S>();
    QBGlobals::switchState(s);
    runUntil([s] { return QBGlobals::state() == s; }, 10);
    return s;
  }
  template <class S>
  static std::shared_ptr<S> current() {
    return std::dynamic_pointer_cast<S>(QBGlobals::state());
  }
  // A click at the middle of a node, then one frame.
  void click(const platform::DisplayObject& node) {
    auto [x, y] = centreOf(node);
    tap(x, y);
    frames(1);
  }
  void press(int keyCode) {
    backend->key(keyCode);
    frames(1);
  }
  // How many times a sound was started since the log was last cleared.
  int playsOf(const std::string& name) const;
  // The last sound started as a loop.
  std::string lastLoop() const;
};

}  // namespace playtest
