/*
 * Fills a panel with two columns of text from the LINES table and a Back button, whose click and
 * focus entry both close it.
 */
#include "ui/HelpPanel.h"

#include "engine/ui/HoverButton.h"

const HelpPanel::Line HelpPanel::LINES[] = {
    {"Tap, click, Space, Enter", "jump, kick in the air, choose"},
    {"Escape", "pause, resume, back a screen"},
    {"R", "start the level again"},
    {"F11, Alt+Enter", "fullscreen and back"},
    {"Arrows, mouse wheel", "move between buttons, worlds"},
    {"Controller A / B", "choose and jump / back"},
    {"Controller Start, d-pad", "pause / move between buttons"},
};
const int HelpPanel::LINE_COUNT = static_cast<int>(std::size(HelpPanel::LINES));

namespace {

constexpr double kFirstY = 104;
// Seven lines put the last at 104 + 6 * 37 = 326; an eighth would stand at 363, right against the
// Back plaque at 368.
constexpr double kLineGap = 37;
constexpr int kSize = 19;

}  // namespace

HelpPanel::HelpPanel() {
  build("FHDOptionsPanel", "Controls", 52);
  for (int i = 0; i < LINE_COUNT; ++i) {
    const double y = kFirstY + i * kLineGap;
    label(LINES[i].keys, 40, y, 240, kSize, true, 0xFFE4A0);
    label(LINES[i].does, 285, y, 280, kSize, true);
  }
  backBtn = plaque("Back", 190, 368, 1, [this] { close(); });
  addFocus(backBtn, [this] { close(); });
  finishFocus(0);
}
