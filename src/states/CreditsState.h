#pragma once
// The credits after the ending: over a background that slowly zooms out while the moon drifts
// across, the credits text rises for 72 s to "music-credits", then the main menu. A tap closes
// them early; a release more than 900 stage units from its press (a drag from corner to
// corner) starts the hidden love sequence instead, which cannot be skipped.
//
// Timers (seconds of the tween clock): the cover clears over 2 s; the text rises from y 1700 to
// −2000 over 72 s; the closing fade starts at 70 s and takes 2 s. The love sequence restarts the
// rise over 60 s and closes at 45 s.
#include "engine/QBPoint.h"
#include "engine/QBState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QBBasic;
class QBSpriteBitmap;
class TextField;

class CreditsState : public QBState {
 public:
  static constexpr double SCROLL_TIME = 72;
  static constexpr double CLOSE_AT = 70;
  static constexpr double LOVE_SCROLL_TIME = 60;
  static constexpr double LOVE_CLOSE_AT = 45;
  static constexpr double FADE = 2;
  // A release farther than this from its press is the drag that starts the love sequence.
  static constexpr double LOVE_DRAG = 900;
  static constexpr double TEXT_START_Y = 1700;
  static constexpr double TEXT_END_Y = -2000;
  // The love song, shown in place of the credits.
  static const char* const LOVE_SONG;

  std::shared_ptr<QBBasic> layer1;
  std::shared_ptr<QBSpriteBitmap> moon;
  std::shared_ptr<TextField> textfield;
  // The headings, children of textfield (empty in the love sequence).
  std::vector<std::shared_ptr<TextField>> headings;

  // The credits text split into the names (each heading's line left blank) and the headings,
  // with the number of the line each stands on (0 first). A heading is a line with capitals
  // and no small letters.
  struct Headings {
    std::string names;
    std::vector<std::pair<int, std::string>> headings;
  };
  static Headings splitHeadings(const std::string& text);
  std::shared_ptr<QBSpriteBitmap> blackSquare;
  // Where the current press began (stage units); empty until a press on this screen.
  std::optional<QBPoint> mousePos;

  ~CreditsState() override;
  void create() override;
  void update() override;
  void destroy() override;

  void mousedown(double stageX, double stageY);
  void mouseup(double stageX, double stageY);
  void love();
  void sequenceCompleted();
  void endScene();

  // Whether the love sequence has started.
  bool inLove() const { return _love; }
  // Whether presses and releases are listened to.
  bool listening() const { return _downListener != 0; }

  // The screen the credits lead to (the main menu), made when they end.
  static std::function<std::shared_ptr<QBState>()> menuScreen;

 private:
  void listen(bool on);
  void addHeadings(const Headings& credits);
  uint64_t _downListener = 0;
  uint64_t _upListener = 0;
  std::weak_ptr<platform::DisplayObject> _stage;
  bool _love = false;
};
