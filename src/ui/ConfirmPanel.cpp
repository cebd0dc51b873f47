/*
 * Lays out a question and two plaques, each answer wired alike to its click and its focus entry.
 */
#include "ui/ConfirmPanel.h"

#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"

namespace {

constexpr double kPlaqueScale = 0.8;

}  // namespace

ConfirmPanel::ConfirmPanel(const std::string& question, const std::string& actLabel,
                           const std::string& keepLabel, std::function<void()> act) {
  build("FHDConfirmPanel", "", 0);
  label(question, 220, 88, 370, LABEL_SIZE);
  auto keep = [this] { close(); };
  auto take = [this, act] {
    close();
    // An empty act is allowed: the answer then only closes the panel.
    if (act) act();
  };
  keepBtn = plaque(keepLabel, 34, 160, kPlaqueScale, keep);
  actBtn = plaque(actLabel, 230, 160, kPlaqueScale, take);
  // Added first, so it is entry 0, the one finishFocus(0) names.
  addFocus(keepBtn, keep);
  addFocus(actBtn, take);
  finishFocus(0);
}
