#pragma once
// The main menu: the title logo, the Play button (to the world selection, 1 s after its
// pulse and the wolf's howl), the more-games button (the publisher's page; not shown without
// one) and the sound toggle. The logo and the buttons fade in; the buttons answer at once.
// Keys: the arrows move the focus, Enter or Space chooses (Play at first); Escape does
// nothing here.
#include <memory>

#include "engine/QBState.h"
#include "ui/StageKeys.h"

class HoverButton;
class KeyFocus;
class MuteButton;
class QBArmatureButton;
class QBSpriteBitmap;

class MenuState : public QBState {
 public:
  // How long after Play the world selection comes.
  static constexpr double SWITCH_DELAY = 1;

  std::shared_ptr<MuteButton> muteButton;
  std::shared_ptr<HoverButton> moregamesBtn;
  // Built in create; kept for the keys and for tests.
  std::shared_ptr<QBArmatureButton> playButton;
  std::shared_ptr<QBSpriteBitmap> logo;

  MenuState();
  ~MenuState() override;

  void create() override;
  void update() override;
  void destroy() override;
  // The Play button's action: runs any pending delayed call at once (a first press's switch),
  // howls, and switches to a new world selection 1 s later.
  void onPlayHandler();
  void onKey(int keyCode);

  const std::unique_ptr<KeyFocus>& keyFocus() const { return _focus; }

 private:
  std::unique_ptr<KeyFocus> _focus;
  StageKeys _keys;
};
