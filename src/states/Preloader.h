#pragma once
// The loading screen, the program's first display object: a background, a logo and a bar that
// follows the fraction of the game's data loaded (GameDataLoad, a slice per frame). When all
// is loaded the bar fades, the entry object is made at once and put on screen 2 s later on top
// of the loading graphics, which then go; meanwhile the background and the logo darken. A fault
// in the data stops here: the screen says which file and nothing of the game starts.
//
// Layout, in `container` (scale 0.85), stage units: the background at (0, 0), the empty bar at
// (290, 360), the full bar over it at (292, 362), the logo at (370, 150) at scale 0.6. The bar
// is clipped at x = 292 + W × p (W the full bar's width, p the fraction): the full bar shows
// left of it, the empty bar right of it. The stage stays stretched to the window as the game
// will have it, so the loading screen fills every window shape without bars.
#include "platform/display/DisplayObject.h"

#include <functional>
#include <memory>
#include <string>

class GameDataLoad;
class QBSpriteBitmap;
class TextField;

class Preloader : public platform::DisplayObject {
 public:
  // Makes the game's entry object (Main), once everything is loaded.
  using MakeMain = std::function<std::shared_ptr<platform::DisplayObject>()>;

  static constexpr double BAR_FADE = 0.5;
  static constexpr double HAND_OVER = 2;
  // The real time each frame may spend loading, ms.
  static constexpr double SLICE_MS = 8;

  std::shared_ptr<platform::DisplayObject> container;
  std::shared_ptr<QBSpriteBitmap> BG;
  std::shared_ptr<QBSpriteBitmap> barBG;
  std::shared_ptr<QBSpriteBitmap> barOver;
  std::shared_ptr<QBSpriteBitmap> maskBG;
  std::shared_ptr<QBSpriteBitmap> maskOverBG;
  // The fill's rounded front: the full bar again, clipped to its right end.
  std::shared_ptr<QBSpriteBitmap> barCap;
  std::shared_ptr<QBSpriteBitmap> maskCap;
  std::shared_ptr<QBSpriteBitmap> logo;

  // `report`, when given, is told the fault that stops the load (the message names the file).
  Preloader(std::unique_ptr<GameDataLoad> load, MakeMain makeMain,
            std::function<void(const std::string&)> report = {});
  ~Preloader() override;

  // Moves the bar's clips to the fraction `p` (0..1) loaded.
  void setProgress(double p);
  double progress() const { return _progress; }

  // The entry object once made (from the end of loading; on screen 2 s later), else null.
  const std::shared_ptr<platform::DisplayObject>& main() const { return _main; }
  // Whether the loading graphics are gone and the entry object shown.
  bool handedOver() const { return _handedOver; }
  // The fault that stopped the load (naming the file); empty while none.
  const std::string& error() const;

 private:
  void added();
  void checkFrame();
  void loadingFinished();
  void startup();
  void removeGfx();
  void showError();
  std::shared_ptr<QBSpriteBitmap> image(const char* name);

  std::unique_ptr<GameDataLoad> _load;
  MakeMain _makeMain;
  std::function<void(const std::string&)> _report;
  std::shared_ptr<platform::DisplayObject> _main;
  std::shared_ptr<TextField> _message;
  ListenerId _frameListener = 0;
  ListenerId _addedListener = 0;
  double _progress = 0;
  bool _finished = false;
  bool _handedOver = false;
};
