#include "ui/PauseMenu.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "ui/MuteButton.h"
#include "platform/display/Shape.h"
#include "ui/PanelDim.h"

#include <algorithm>

namespace {

// The settings and controls buttons stand 60 x 60 in the sound row.
constexpr double kSmallButtonScale = 0.6;

// The first picture serves for up and down, the second for hover.
std::shared_ptr<HoverButton> button(const char* up, const char* over, double x, double y) {
  auto b = std::make_shared<HoverButton>(ResourceData::getBitmapLater(up), "", ResourceData::getBitmapLater(up),
                                         ResourceData::getBitmapLater(over));
  b->setPosition(x, y);
  return b;
}

}  // namespace

PauseMenu::PauseMenu() {
  addChild(panelDim(185, 10));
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

  if (!Defines::DESKTOP) return;
  // Restart next to resume: in the more-games button's place when it is hidden, else the
  // four buttons stand as on the level-complete panel.
  const bool more = moregamesBtn->visible();
  restartBtn = button("FHDLevelCompleteReplay1", "FHDLevelCompleteReplay2", more ? 252 : 192, 270);
  addChild(restartBtn);
  if (more) {
    moregamesBtn->setX(137);
    resumeBtn->setX(367);
  }
  settingsBtn = button("FHDSettingsButton1", "FHDSettingsButton2", 60, 143);
  helpBtn = button("FHDHelpButton1", "FHDHelpButton2", 370, 143);
  for (auto& b : {settingsBtn, helpBtn}) {
    b->setScale(kSmallButtonScale);
    addChild(b);
  }
  levelText = std::make_shared<TextField>(440, 36, "", "", 20);
  levelText->setText(levelLine(Defines::CURRENTLEVEL));
  levelText->setPosition(245, 108);
  levelText->setMouseEnabled(false);
  levelText->setMouseChildren(false);
  addChild(levelText);
}

std::string PauseMenu::levelLine(int level) {
  const int world = std::clamp(level / Defines::LEVELS_PER_WORLD, 0, Defines::WORLD_COUNT - 1);
  std::string chapter = Defines::WORLD_NAMES[world];
  std::replace(chapter.begin(), chapter.end(), '\n', ' ');
  return "Level " + std::to_string(level + 1) + " \u00b7 " + chapter;
}
