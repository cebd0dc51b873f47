#pragma once
// A panel over a whole screen (the menu, a paused level): a dim backdrop that takes every
// pointer press, a storybook panel with a title, and its controls under a keyboard and
// controller focus ring. Up and Down (and the wheel) move the focus; Left and Right change the
// focused control's value where it has one, else move the focus; Enter, Space and a
// controller's A choose; Escape and a controller's B go back (close). A panel may open another
// one over itself (a confirmation): keys go to the topmost.
//
// The screen that opens a panel adds it as its topmost child, hands it its keys (onKey) while
// it is open and calls refresh() each step; onClose tells it the panel is done (the panel has
// already left the display). A panel closes from its own handlers, so the screen keeps its
// reference until its next step and lets go of a closed panel there, never inside onClose.
// Controls' actions refer to the panel by `this`: they live on the panel's own nodes.
#include "engine/QBBasic.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Shape;
}
class HoverButton;
class KeyFocus;
class TextField;

class OverlayPanel : public QBBasic {
 public:
  // The stage area the backdrop covers (more than the stage, for bars and stretched windows).
  static constexpr double BACKDROP_MARGIN = 400;
  static constexpr double BACKDROP_ALPHA = 0.6;
  // Label sizes, stage units.
  static constexpr int TITLE_SIZE = 40;
  static constexpr int LABEL_SIZE = 22;

  OverlayPanel();
  ~OverlayPanel() override;

  // Run once when the panel closes, after it has left the display.
  std::function<void()> onClose;

  // A key from the screen; true when the panel (or one over it) used it. Every key is used
  // while a panel is open, so the screen behind never sees one.
  bool onKey(int keyCode);
  // Leaves the display and runs onClose.
  void close();
  bool closed() const { return _closed; }
  // The ring follows the focused control; also refreshes a panel over this one.
  void refresh();
  // Shows the focus ring at once (a panel opened by a key).
  void showFocus();
  KeyFocus& focus() { return *_focus; }
  // The panel opened over this one, or null.
  const std::shared_ptr<OverlayPanel>& over() const { return _over; }
  // Opens `panel` over this one; keys go to it until it closes.
  void openOver(std::shared_ptr<OverlayPanel> panel, bool byKey);
  // Every label's text, top to bottom (tests and the report of what a screen says).
  std::vector<std::string> texts() const;

  std::shared_ptr<platform::Shape> backdrop;
  std::shared_ptr<QBBasic> panel;
  std::shared_ptr<TextField> titleText;

 protected:
  // The panel picture, centred on the stage, with `title` on its ribbon at `titleY`.
  void build(const char* picture, const std::string& title, double titleY);
  // A text label in the panel: centred on (x, y) in a box `w` wide, or left-aligned from x.
  std::shared_ptr<TextField> label(const std::string& text, double x, double y, double w, int size,
                                   bool left = false, uint32_t color = 0xFFF6E4);
  // A plaque button with a label, its top-left at (x, y) scaled by `scale`; a click runs
  // `action`.
  std::shared_ptr<HoverButton> plaque(const std::string& text, double x, double y, double scale,
                                      std::function<void()> action);
  // A picture button (normal, hover) doing `action` on a click.
  std::shared_ptr<HoverButton> pictureButton(const char* up, const char* over, double x, double y, double scale,
                                             std::function<void()> action);
  // Adds a control to the focus order: `choose` for Enter, `adjust` (by -1 or +1) for Left and
  // Right, or none to move the focus.
  void addFocus(const std::shared_ptr<platform::DisplayObject>& node, std::function<void()> choose,
                std::function<void(int)> adjust = nullptr);
  // Call once the controls are in: focus on control `index`.
  void finishFocus(int index);

 private:
  std::unique_ptr<KeyFocus> _focus;
  std::vector<std::weak_ptr<platform::DisplayObject>> _nodes;
  std::vector<std::function<void()>> _choose;
  std::vector<std::function<void(int)>> _adjust;
  std::vector<std::weak_ptr<TextField>> _labels;
  std::shared_ptr<OverlayPanel> _over;
  bool _closed = false;
};
