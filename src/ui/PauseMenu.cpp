#include "ui/PauseMenu.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "ui/MuteButton.h"

namespace {

// The first picture serves for up and down, the second for hover.
std::shared_ptr<HoverButton> button(const char* up, const char* over, double x, double y) {
  auto b = std::make_shared<HoverButton>(ResourceData::getBitmapLater(up), "", ResourceData::getBitmapLater(up),
                                         ResourceData::getBitmapLater(over));
  b->setPosition(x, y);
  return b;
}

}  // namespace

PauseMenu::PauseMenu() {
  bg = ResourceData::getBitmapLater("FHDLevelCompleteWindow");
  addChild(bg);

  menuBtn = button("FHDExitButton1", "FHDExitButton2", 22, 270);
  moregamesBtn = button("FHDLevelCompleteMore1", "FHDLevelCompleteMore2", 192, 270);
  resumeBtn = button("FHDResumeButton1", "FHDResumeButton2", 362, 270);
  addChild(menuBtn);
  addChild(moregamesBtn);
  addChild(resumeBtn);
  // The level-complete window's more-games button opens the publisher's page; this one does
  // the same rather than sit there doing nothing.
  moregamesBtn->addEventListener(platform::EventType::Click,
                                 [](platform::Event& e) { Defines::gotoSponsor(&e); });
  // Without a publisher's page it would do nothing: not shown.
  moregamesBtn->setVisible(!Defines::LINK_SPONSOR().empty());

  soundTitle = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmapLater("FHDSoundTitle"));
  soundTitle->setPosition(150, 140);
  soundTitle->setMouseEnabled(false);
  soundTitle->setMouseChildren(false);
  addChild(soundTitle);

  muteButton =
      std::make_shared<MuteButton>(ResourceData::getBitmapLater("Mute1On"), ResourceData::getBitmapLater("Mute1Off"));
  muteButton->setPosition(260, 135);
  addChild(muteButton);

  titleText = std::make_shared<TextField>(380, 90, "PAUSED");
  titleText->setPosition(245, 60);
  titleText->setMouseEnabled(false);
  titleText->setMouseChildren(false);
  addChild(titleText);
}
