#pragma once
// The world selection: the five chapters as five big planets on a strip, one per screen
// width, slid with a left and a right arrow (0.5 s). A world opens when the player's total
// apples and rabbits reach its thresholds; an open planet leads, after the wolves run off and
// the planet zooms away, to that world's level selection. A back button leads to the main
// menu; the counter shows the totals. CURRENTWORLD always names the world in view.
// Keys: Left and Right (and the mouse wheel) slide, Enter or Space enters the world in view,
// Escape goes back to the menu. Keys and wheel notches that come during a slide are queued
// and slide on when it ends (taps on the arrows during a slide are still ignored).
// A closed world answers a tap or Enter with a shake, the sound "locked" and a line saying
// what it lacks. When a chapter has opened since the player was last told, a banner says so;
// a press on it (or Enter while it shows, its focus ring on it) slides to that chapter.
#include <memory>
#include <vector>

#include "engine/QBState.h"
#include "ui/StageKeys.h"

class ChapterBanner;
class HintLine;
class KeyFocus;
class HoverButton;
class MuteButton;
class PlanetButton;
class QBArmature;
class QBArmatureButton;
class QBGroup;
class RabbitCounter;

class SelectWorldState : public QBState {
 public:
  static constexpr double tweenDuration = 0.5;
  // From the tap on an open planet to the level selection: its shrink, then its zoom.
  static constexpr double SHRINK_SECONDS = 0.1;
  static constexpr double ZOOM_SECONDS = 1;

  int worlds = 0;
  std::vector<std::shared_ptr<PlanetButton>> planets;
  std::shared_ptr<QBGroup> planetUpdateGroup;
  std::shared_ptr<platform::DisplayObject> planetLayer;
  std::shared_ptr<platform::DisplayObject> hudLayer;
  std::shared_ptr<QBArmature> background;
  std::shared_ptr<QBArmatureButton> leftButton;
  std::shared_ptr<QBArmatureButton> rightButton;
  std::shared_ptr<HoverButton> backButton;
  std::shared_ptr<MuteButton> muteButton;
  std::shared_ptr<RabbitCounter> rabbitCounter;
  std::shared_ptr<QBBasic> wolfl1, wolfl2, wolfr1, wolfr2;
  bool busy = false;
  // Says what a closed world lacks.
  std::shared_ptr<HintLine> hint;
  // The news of a newly opened chapter while it shows; else null.
  std::shared_ptr<ChapterBanner> banner;

  SelectWorldState();
  ~SelectWorldState() override;

  void create() override;
  void destroy() override;
  void backHandler();
  void wolvesOut();
  void onRightHandler();
  void onLeftHandler();
  void onPlanetHandler();
  void finishedTween(int world);
  void setOnPlanet(int world);
  void onKey(int keyCode);
  // Whether the planet in view was entered (the zoom to the level selection runs).
  bool leaving() const { return _leaving; }
  // Slides asked for by keys or the wheel that wait for the one under way (signed: right).
  int queuedSlides() const { return _queued; }
  // A closed world was tapped (or chosen with Enter): the line of what it lacks.
  void onRefused(int world);
  // Slides to world `world` (one slide after another); the banner's action.
  void goToWorld(int world);
  void update() override;

 private:
  void slide(int delta);
  // A key or wheel slide: at once when idle, else queued for the end of the slide.
  void slideOrQueue(int delta);
  bool _leaving = false;
  int _queued = 0;
  // The world the slide under way ends on.
  int _slideTarget = 0;
  // The banner's focus ring (keys choose it while it shows).
  std::unique_ptr<KeyFocus> _bannerFocus;
  void hideBanner();
  StageKeys _keys;
};
