/*
 * Draws the mute toggle from the master volume and flips, redraws and saves it on a click.
 */
#include "ui/MuteButton.h"

#include "engine/QBSpriteBitmap.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "plugins/SoundSetting.h"

MuteButton::MuteButton(std::shared_ptr<platform::Bitmap> onPicture,
                       std::shared_ptr<platform::Bitmap> offPicture)
    : onSprite(std::make_shared<QBSpriteBitmap>(std::move(onPicture))),
      offSprite(std::make_shared<QBSpriteBitmap>(std::move(offPicture))) {
  addChild(onSprite);
  addChild(offSprite);
  // The widget takes the click as a whole, whichever picture is under the pointer.
  setMouseChildren(false);
  setButtonMode(true);
  addEventListener(platform::EventType::Click, [this](platform::Event& e) { toggleMute(&e); });
  checkMute();
}

void MuteButton::checkMute() {
  const bool audible = platform::SoundManager::instance().masterVolume() > 0;
  onSprite->setVisible(audible);
  offSprite->setVisible(!audible);
}

// The picture is chosen by reading the volume back, so checkMute must follow the change. A volume
// of 0.4 goes to 0, and the next click gives 1, not 0.4.
void MuteButton::toggleMute(platform::Event*) {
  auto& sounds = platform::SoundManager::instance();
  sounds.setMasterVolume(sounds.masterVolume() > 0 ? 0 : 1);
  checkMute();
  SoundSetting::save();
}
