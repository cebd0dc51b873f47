#pragma once
// The armature factory cache behind QBGlobals::getArmatureFactory and its companions: every
// factory built in a run, by key, so a skeleton is parsed and an atlas rasterized at most
// once per set of assets. Assets are file paths (the catalogue resolves entry names to them).
//
// Keys: a figure's three paths joined in the order atlas image, texture-atlas description,
// skeleton data (joined with a NUL, which no path contains, so two different triples never
// share a key); a single picture's path alone. The texture scale is not part of the key: the
// first request for a set of assets decides it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {
class ArmatureFactory;
}

class QBFactoryCache {
 public:
  QBFactoryCache() = delete;

  static std::string tripleKey(const std::string& atlasImage, const std::string& textureData,
                               const std::string& skeletonData);

  // The factory under `key`, or null.
  static std::shared_ptr<platform::ArmatureFactory> find(const std::string& key);
  static void store(const std::string& key, std::shared_ptr<platform::ArmatureFactory> factory);
  // Disposes and forgets the factory under `key`; nothing when there is none.
  static void remove(const std::string& key);
  // Disposes every factory and starts an empty cache.
  static void clear();
  static int size();

  // Screens: each factory remembers the last screen that asked for it (find or store). The
  // root's switch calls beginScreen before the new state is set up, which starts a new one;
  // releaseUnusedPictures forgets, without disposing them (what was built from them keeps what it holds), the
  // one-picture factories that the current screen has not asked for. Figure factories are shared by every
  // screen and stay.
  static void beginScreen();
  static uint64_t currentScreen() { return screen(); }
  static int releaseUnusedPictures();

  // The one-picture figure of a picture of `width` x `height` skeleton units: the skeleton
  // data and texture-atlas description texts (docs/figure-format.md), armature "texture",
  // bone "layer", slot and region "texture.jpg", sheet "background_test".
  static std::string singleTextureSkeleton(double width, double height);
  static std::string singleTextureAtlas(double width, double height);

 private:
  struct Entry {
    std::shared_ptr<platform::ArmatureFactory> factory;
    uint64_t screen = 0;  // the last screen that asked for it
  };
  static std::map<std::string, Entry>& cache();
  static uint64_t& screen();
};
