#pragma once
// The maker's splash, the game's first screen: the maker's logo over a slowly zooming
// picture under a black silhouette of thorns, for 4.5 s, then 0.2 s of black and the main
// menu. It starts the menu music and takes no taps.
#include <memory>

#include "engine/QBState.h"

namespace platform {
class Timeline;
}
class QBBasic;
class QBSpriteBitmap;

class SplashOrvaneState : public QBState {
 public:
  // Length of the zoom, seconds; the splash lasts this plus END_DELAY.
  static constexpr double sceneTime = 4.5;
  static constexpr double END_DELAY = 0.2;

  std::shared_ptr<platform::Timeline> timeline1;
  std::shared_ptr<QBBasic> layer1;  // the background picture
  std::shared_ptr<QBBasic> layer2;  // the maker's logo
  std::shared_ptr<QBBasic> layer3;  // the thorns' silhouette
  std::shared_ptr<QBSpriteBitmap> blackSquare;
  std::shared_ptr<QBSpriteBitmap> bg1;

  void create() override;
  void destroy() override;
  // Once on the stage, before the first frame is drawn: the layers move left on a narrow
  // screen so that the picture stays centred.
  void adjustRes();
  // The cover is black again: every tween and delayed call ends, the menu 0.2 s later.
  void sequenceCompleted();
  void endScene();

 private:
  uint64_t _addedListener = 0;
};
