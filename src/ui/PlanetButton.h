#pragma once
// One world's big planet on the world selection: the planet figure (turning slowly while
// updated) with the chapter's title above it and, for a closed world, "You need:" with the
// world's apple and rabbit thresholds beside two icons. A closed world's planet is black and
// does not lead anywhere: a tap on it shakes it, plays "locked" and tells the screen
// (onRefused), which says what is missing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/QBArmatureButton.h"
#include "ui/Shake.h"

class QBSpriteBitmap;
class TextField;

class PlanetButton : public QBArmatureButton {
 public:
  std::shared_ptr<QBSpriteBitmap> iconApple;
  std::shared_ptr<QBSpriteBitmap> iconRabbit;
  std::shared_ptr<TextField> txtApples;
  std::shared_ptr<TextField> txtRabbits;
  std::shared_ptr<TextField> txtTitle;
  std::vector<std::shared_ptr<TextField>> titleOutline;
  // The icons and thresholds (scale 1.2), and the title (scale 1.35); both start transparent.
  std::shared_ptr<platform::DisplayObject> textContainer;
  std::shared_ptr<platform::DisplayObject> textContainer2;
  int myWorldNumber = 0;

  PlanetButton(std::shared_ptr<platform::Armature> armature, std::function<void()> onClick,
               double animationDuration, double clickAreaWidth, double clickAreaHeight,
               double clickAreaOffsetX = 0, double clickAreaOffsetY = 0, double x = 0, double y = 0);

  // Shows world `world`'s title and, when it is closed, its thresholds; a closed world loses
  // its action and turns black.
  void showStats(int world);
  // Both texts fade out (during a slide).
  void hideStats();
  // Whether the totals open world `world`.
  static bool isWorldOpen(int world);
  bool open() const { return _open; }

  // A tap on a closed world: the shake, the sound, then onRefused with the world.
  void refuse();
  // What the totals lack for world `world` ("12 more apples and 5 more rabbits"); empty when
  // it is open.
  static std::string missingFor(int world);
  std::function<void(int world)> onRefused;
  const Shake& shake() const { return _shake; }

 private:
  bool _open = false;
  Shake _shake{*this};
  ListenerId _refuseListener = 0;
};
