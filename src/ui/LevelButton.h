#pragma once
// One level's button on the level selection: the world's open or closed face, the level's
// number and the marks earned in it (up to three apples, the rabbit, the all-flowers mark).
// A plain display container: the screen listens for its clicks; its children take none.
#include <memory>

#include "engine/ui/ButtonFeel.h"
#include "ui/Shake.h"
#include "platform/display/DisplayObject.h"

namespace platform {
class Bitmap;
}
class TextField;

class LevelButton : public platform::DisplayObject {
 public:
  // Side of the face, in the button's units (before the screen's scale).
  static constexpr double FACE_SIZE = 110;
  // The apple marks' scale (their picture is 32 units square).
  static constexpr double APPLE_SCALE = 1;

  // The global level index the button starts.
  int level = 0;
  std::shared_ptr<platform::Bitmap> background;
  std::shared_ptr<TextField> label;
  std::shared_ptr<platform::Bitmap> apple1, apple2, apple3;
  std::shared_ptr<platform::Bitmap> flower;
  std::shared_ptr<platform::Bitmap> rabbit;

  // The faces follow Defines::CURRENTWORLD (another world number uses the third world's).
  explicit LevelButton(bool closed = false, int apples = -1, int rabbits = 0, int flowers = 0,
                       int levelIndex = 0);

  bool closed() const { return _closed; }
  // A closed level's answer to a tap: it shakes (the screen plays the sound and says why).
  Shake& shake() { return _shake; }
  // An open level grows under the pointer and darkens while held.
  const ButtonFeel& feel() const { return *_feel; }
  // The picture names of world `world`'s open and closed faces.
  static const char* openFace(int world);
  static const char* closedFace(int world);

 private:
  bool _closed;
  std::unique_ptr<ButtonFeel> _feel;
  Shake _shake{*this};
};
