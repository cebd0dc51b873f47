#pragma once
// One line of explanation on a dark plaque, shown for a few seconds when a press cannot do
// what the player asked ("Open level 3 first"); a new line replaces the one showing. It
// takes no pointer events. Local origin: the centre of the plaque.
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

class TextField;
namespace platform {
class Shape;
class Tween;
}

class HintLine : public platform::DisplayObject {
 public:
  static constexpr double WIDTH = 540;
  static constexpr double HEIGHT = 34;
  static constexpr int FONT_SIZE = 16;
  // Seconds fully shown, then the fade.
  static constexpr double SHOW_SECONDS = 2.6;
  static constexpr double FADE_SECONDS = 0.5;

  HintLine();

  void show(const std::string& text);
  // The text shown, empty once it has faded (or before any).
  std::string shown() const;

 private:
  std::shared_ptr<platform::Shape> _plaque;
  std::shared_ptr<TextField> _text;
  // The fade of the line showing; a new line stops it.
  std::shared_ptr<platform::Tween> _fade;
};
