#pragma once
// A circular, turning platform: three centred pictures (plain ring, leaf ring, ground) that
// turn with it and one collision circle. A planet the heroine settles on flourishes once.
//
// Spiked planets run the spike cycle on the tween clock (real time, so it goes on while the
// play state is paused): the first spread comes `firstSpikeDelay` seconds after construction,
// then every 11.9 s: spreading 0.3, out 3 (lethal: `spiked`), retracting 1.5, in 5, warning
// shake 2.1. Shadow planets (`ghost`) raise a ghost of the heroine at every landing.
//
// Listeners hear of every change of the planet's position (the shake moves it) and of its
// angular velocity.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/BaseElement.h"
#include "engine/QBPoint.h"

class Hero;
class QBSpriteBitmap;

// How finely a planet's pictures need rasterizing: `viewScale` is the largest scale its parent
// is ever shown at (the camera's zoom), `largestDiameter` the largest diameter of the planets
// that share its pictures (so that one raster serves them all). 0: unknown, full detail.
struct PlanetPictureDetail {
  double viewScale = 0;
  double largestDiameter = 0;
};

class Planet : public BaseElement {
 public:
  // The four states of the spike cycle, by these exact names.
  static constexpr const char* SPIKES_COMPRESS = "compress";
  static constexpr const char* SPIKES_SPREADING = "spreading";
  static constexpr const char* SPIKES_SPREAD = "spread";
  static constexpr const char* SPIKES_COMPRESSING = "compresing";

  enum class Change { Position, AngularVelocity };
  using ChangeListener = std::function<void(Planet&, Change)>;
  using ListenerId = uint64_t;

  // Ground (top), plain ring (bottom) and leaf ring (between, under the spikes).
  std::shared_ptr<QBSpriteBitmap> body;
  std::shared_ptr<QBSpriteBitmap> border;
  std::shared_ptr<QBSpriteBitmap> leafs;
  // Half the diameter, world units.
  double radius = 0;
  // Position in the level's planet list.
  int index = 0;
  // The heroine while she stands on this planet.
  std::weak_ptr<Hero> player;
  // The ground picture's size at scale 1, world units.
  double fullSizeWidth = 0;
  double fullSizeHeight = 0;
  // The plain ring's scale after sizing: the leaf ring's reference.
  double bgScale = 1;

  using PictureDetail = PlanetPictureDetail;

  // Angular speed in degrees per second (clockwise); the picture set is the one of
  // Defines::CURRENTWORLD. Needs a renderer: the pictures are rasterized when first used.
  explicit Planet(double diameter, double angularSpeed = 180, double x = 0, double y = 0, bool spiked = false,
                  int spikeCount = 10, double firstSpikeDelay = 3, bool ghost = false,
                  const PictureDetail& detail = {});

  // Nothing of its own: the engine's motion turns the planet.
  void update() override;
  // Stops the spike cycle and the planet's animations, then the base.
  void destroy() override;

  double diameter() const { return _diameter; }
  // Sets radius and the circle's radius, and scales ground and plain ring to the diameter.
  // Writing the current value does nothing.
  virtual void setDiameter(double d);

  // The flourish: the leaf ring grows out, the plain ring shrinks away. First call only.
  void colorize();
  bool flourished() const { return _flourish; }

  // Steps of the spike cycle, callable directly. spreadSpikes acts only in "compress",
  // compressSpikes only in "spread"; shake always.
  void spreadSpikes();
  void compressSpikes();
  void shake();

  // True while the spikes are fully out ("spread"); never on a planet without spikes.
  bool spiked() const;
  bool ghost() const { return _ghost; }
  const std::string& spikesState() const { return _spikesState; }
  const std::vector<std::shared_ptr<QBSpriteBitmap>>& spikes() const { return _spikes; }
  // Each spike's position when out, in the planet's own space.
  const std::vector<QBPoint>& spikesSpreadPositions() const { return _spikesSpreadPos; }

  // Listeners run after the change, in the order added. One may add or remove listeners
  // while they run: a removed one is not called again, an added one first hears the next
  // announcement.
  ListenerId addChangeListener(ChangeListener fn);
  void removeChangeListener(ListenerId id);

  void setX(double v) override;
  void setY(double v) override;
  void setAngularVelocity(double v) override;

 protected:
  bool _flourish = false;
  double _diameter = 0;
  std::vector<std::shared_ptr<QBSpriteBitmap>> _spikes;
  std::vector<QBPoint> _spikesSpreadPos;
  double _spikeGeneralScale = 0.3;
  std::string _spikesState = SPIKES_COMPRESS;
  // Seconds the spikes stay out, and in before the warning shake.
  double _spikesSpreadTime = 3;
  double _spikesCompressTime = 5;
  bool _ghost = false;

 private:
  void buildSpikes(int count, double diameter, double detail);
  void announce(Change change);

  struct Listener {
    ListenerId id;
    std::shared_ptr<ChangeListener> fn;
  };
  std::vector<Listener> _listeners;
  ListenerId _nextListenerId = 1;
};
