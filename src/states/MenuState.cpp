/*
 * Builds the title screen in create and then routes clicks and keys to its actions. On a desktop,
 * the corner buttons reach the same three functions by pointer and by key, with a flag telling
 * whether to show the focus ring at once. One page at a time can lie over the menu; it is held in
 * _overlay, gets the keys first while open, and is let go by update after it has closed. Play
 * schedules a delayed switch owned by the menu, and destroy stops the keys before releasing what
 * they use.
 */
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
#include "platform/Host.h"
#include "ui/ConfirmPanel.h"
#include "ui/HelpPanel.h"
#include "ui/MuteButton.h"
#include "ui/PictureButton.h"
#include "ui/SettingsPanel.h"

#include <tuple>
#include <vector>

namespace {

using platform::Prop;
using platform::Tween;

constexpr double kPlayX = 653;
constexpr double kPlayY = 378;
// The desktop's buttons in the top right corner: 60 x 60, 10 apart, the last 10 from the edge.
constexpr double kCornerScale = 0.6;
constexpr double kCornerY = 8;
// One button's 60 units plus the gap of 10.
constexpr double kCornerStep = 70;

// Alpha drops to 0 at once, not when the tween starts, so the node stays unseen through its delay.
// The fade itself takes 1 s: a delay of 2 gives full opacity at 3 s.
void fadeIn(const std::shared_ptr<platform::DisplayObject>& node, double delay) {
  node->setAlpha(0);
  Tween::to(node, 1, {{Prop::Alpha, 1}}, {.delay = delay});
}

}  // namespace

MenuState::MenuState() = default;
// Defined here because the header only forward-declares KeyFocus, and the unique_ptr that holds it
// needs the complete type to delete it.
MenuState::~MenuState() = default;

void MenuState::create() {
  auto bgFactory = ResourceData::menuBackground();
  auto bg = std::make_shared<QBArmature>(bgFactory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME));
  bg->setWidth(QBGlobals::gameWidth);
  bg->setHeight(QBGlobals::gameHeight);
  bg->setX(0);
  addChild(bg);

  // The button belongs to the menu, so its callback holds the menu weakly; a shared pointer would
  // make a cycle that keeps both alive.
  std::weak_ptr<platform::DisplayObject> weakSelf = weak_from_this();
  playButton = std::make_shared<QBArmatureButton>(
      ResourceData::menuCommonResources()->buildArmature("mainplaybutton"),
      [weakSelf] {
        if (auto s = weakSelf.lock()) static_cast<MenuState&>(*s).onPlayHandler();
      },
      0.1, 207, 85);
  playButton->setPosition(kPlayX, kPlayY);
  // Play is added as a member as well as a child, so QBState::update steps it; the other buttons
  // here are children only.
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
  // Placed from Play's unshifted position, 653 - 215 = 438 across and 388 down. Play moves later
  // in create for the window's shape, and this button does not follow it.
  moregamesBtn->setPosition(playButton->x() - 215, playButton->y() + 10);
  moregamesBtn->addEventListener(platform::EventType::Click,
                                 [](platform::Event& e) { Defines::gotoSponsor(&e); });
  // Without a publisher's page it would do nothing: not shown.
  moregamesBtn->setVisible(!Defines::LINK_SPONSOR().empty());
  addChild(moregamesBtn);

  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  // Wraps a member function as a click listener. The false it passes means opened by pointer, so
  // the page does not show its focus ring at once.
  auto menu = [self](void (MenuState::*fn)(bool)) {
    return [self, fn](platform::Event&) {
      if (auto s = self.lock()) (static_cast<MenuState&>(*s).*fn)(false);
    };
  };
  if (Defines::DESKTOP) {
    // Counts down as the buttons are placed, so the first lies farthest left. With a width of 60,
    // the right edges of settings, help and quit lie 150, 80 and 10 units from the edge, before
    // the shift for the window's shape.
    int slot = 2;
    for (auto [button, up, over, fn] :
         {std::tuple{&settingsBtn, "FHDSettingsButton1", "FHDSettingsButton2", &MenuState::openSettings},
          std::tuple{&helpBtn, "FHDHelpButton1", "FHDHelpButton2", &MenuState::openHelp},
          std::tuple{&quitBtn, "FHDQuitButton1", "FHDQuitButton2", &MenuState::askQuit}}) {
      auto b = pictureButton(up, over);
      b->setScale(kCornerScale);
      const double x = Defines::DEFAULT_GAME_RESOLUTION_X - 10 - b->width() - slot-- * kCornerStep;
      b->setPosition(x - b->width() * (1 - Defines::GAME_SCALE_RATIO_X), kCornerY);
      b->addEventListener(platform::EventType::Click, menu(fn));
      addChild(b);
      fadeIn(b, 2.2);
      *button = b;
    }
  }

  fadeIn(logo, 1);
  fadeIn(playButton, 2);
  fadeIn(moregamesBtn, 2.2);

  muteButton->checkMute();

  // Moves Play left by the part of its width that the horizontal ratio takes away: at a ratio of
  // 0.8, a button 100 wide moves 20. At a ratio of 1 it stays put. The width is read after
  // scaling, so this must follow setScale.
  playButton->setX(playButton->x() - playButton->width() * (1 - Defines::GAME_SCALE_RATIO_X));

  // Keys: the ring lives on the menu itself, above everything.
  _focus = std::make_unique<KeyFocus>(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()));
  std::weak_ptr<QBArmatureButton> play = playButton;
  std::weak_ptr<HoverButton> more = moregamesBtn;
  std::weak_ptr<MuteButton> mute = muteButton;
  // The order is that of the arrow keys, and Play's place in it, index 2, is passed to setItems
  // below as the starting item. Anything inserted before Play changes that index.
  std::vector<KeyFocus::Item> items{{mute,
                     [mute] {
                       if (auto m = mute.lock()) m->toggleMute();
                     }},
                    {more, [] { Defines::gotoSponsor(); }},
                    {play,
                     [play] {
                       // A key press goes through the button's own click handler instead of
                       // calling onPlayHandler directly, so it takes the same path as a click.
                       platform::Event e{platform::EventType::Click};
                       if (auto p = play.lock()) p->clickHandler(e);
                     }}};
  // The desktop's corner buttons come after Play, in their order on screen.
  auto corner = [self](void (MenuState::*fn)(bool)) {
    return [self, fn] {
      if (auto s = self.lock()) (static_cast<MenuState&>(*s).*fn)(true);
    };
  };
  // One check covers all three, since the desktop loop above creates them together or not at all.
  if (settingsBtn) {
    items.push_back({settingsBtn, corner(&MenuState::openSettings)});
    items.push_back({helpBtn, corner(&MenuState::openHelp)});
    items.push_back({quitBtn, corner(&MenuState::askQuit)});
  }
  _focus->setItems(std::move(items), 2);
  _keys.listen([self](int key) {
    if (auto s = self.lock()) static_cast<MenuState&>(*s).onKey(key);
  });
}

void MenuState::onKey(int keyCode) {
  using namespace platform;
  // A page that has closed may still be held until the next update, so being non-null is not
  // enough: without the second test, keys pressed in between would go to a closed page.
  if (_overlay && !_overlay->closed()) {
    _overlay->onKey(keyCode);
    return;
  }
  switch (keyCode) {
    case Key::Escape:
      // The touch game's menu ignores its back key; a desktop asks whether to quit.
      if (Defines::DESKTOP) askQuit(true);
      break;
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
  // Dropped here, a step later, and not at the moment of closing, so a page is not released by the
  // menu while its own key handler is still running.
  if (_overlay && _overlay->closed()) _overlay.reset();
  if (_overlay) _overlay->refresh();
  // Has to come before the page is raised below, because the ring brings itself to the top and
  // would otherwise cover the page.
  if (_focus) _focus->refresh();
  // The menu's ring keeps itself on top of the menu; a page over the menu stays above it.
  if (_overlay) setChildIndex(_overlay.get(), numChildren() - 1);
}

void MenuState::openOverlay(std::shared_ptr<OverlayPanel> panel, bool byKey) {
  // A second request while a page is open is ignored, and the panel already made for it is simply
  // discarded. A closed page that update has not yet dropped does not block a new one.
  if (_overlay && !_overlay->closed()) return;
  _overlay = std::move(panel);
  addChild(_overlay);
  if (byKey) _overlay->showFocus();
}

void MenuState::openSettings(bool byKey) { openOverlay(std::make_shared<SettingsPanel>(), byKey); }

void MenuState::openHelp(bool byKey) { openOverlay(std::make_shared<HelpPanel>(), byKey); }

void MenuState::askQuit(bool byKey) {
  // Everything is saved as it changes (progress at each completed level, settings at once):
  // nothing is left to write, so the process ends at the end of this frame.
  openOverlay(std::make_shared<ConfirmPanel>("Quit Wickfen?", "Quit", "Stay",
                                             [] { platform::Host::current().exitApplication(); }),
              byKey);
}

void MenuState::onPlayHandler() {
  // Must come before the new call is scheduled, or it would run that one too and the switch would
  // not wait for the howl.
  platform::Tweens::runPendingDelayedCalls();
  platform::SoundManager::instance().play("lobo");
  // Made at the press, not when the delay ends, so its construction does not hold up the switch;
  // the scheduled call keeps it alive until then.
  auto next = std::make_shared<SelectWorldState>();
  // Owned by the menu: a menu gone before the howl ends (another switch, the game taken down)
  // drops the switch, and with it the world selection it made.
  platform::Tweens::delayedCall(SWITCH_DELAY, [next] { QBGlobals::switchState(next); },
                                {.key = "switchToWorlds", .owner = weak_from_this()});
}

void MenuState::destroy() {
  // First, because onKey uses _focus without a null check and _focus is released on the next line.
  _keys.stop();
  _focus.reset();
  if (_overlay) _overlay->close();
  _overlay.reset();
  QBState::destroy();
  // The menu's own references go after the base teardown; otherwise these nodes would live as long
  // as anyone still holds the menu.
  settingsBtn.reset();
  helpBtn.reset();
  quitBtn.reset();
  playButton.reset();
  muteButton.reset();
  moregamesBtn.reset();
  logo.reset();
}
