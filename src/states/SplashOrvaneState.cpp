/*
 * Builds a timed scene: create() stacks three layers under a black cover and starts one timeline
 * that zooms the layers and fades the cover out and back. When the cover is opaque again,
 * sequenceCompleted() ends the running tweens and schedules endScene(), which switches to
 * MenuState. The callbacks hold the state only weakly, so one that fires after the state is gone
 * does nothing.
 */
#include "states/SplashOrvaneState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "states/MenuState.h"

#include <iostream>
#include <stdexcept>

namespace {

using platform::Ease;
using platform::Prop;
using platform::Tween;

// A picture of the catalogue, or nothing (said on stderr) while its art is missing, so that
// the splash still runs its time and leads to the menu.
std::shared_ptr<QBSpriteBitmap> sprite(const char* name) {
  try {
    return std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap(name));
  } catch (const std::runtime_error& e) {
    std::cerr << "wickfen: " << e.what() << "\n";
    return std::make_shared<QBSpriteBitmap>(nullptr);
  }
}

// The cover fades out from 0 s to 4 s, but its return starts at 2.5 s and takes 2 s, so the two
// overlap and the return ends at 4.5 s, together with the zooms of sceneTime. The scene's end
// hangs on that return, so a change to sceneTime alone does not move it.
constexpr double kCoverFadeOut = 4;
constexpr double kCoverBack = 2.5;
constexpr double kCoverBackSeconds = 2;

}  // namespace

void SplashOrvaneState::create() {
  auto& sounds = platform::SoundManager::instance();
  sounds.stopAll();
  sounds.play("music-main", 1, true);

  layer1 = std::make_shared<QBBasic>();
  layer2 = std::make_shared<QBBasic>();
  layer3 = std::make_shared<QBBasic>();
  blackSquare = sprite("FHDBlackSquare");
  blackSquare->setWidth(Defines::DEFAULT_GAME_RESOLUTION_X * 1.2);
  blackSquare->setHeight(Defines::DEFAULT_GAME_RESOLUTION_Y * 1.2);

  bg1 = sprite("selectWorldsFHD");
  bg1->setHeight(600);
  layer1->addChild(bg1);

  auto logo = sprite("LogoOrvane");
  logo->setPosition(280, 180);
  // Scaled to 0.6 about its own centre.
  const platform::Rect b = logo->getBounds(layer2.get());
  // Shrinking to 0.6 frees 0.4 of the size, half of it on each side: a logo 200 wide becomes 120
  // and moves right by 40. The bounds have to be taken before the scale changes.
  logo->setScale(0.6);
  logo->setPosition(b.x + b.width * 0.2, b.y + b.height * 0.2);
  layer2->addChild(logo);

  auto thorns = sprite("FHDIntro1_3thorn");
  thorns->setTint(0x000000, 1);
  layer3->addChild(thorns);

  layer1->setScale(0.85);
  layer3->setScale(1.2);
  // The logo's layer shrinks about the stage's centre rather than its origin, so the logo
  // (centred on the stage) stays centred while it zooms.
  layer2->setScale(0.85);
  // Scaling by 0.85 leaves the centre at 0.85 of its distance from the origin; this offset adds
  // the missing 0.15.
  layer2->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X / 2 * 0.15,
                      Defines::DEFAULT_GAME_RESOLUTION_Y / 2 * 0.15);

  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  timeline1 = platform::Timeline::create({.owner = self});
  timeline1->add(Tween::to(blackSquare, kCoverFadeOut, {{Prop::Alpha, 0}}), 0);
  timeline1->add(
      Tween::to(layer1, sceneTime, {{Prop::Scale, 1}}, {.ease = Ease::Linear, .aboutCentre = true}), 0);
  timeline1->add(
      Tween::to(layer2, sceneTime, {{Prop::Scale, 1.2}}, {.ease = Ease::Linear, .aboutCentre = true}), 0);
  timeline1->add(
      Tween::to(layer3, sceneTime, {{Prop::Scale, 2.3}}, {.ease = Ease::Linear, .aboutCentre = true}), 0);
  timeline1->add(Tween::to(blackSquare, kCoverBackSeconds, {{Prop::Alpha, 1}},
                           {.onComplete =
                                [self] {
                                  if (auto s = self.lock())
                                    static_cast<SplashOrvaneState&>(*s).sequenceCompleted();
                                },
                            .owner = self}),
                 kCoverBack);

  addChild(layer1);
  addChild(layer2);
  addChild(layer3);
  addChild(blackSquare);
  // No taps: nothing on the splash takes the pointer.
  setMouseChildren(false);

  _addedListener = addEventListener(platform::EventType::AddedToStage, [self](platform::Event&) {
    if (auto s = self.lock()) {
      auto& splash = static_cast<SplashOrvaneState&>(*s);
      // Removed so that it runs once: adjustRes() adds to layer2's x, and a second pass would
      // shift the logo again.
      splash.removeEventListener(splash._addedListener);
      splash.adjustRes();
    }
  });
}

void SplashOrvaneState::adjustRes() {
  // A picture 1000 wide and a ratio of 0.8 give -100. layer2 already has an offset from create(),
  // so x is added there rather than set.
  const double x = -bg1->width() * (1 - Defines::GAME_SCALE_RATIO_X) * 0.5;
  layer1->setX(x);
  layer2->setX(layer2->x() + x);
  layer3->setX(x);
}

void SplashOrvaneState::sequenceCompleted() {
  // Has to come before delayedCall(), or the pending call to endScene() would be killed as well.
  platform::Tweens::killAll();
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tweens::delayedCall(END_DELAY,
                                [self] {
                                  if (auto s = self.lock()) static_cast<SplashOrvaneState&>(*s).endScene();
                                },
                                {.owner = self});
}

void SplashOrvaneState::endScene() { QBGlobals::switchState(std::make_shared<MenuState>()); }

void SplashOrvaneState::destroy() {
  if (timeline1) timeline1->kill();
  timeline1.reset();
  QBState::destroy();
}
