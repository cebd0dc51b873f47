/*
 * Builds armature factories on demand and hands the same one out again for the same assets. The
 * two QBGlobals getters ask find first; on null they load the assets, store the result and return
 * it. A lone picture is wrapped in generated atlas and skeleton texts, so it yields the same
 * factory type as a figure. find and store stamp an entry with the screen counter, which
 * releaseUnusedPictures compares later, so beginScreen has to run before a new screen makes its
 * requests and the release after them.
 */
#include "engine/armature/QBFactoryCache.h"

#include "engine/QBGlobals.h"
#include "platform/display/Graphics.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// Only `s` is lowered, and only its ASCII letters, so `suffix` must be given in lower case:
// "Sky.SVG" matches ".svg", but nothing matches ".SVG". The length check comes first because the
// unsigned subtraction in the loop would wrap for a shorter string.
bool endsWith(const std::string& s, const char* suffix) {
  const std::string x(suffix);
  if (s.size() < x.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    char c = s[s.size() - x.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != x[i]) return false;
  }
  return true;
}

}  // namespace

std::map<std::string, QBFactoryCache::Entry>& QBFactoryCache::cache() {
  static std::map<std::string, Entry> factories;
  return factories;
}

uint64_t& QBFactoryCache::screen() {
  static uint64_t current = 0;
  return current;
}

std::string QBFactoryCache::tripleKey(const std::string& atlasImage, const std::string& textureData,
                                      const std::string& skeletonData) {
  std::string key = atlasImage;
  key += '\0';
  key += textureData;
  key += '\0';
  key += skeletonData;
  return key;
}

std::shared_ptr<platform::ArmatureFactory> QBFactoryCache::find(const std::string& key) {
  auto it = cache().find(key);
  if (it == cache().end()) return nullptr;
  // A hit counts as a use: without this stamp, a picture first loaded on an earlier screen would
  // be released while the current one shows it.
  it->second.screen = screen();
  return it->second.factory;
}

void QBFactoryCache::store(const std::string& key, std::shared_ptr<platform::ArmatureFactory> factory) {
  // Storing under an existing key replaces the entry and drops the cache's reference to the old
  // factory without calling dispose.
  cache()[key] = {std::move(factory), screen()};
}

void QBFactoryCache::remove(const std::string& key) {
  auto it = cache().find(key);
  if (it == cache().end()) return;
  // Dispose acts on the factory itself, so other holders of the pointer are affected too, unlike
  // in releaseUnusedPictures.
  if (it->second.factory) it->second.factory->dispose();
  cache().erase(it);
}

void QBFactoryCache::clear() {
  for (auto& [key, entry] : cache())
    if (entry.factory) entry.factory->dispose();
  cache().clear();
}

void QBFactoryCache::beginScreen() { ++screen(); }

int QBFactoryCache::releaseUnusedPictures() {
  const size_t before = cache().size();
  std::erase_if(cache(), [](const auto& item) {
    // The NUL that tripleKey inserts is what marks a figure's key; a change to the key format must
    // keep this test working. A picture last asked for on screen 3 goes once the counter is 4,
    // unless find or store has stamped it with 4 by then.
    const bool figure = item.first.find('\0') != std::string::npos;
    return !figure && item.second.screen != screen();
  });
  return static_cast<int>(before - cache().size());
}

int QBFactoryCache::size() { return static_cast<int>(cache().size()); }

std::string QBFactoryCache::singleTextureSkeleton(double width, double height) {
  using nlohmann::json;
  // Bone position and slot pivot are both half the size: a 200 x 100 picture gives (100, 50) for
  // each. The region name must match the one in singleTextureAtlas.
  json bone = {{"name", "layer"}, {"x", width * 0.5}, {"y", height * 0.5}};
  json slot = {{"name", "texture.jpg"},
               {"bone", "layer"},
               {"region", "texture.jpg"},
               {"pivotX", width * 0.5},
               {"pivotY", height * 0.5}};
  json armature = {{"name", QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME},
                   {"bones", json::array({bone})},
                   {"slots", json::array({slot})},
                   {"animations", json::array()}};
  json doc = {{"format", "wickfen-skeleton"},
              {"version", 1},
              {"name", "background_test"},
              {"armatures", json::array({armature})}};
  return doc.dump();
}

std::string QBFactoryCache::singleTextureAtlas(double width, double height) {
  using nlohmann::json;
  json region = {{"name", "texture.jpg"}, {"x", 0}, {"y", 0}, {"width", width}, {"height", height}};
  json doc = {
      {"format", "wickfen-atlas"}, {"version", 1}, {"name", "background_test"},       {"width", width},
      {"height", height},          {"scale", 1},   {"regions", json::array({region})}};
  return doc.dump();
}

std::shared_ptr<platform::ArmatureFactory> QBGlobals::getArmatureFactory(const std::string& atlasImage,
                                                                         const std::string& textureData,
                                                                         const std::string& skeletonData,
                                                                         double textureScale) {
  const std::string key = QBFactoryCache::tripleKey(atlasImage, textureData, skeletonData);
  if (auto cached = QBFactoryCache::find(key)) return cached;
  // If the load throws, nothing is stored, and the next request tries again.
  auto factory = platform::ArmatureFactory::load(atlasImage, textureData, skeletonData, textureScale);
  QBFactoryCache::store(key, factory);
  return factory;
}

std::shared_ptr<platform::ArmatureFactory> QBGlobals::getArmatureTextureFactory(const std::string& picture,
                                                                                double textureScale) {
  if (auto cached = QBFactoryCache::find(picture)) return cached;
  // Written as a negation so that NaN is refused as well as zero and negatives. A cached picture
  // returns before this check, whatever scale is passed.
  if (!(textureScale > 0)) throw std::invalid_argument(picture + ": texture scale must be greater than 0");
  platform::Graphics* g = platform::Graphics::current();
  if (!g) throw std::runtime_error(picture + ": no renderer to load the picture");
  // The figure shows the picture at textureScale times its size: an SVG is rasterized for
  // that size at the window's pixel scale; other pictures count one pixel as one unit.
  const bool vector = endsWith(picture, ".svg");
  // A background is mostly sky or mostly empty: its transparent margins need no texture. It
  // is never turned: rasterized at the window's density on each axis.
  auto image = g->loadUprightTrimmedPicture(picture, vector ? g->pixelScale() * textureScale : 1);
  // An 800 x 600 image at textureScale 0.5 becomes a 400 x 300 figure, and both generated texts
  // must get these same numbers.
  const double w = image->width * textureScale;
  const double h = image->height * textureScale;
  // Texture scale 1 here: the size above already carries textureScale.
  auto factory = platform::ArmatureFactory::fromText(
      image, QBFactoryCache::singleTextureAtlas(w, h), picture + " (one-picture atlas)",
      QBFactoryCache::singleTextureSkeleton(w, h), picture + " (one-picture skeleton)", 1);
  QBFactoryCache::store(picture, factory);
  return factory;
}

void QBGlobals::removeAnItemFromCache(const std::string& atlasImage, const std::string& textureData,
                                      const std::string& skeletonData) {
  QBFactoryCache::remove(QBFactoryCache::tripleKey(atlasImage, textureData, skeletonData));
}

void QBGlobals::removeAnItemFromTextureCache(const std::string& picture) { QBFactoryCache::remove(picture); }
