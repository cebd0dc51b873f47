#pragma once
// The development screen, the first state with --dev (instead of the maker splash): a title and what
// the engine and the shell are running with (game loop, stage and layout ratio, sounds,
// progress, outside services), in the game's font, with a live step counter and a turning
// marker that show the fixed-step loop at work. It shows which services are on, never a
// setting's value. A tap (or Space or Enter) plays the furthest open level that ships.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/QBState.h"

namespace platform {
class Shape;
class TextNode;
}  // namespace platform

class DevState : public QBState {
 public:
  void create() override;
  void update() override;
  void destroy() override;

  // Steps updated since create().
  long steps() const { return _steps; }
  // The text of every line below the title, top to bottom.
  std::vector<std::string> lines() const;
  // The global level a tap starts: the highest open level whose file exists, or -1.
  static int playableLevel();
  // Starts that level as the level selection would (world and level, game music, play state).
  void play();

 private:
  std::shared_ptr<platform::TextNode> addText(const std::string& text, double size, double y);
  std::string loopLine() const;

  std::string _font;
  std::vector<std::shared_ptr<platform::TextNode>> _lines;
  std::shared_ptr<platform::TextNode> _loop;
  std::shared_ptr<platform::Shape> _marker;
  long _steps = 0;
  bool _leaving = false;
  uint64_t _keyListener = 0;
};
