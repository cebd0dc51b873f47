#pragma once
// A small question over a screen with two answers: the safe one (focused first, and what
// Escape and B give) and the one that acts. "Quit Wickfen?" on the menu, the reset of progress
// in the settings.
#include "ui/OverlayPanel.h"

class ConfirmPanel : public OverlayPanel {
 public:
  // `question` may hold line breaks; `act` runs when the player takes the acting answer, after
  // the panel has closed.
  ConfirmPanel(const std::string& question, const std::string& actLabel, const std::string& keepLabel,
               std::function<void()> act);

  std::shared_ptr<HoverButton> actBtn;
  std::shared_ptr<HoverButton> keepBtn;
};
