#pragma once
// The smoke that a smoke bomb sets off: nine large clouds over the whole play screen, in the
// head-up layer (untouched by the camera). A cover grows for 1 s, pulses for 2 s and clears in
// 1.5 s: 4.5 s from the touch to the end, all on the tween clock. A cover asked for while one is
// under way is ignored. Neither the container nor its clouds take pointer input: taps pass
// through to the play state, so the heroine can jump blind.
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

class ScreenClouds : public platform::DisplayObject {
 public:
  static constexpr int CLOUD_COUNT = 9;
  static constexpr double COVER_SECONDS = 1;
  static constexpr double PULSE_SECONDS = 2;
  static constexpr double CLEAR_SECONDS = 1.5;

  // Starts invisible, with the nine clouds when `withClouds`: their pictures are large, and a
  // level without smoke bombs never shows them. Their textures are held only while a cover
  // shows.
  explicit ScreenClouds(bool withClouds = true);
  ~ScreenClouds() override;
  // Builds the clouds if they are not there yet.
  void buildClouds();

  // Starts a cover unless one is under way.
  void cloudScreen();
  // Clears the cover (the cover calls it itself, PULSE_SECONDS into its pulsing).
  void cleanScreen();

  // A cover is under way (from cloudScreen to the end of the clearing).
  bool cloudy() const { return _cloudy; }
  // Each holds one cloud picture centred on its origin.
  const std::vector<std::shared_ptr<platform::DisplayObject>>& clouds() const { return _clouds; }

 private:
  void startLoop();
  void hide();

  bool _cloudy = false;
  std::vector<std::shared_ptr<platform::DisplayObject>> _clouds;
};
