#pragma once
// The engine's static facade: the game root and its size, the game time of the current step,
// the time scale, the current state and state switching, the seeded random generator, the
// debug switch and debug drawings, and the overlap dispatch. Never instantiated.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QBUtils.h"

namespace platform {
class ArmatureFactory;
class DisplayObject;
class Shape;
class Stage;
}  // namespace platform

class QBBasic;
class QBGame;
class QBGroup;
class QBObject;
class QBState;

class QBGlobals {
 public:
  QBGlobals() = delete;

  // Logical size of the game area (800 x 480 in this game).
  static unsigned gameWidth;
  static unsigned gameHeight;
  // Game time, in seconds, that the current step advances (0.016 at time scale 1).
  static double elapsed;
  // Multiplies the step length when `elapsed` is computed.
  static double timeScale;
  // State of the seeded generator, in [0, 1).
  static double globalSeed;
  // When true, collision bounds, click areas and the death line are drawn on the debug layer.
  static bool DEBUGGER_ENABLED;

  // Steps per second: 1000 / the step length (62.5 for 16 ms). Writing sets the step length
  // to 1000 / r ms, truncated. 0 before a root exists; non-positive rates are ignored.
  static double framerate();
  static void setFramerate(double stepsPerSecond);
  // The display's frame rate when the root is attached, else 0. Writing sets the rate kept
  // while the application has focus and the cap of the time bank (2000 / r - 1 ms).
  static double displayFramerate();
  static void setDisplayFramerate(double framesPerSecond);

  // The root, or null before one is built.
  static QBGame* game();
  // The stage the root is attached to, or null.
  static platform::Stage* stage();
  // The current state (null before the first step).
  static const std::shared_ptr<QBState>& state();
  // Requests a switch to `state`, carried out at the start of the next step.
  static void switchState(std::shared_ptr<QBState> state);
  // The same for a state of a known type, which is registered under its class name when it
  // can be made without arguments, so that resetState can remake it.
  template <class T>
  static void switchState(std::shared_ptr<T> state) {
    if constexpr (std::is_default_constructible_v<T>) {
      const std::string name = QBUtils::getClassName(typeid(T));
      if (!QBUtils::getClass(name)) QBUtils::registerClass<T>();
    }
    switchState(std::shared_ptr<QBState>(std::move(state)));
  }
  // Requests a new instance of the current state's type, made by the factory registered
  // under its class name (QBUtils::registerClass; the initial state's type is registered by
  // the root, and every type that switchState was given by its own type). Throws
  // std::logic_error when the type has no factory.
  static void resetState();
  // Requests a fresh initial state and `reset()` at the next step.
  static void resetGame();

  // Engine-internal: stores the root and the size.
  static void init(QBGame* game, unsigned width, unsigned height);
  // Engine-internal: time scale 1, elapsed 0, a fresh seed from the platform's random source.
  static void reset();

  // Next value of the seeded generator, in [0, 1).
  static double random();
  // `count` exchanges of two slots picked with the seeded generator; returns the array.
  template <class T>
  static std::vector<T>& shuffle(std::vector<T>& array, unsigned count) {
    return QBUtils::shuffleWith(array, count, &QBGlobals::random);
  }
  // A pointer to an element picked with the seeded generator among `count` elements from
  // `start` (0, or more than there are, means all from `start`); null for none.
  template <class T>
  static T* getRandom(std::vector<T>* array, unsigned start = 0, unsigned count = 0) {
    if (!array) return nullptr;
    int i = QBUtils::pickIndex(array->size(), start, count, &QBGlobals::random);
    return i < 0 ? nullptr : &(*array)[static_cast<size_t>(i)];
  }
  template <class T>
  static const T* getRandom(const std::vector<T>* array, unsigned start = 0, unsigned count = 0) {
    return getRandom(const_cast<std::vector<T>*>(array), start, count);
  }

  // Debug drawings: cleared, then outlined 2 units wide in `lineColor` and filled with the
  // low 24 bits of `fillColor`; `alpha` goes on the node drawn into. With `newChild` a new
  // Shape is drawn and added to `target`; without it `target` itself must be a Shape (else
  // nothing is drawn and null is returned). Returns the Shape drawn into.
  static std::shared_ptr<platform::Shape> drawCircle(const std::shared_ptr<platform::DisplayObject>& target,
                                                     double radius, uint32_t fillColor = 0x55555555,
                                                     double alpha = 1, uint32_t lineColor = 0x777777,
                                                     bool newChild = true);
  static std::shared_ptr<platform::Shape> drawRectangle(
      const std::shared_ptr<platform::DisplayObject>& target, double width, double height,
      uint32_t fillColor = 0x55555555, double alpha = 1, uint32_t lineColor = 0x777777, bool newChild = true);
  static std::shared_ptr<platform::Shape> drawLine(const std::shared_ptr<platform::DisplayObject>& target,
                                                   double x1, double y1, double x2, double y2,
                                                   uint32_t fillColor = 0x55555555, double alpha = 1,
                                                   uint32_t lineColor = 0x777777, bool newChild = true);

  // Tests a against b (each an object or a group) and tells both sides of every hit through
  // onOverlap. Between an object and a group the object is told first, whichever argument it
  // was; reactions run at once and affect the remaining tests of the same call.
  static void overlap(const std::shared_ptr<QBBasic>& a, const std::shared_ptr<QBBasic>& b);

  // The skeletal-animation runtime's shared clock (platform::WorldClock::shared() unless
  // replaced). `animationClock(seconds)` advances every registered armature (called once per
  // step with `elapsed`); `animationTimeScale(scale)` sets the clock's own time scale (0.01
  // while the application has no focus, 1 otherwise). Empty functions do nothing.
  static std::function<void(double seconds)> animationClock;
  static std::function<void(double scale)> animationTimeScale;

  // Disposes every cached armature factory and empties the cache; the root calls it first
  // thing when it is built. `resetFactoryCacheHook` is the cache's own clear unless replaced;
  // without one nothing happens.
  static std::function<void()> resetFactoryCacheHook;
  static void resetFactoryCache();

  // The armature factory cache (engine/armature/QBFactoryCache). Assets are file paths; a
  // factory is built on the first request for its assets and kept until removed or reset,
  // whatever scale later requests give. Loading errors (platform::FigureError for bad figure
  // data, std::runtime_error for a picture that cannot be read) propagate and cache nothing.
  static constexpr const char* SINGLE_TEXTURE_ARMATURE_NAME = "texture";
  // A figure's factory; `textureScale` as in platform::TextureAtlas.
  static std::shared_ptr<platform::ArmatureFactory> getArmatureFactory(const std::string& atlasImage,
                                                                       const std::string& textureData,
                                                                       const std::string& skeletonData,
                                                                       double textureScale = 1);
  // A factory whose one armature, SINGLE_TEXTURE_ARMATURE_NAME, shows the whole picture at
  // `textureScale` times its size, its top-left corner at the armature's origin.
  static std::shared_ptr<platform::ArmatureFactory> getArmatureTextureFactory(const std::string& picture,
                                                                              double textureScale = 1);
  static void removeAnItemFromCache(const std::string& atlasImage, const std::string& textureData,
                                    const std::string& skeletonData);
  static void removeAnItemFromTextureCache(const std::string& picture);

 private:
  static void overlapObjectGroup(const std::shared_ptr<QBObject>& o, const QBGroup& g);

  static QBGame* _game;
  friend class QBGame;
};
