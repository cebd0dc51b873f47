#pragma once
// The panel that opens when a level is completed: it counts up the flowers gathered, shows
// whether the rabbit was caught, pops in the apples one by one and then offers continue,
// replay, more games and menu. Coordinates are local to the panel (the play state puts its
// origin at (185, 10), less the narrow-screen shift).
//
// The reveal runs on one timeline (the tween clock, real time) from show():
//   0             counting 0 → collected, 0.05 s per flower, linear, "flower" looping
//   C = 0.05 × collected   "rabbit": the hop when the rabbit was caught (up 15 over 0.4 s and back)
//   C + 1         "apples": apple 1, then apple 2 at + 0.5 s and apple 3 at + 1 s as gathered
//   C + 1 + 0.7 × max(apples, 0)   "buttons": all four fade in over 0.5 s (none after level 60)
#include "engine/QBBasic.h"
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
class Timeline;
}  // namespace platform

class HoverButton;
class TextField;

class LevelCompleteWindow : public QBBasic {
 public:
  // Seconds per flower counted.
  static constexpr double COUNT_SECONDS_PER_FLOWER = 0.05;
  // From the rabbit to the first apple, and between apples.
  static constexpr double RABBIT_TO_APPLES = 1;
  static constexpr double APPLE_GAP = 0.5;
  // From the first apple to the buttons, per apple beyond the first.
  static constexpr double BUTTONS_PER_APPLE = 0.7;

  std::shared_ptr<platform::Bitmap> bg;
  std::shared_ptr<HoverButton> replayBtn;
  std::shared_ptr<HoverButton> menuBtn;
  std::shared_ptr<HoverButton> moregamesBtn;
  std::shared_ptr<HoverButton> continueBtn;
  // Empty apples (b) and full ones above them (a, hidden until gathered).
  std::shared_ptr<platform::Bitmap> apple1a, apple2a, apple3a;
  std::shared_ptr<platform::Bitmap> apple1b, apple2b, apple3b;
  std::shared_ptr<platform::Bitmap> flower;
  std::shared_ptr<platform::Bitmap> rabbit1;  // caught, hidden until then
  std::shared_ptr<platform::Bitmap> rabbit2;  // missed
  std::shared_ptr<TextField> flowersText;
  std::shared_ptr<TextField> titleText;

  // The title names the level being played (Defines::CURRENTLEVEL + 1), fixed now.
  LevelCompleteWindow();
  ~LevelCompleteWindow() override;

  // Starts the reveal. `apples` is one less than the apples gathered (−1 to 2), as the
  // heroine counts them. Counts outside their ranges are clamped. Runs once; later calls do
  // nothing.
  void show(int totalFlowers, int collectedFlowers, int rabbits, int apples);
  // Steps of the reveal; the timeline calls them. checkRabbit also ends the counting sound.
  void showButtons();
  void checkRabbit();
  void showAppleSequence(const std::shared_ptr<platform::Bitmap>& full,
                         const std::shared_ptr<platform::Bitmap>& empty);

  // The counter as shown ("12/15").
  std::string flowersShown() const;
  int tempFlowers() const { return _tempFlowers; }
  // The reveal's timeline (null before show), with the labels "rabbit", "apples", "buttons".
  const std::shared_ptr<platform::Timeline>& timeline() const { return _timeline; }
  // Whether the buttons have been shown.
  bool buttonsShown() const { return _buttonsShown; }

 private:
  void setTempFlowers(double v);
  void stopFlowerSound();

  int _totalFlowers = 0;
  int _collectedFlowers = 0;
  int _rabbits = 0;
  int _apples = -1;
  int _tempFlowers = 0;
  bool _shown = false;
  bool _buttonsShown = false;
  std::shared_ptr<platform::Timeline> _timeline;
  // The looping "flower" sound while the count runs.
  platform::SoundHandle _flowerSound = platform::NO_SOUND;
};
