#pragma once
// The controls page, over the menu or a paused level: what the keys, the mouse and a game
// controller do. Back (or Escape, or a controller's B) closes it.
#include "ui/OverlayPanel.h"

class HelpPanel : public OverlayPanel {
 public:
  // Each line: what to press, what it does.
  struct Line {
    const char* keys;
    const char* does;
  };
  static const Line LINES[];
  static const int LINE_COUNT;

  HelpPanel();

  std::shared_ptr<HoverButton> backBtn;
};
