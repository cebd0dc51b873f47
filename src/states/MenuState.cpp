#include "states/MenuState.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/armature/QBArmature.h"
#include "engine/armature/QBArmatureButton.h"
#include "engine/ui/HoverButton.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "states/SelectWorldState.h"
#include "ui/KeyFocus.h"
#include "ui/MuteButton.h"
#include "ui/PictureButton.h"

namespace {

using platform::Prop;
using platform::Tween;

constexpr double kPlayX = 653;
constexpr double kPlayY = 378;

void fadeIn(const std::shared_ptr<platform::DisplayObject>& node, double delay) {
  node->setAlpha(0);
  Tween::to(node, 1, {{Prop::Alpha, 1}}, {.delay = delay});
}

}  // namespace

MenuState::MenuState() = default;
MenuState::~MenuState() = default;

void MenuState::create() {
  auto bgFactory = ResourceData::menuBackground();
  auto bg = std::make_shared<QBArmature>(bgFactory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME));
  bg->setWidth(QBGlobals::gameWidth);
  bg->setHeight(QBGlobals::gameHeight);
  bg->setX(0);
  addChild(bg);

  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  playButton = std::make_shared<QBArmatureButton>(
      ResourceData::menuCommonResources()->buildArmature("mainplaybutton"),
      [self] {
        if (auto s = self.lock()) static_cast<MenuState&>(*s).onPlayHandler();
      },
      0.1, 207, 85);
  playButton->setPosition(kPlayX, kPlayY);
  add(playButton);
  addChild(playButton);
  playButton->setScale(Defines::ATLAS_SCALE * 0.7);

  muteButton =
      std::make_shared<MuteButton>(ResourceData::getBitmap("Mute2On"), ResourceData::getBitmap("Mute2Off"));
  muteButton->setScale(0.5);
  muteButton->setPosition(5, 5);
  addChild(muteButton);

  logo = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("menuLogo"));
  logo->setScale(0.65);
  logo->setPosition(20, 50);
  logo->setMouseEnabled(false);
  logo->setMouseChildren(false);
  addChild(logo);

  moregamesBtn = pictureButton("FHDLevelCompleteMore1", "FHDLevelCompleteMore2");
  moregamesBtn->setScale(0.8);
  moregamesBtn->setPosition(playButton->x() - 215, playButton->y() + 10);
  moregamesBtn->addEventListener(platform::EventType::Click,
                                 [](platform::Event& e) { Defines::gotoSponsor(&e); });
  // Without a publisher's page it would do nothing: not shown.
  moregamesBtn->setVisible(!Defines::LINK_SPONSOR().empty());
  addChild(moregamesBtn);

  fadeIn(logo, 1);
  fadeIn(playButton, 2);
  fadeIn(moregamesBtn, 2.2);

  muteButton->checkMute();

  playButton->setX(playButton->x() - playButton->width() * (1 - Defines::GAME_SCALE_RATIO_X));

  // Keys: the ring lives on the menu itself, above everything.
  _focus = std::make_unique<KeyFocus>(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()));
  std::weak_ptr<QBArmatureButton> play = playButton;
  std::weak_ptr<HoverButton> more = moregamesBtn;
  std::weak_ptr<MuteButton> mute = muteButton;
  _focus->setItems({{mute,
                     [mute] {
                       if (auto m = mute.lock()) m->toggleMute();
                     }},
                    {more, [] { Defines::gotoSponsor(); }},
                    {play,
                     [play] {
                       platform::Event e{platform::EventType::Click};
                       if (auto p = play.lock()) p->clickHandler(e);
                     }}},
                   2);
  _keys.listen([self](int key) {
    if (auto s = self.lock()) static_cast<MenuState&>(*s).onKey(key);
  });
}

void MenuState::onKey(int keyCode) {
  using namespace platform;
  switch (keyCode) {
    case Key::Left:
    case Key::Up:
      _focus->move(-1);
      break;
    case Key::Right:
    case Key::Down:
      _focus->move(1);
      break;
    case Key::Enter:
    case Key::Space:
    case Key::Start:
      _focus->show();
      _focus->choose();
      break;
    default:
      break;
  }
}

void MenuState::update() {
  QBState::update();
  if (_focus) _focus->refresh();
}

void MenuState::onPlayHandler() {
  platform::Tweens::runPendingDelayedCalls();
  platform::SoundManager::instance().play("lobo");
  auto next = std::make_shared<SelectWorldState>();
  // Owned by the menu: a menu gone before the howl ends (another switch, the game taken down)
  // drops the switch, and with it the world selection it made.
  platform::Tweens::delayedCall(SWITCH_DELAY, [next] { QBGlobals::switchState(next); },
                                {.key = "switchToWorlds", .owner = weak_from_this()});
}

void MenuState::destroy() {
  _keys.stop();
  _focus.reset();
  QBState::destroy();
  playButton.reset();
  muteButton.reset();
  moregamesBtn.reset();
  logo.reset();
}
