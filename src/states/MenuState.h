#pragma once
// The main menu: the title logo, the Play button (to the world selection, 1 s after its
// pulse and the wolf's howl), the more-games button (the publisher's page; not shown without
// one) and the sound toggle. The logo and the buttons fade in; the buttons answer at once.
// Keys: the arrows move the focus, Enter or Space chooses (Play at first).
// On a desktop it also has, in its top right corner, settings, the controls page and quit;
// quit and Escape ask "Quit Wickfen?" first, and the answer ends the process at once (nothing
// more is saved: everything is saved as it changes). Settings, controls and the question open
// over the menu, which hands them its keys while they are up.
#include <memory>

#include "engine/QBState.h"
#include "ui/StageKeys.h"

class HoverButton;
class KeyFocus;
class OverlayPanel;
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
  // Desktop only (null otherwise): settings, controls, quit.
  std::shared_ptr<HoverButton> settingsBtn;
  std::shared_ptr<HoverButton> helpBtn;
  std::shared_ptr<HoverButton> quitBtn;

  MenuState();
  ~MenuState() override;

  void create() override;
  void update() override;
  void destroy() override;
  // The Play button's action: runs any pending delayed call at once (a first press's switch),
  // howls, and switches to a new world selection 1 s later.
  void onPlayHandler();
  void onKey(int keyCode);

  // Open a screen over the menu (`byKey`: with the focus ring shown at once).
  void openSettings(bool byKey = false);
  void openHelp(bool byKey = false);
  void askQuit(bool byKey = false);
  // The screen over the menu, or null.
  const std::shared_ptr<OverlayPanel>& overlay() const { return _overlay; }

  const std::unique_ptr<KeyFocus>& keyFocus() const { return _focus; }

 private:
  void openOverlay(std::shared_ptr<OverlayPanel> panel, bool byKey);

  std::shared_ptr<OverlayPanel> _overlay;
  std::unique_ptr<KeyFocus> _focus;
  StageKeys _keys;
};
