#pragma once
// The pause panel of the play screen: the level-complete panel's frame, the title "PAUSED", a
// sound caption with its toggle, and the exit, more-games and resume buttons. Coordinates are
// local to the panel (the play state puts its origin at (170, 10)). Exit and resume are wired
// by the play state; the toggle acts by itself and more-games opens the publisher's page.
// On a desktop it also has restart next to resume, settings and the controls page on either
// side of the sound row, and under the title the level's number and chapter; the play state
// wires those buttons too.
#include "engine/QBBasic.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

class HoverButton;
class MuteButton;
class QBSpriteBitmap;
class TextField;

class PauseMenu : public QBBasic {
 public:
  std::shared_ptr<platform::Bitmap> bg;
  std::shared_ptr<HoverButton> menuBtn;
  std::shared_ptr<HoverButton> moregamesBtn;
  std::shared_ptr<HoverButton> resumeBtn;
  std::shared_ptr<QBSpriteBitmap> soundTitle;
  std::shared_ptr<MuteButton> muteButton;
  std::shared_ptr<TextField> titleText;
  // Desktop only (null otherwise).
  std::shared_ptr<HoverButton> restartBtn;
  std::shared_ptr<HoverButton> settingsBtn;
  std::shared_ptr<HoverButton> helpBtn;
  std::shared_ptr<TextField> levelText;

  PauseMenu();

  // "Level 14 · Chapter II "The dangerous hills"" for a global level index.
  static std::string levelLine(int level);
};
