/*
 * Keeps one bit for each chapter already told; once _known is set, newlyOpen() only reads, so a
 * chapter stays news until rememberOpen() runs.
 */
#include "ui/ChapterNews.h"

#include "app/Defines.h"
#include "ui/PlanetButton.h"

uint32_t ChapterNews::_told = 0;
bool ChapterNews::_known = false;

void ChapterNews::rememberOpen() {
  _known = true;
  for (int w = 0; w < Defines::WORLD_COUNT; ++w)
    if (PlanetButton::isWorldOpen(w)) _told |= 1u << w;
}

int ChapterNews::newlyOpen() {
  if (!_known) {
    rememberOpen();
    return -1;
  }
  // Counted down so that the furthest wins: with 0b00011 told and chapters 0 to 3 open, the answer
  // is 3.
  for (int w = Defines::WORLD_COUNT - 1; w >= 0; --w)
    if (PlanetButton::isWorldOpen(w) && !(_told & (1u << w))) return w;
  return -1;
}

void ChapterNews::reset() {
  _told = 0;
  _known = false;
}
