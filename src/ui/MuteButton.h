#pragma once
// The game's sound on/off toggle: two pictures, exactly one shown. The sound manager's master
// volume is the one truth (above 0: audible); a click flips it between 0 and 1. The widget
// keeps no state of its own, so a toggle built on a later screen shows a mute set earlier.
#include "engine/QBBasic.h"
#include "engine/ui/ButtonFeel.h"

#include <memory>

namespace platform {
class Bitmap;
struct Event;
}  // namespace platform

class QBSpriteBitmap;

class MuteButton : public QBBasic {
 public:
  std::shared_ptr<QBSpriteBitmap> onSprite;   // shown while the master volume is above 0
  std::shared_ptr<QBSpriteBitmap> offSprite;  // shown while it is 0

  // The sound-on picture first. Both are anchored top-left and added in that order.
  MuteButton(std::shared_ptr<platform::Bitmap> onPicture, std::shared_ptr<platform::Bitmap> offPicture);

  // Shows the picture of the master volume in force.
  void checkMute();
  // The click handler: audible becomes 0, silent becomes 1; the choice is kept for the next
  // launch (SoundSetting).
  void toggleMute(platform::Event* e = nullptr);

 private:
  ButtonFeel _feel{*this, *this, this};
};
