/*
 * Turns the names of the game's assets into files and loaded objects, through one fixed catalogue
 * built at first use. Pictures go through a cache keyed by name and scale, which belongs to the
 * current renderer and notes the last screen that asked for each picture; backgrounds and figures
 * become armature factories held by the engine's own cache. The first new picture or background of
 * a screen first frees what earlier screens left unused, so the order of requests decides when
 * memory is given back. Loading pixels needs a current renderer, while names, paths and picture
 * sizes do not.
 */
#include "app/ResourceData.h"

#include "platform/DataFile.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "engine/armature/QBFactoryCache.h"
#include "engine/ui/TextField.h"
#include "platform/backend/Paths.h"
#include "platform/backend/SvgSize.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {
// 1 << 20 is 1,048,576 bytes; a longer credits file is to be refused by readDataFile rather than
// read whole.
constexpr size_t kMaxCreditsBytes = 1 << 20;   // far beyond any credits text
constexpr size_t kMaxPictureBytes = 64 << 20;  // as the renderer reads them

using Kind = ResourceData::Kind;

// For a sound or font the path is worked out at each entryFile call, so the empty file here must
// never reach dataPath.
struct EntryInfo {
  Kind kind;
  std::string file;  // relative to the data folder; empty for sounds and fonts (found elsewhere)
};

// Every figure triple: its accessor, its three entries and the folder of data/figures/ that
// holds its files (data/figures/README.md).
struct FigureFiles {
  ResourceData::Triple triple;
  const char* folder;
};

// The table is a function's static, built at the first call, so other statics can use it whatever
// the order they are set up in. Each row gives three catalogue entries: the world1 row gives
// figures/world1/sheet.svg, atlas.json and skeleton.json in the same folder.
const std::vector<FigureFiles>& figureFiles() {
  static const std::vector<FigureFiles> files{
      {{"commonGameResources", "FHDRedAtlas", "FHDRedTextureData", "FHDRedSkeletonData"}, "red"},
      {{"wickFenTest", "FHDWickfenAtlas", "FHDWickfenTextureData", "FHDWickfenSkeletonData"}, "wickfen"},
      {{"menuCommonResources", "FHDMenuCommonAtlas", "FHDMenuCommonTextureData", "FHDMenuCommonSkeletonData"},
       "menucommon"},
      {{"world1Resources", "FHDWorld1Atlas", "FHDWorld1TextureData", "FHDWorld1SkeletonData"}, "world1"},
  };
  return files;
}

// Each name doubles as its file name: selectWorldsHD is read from art/selectWorldsHD.svg. Callers
// usually ask for the name without its ending and let resolveTexture pick the entry.
const char* const kBackgrounds[] = {
    "menuBackgroundFHD", "menuBackgroundHD", "selectWorldsFHD", "selectWorldsHD",
    "selectWorld1FHD",   "selectWorld1HD",   "world1bg1FHD",    "world2bg1FHD",
    "world3bg1FHD",      "world4bg1FHD",     "world5bg1FHD",    "world1bg2FHD",
    "world2bg2FHD",      "world3bg2FHD",     "world4bg2FHD",    "world5bg2FHD",
};

// Each name stands for art/<name>.svg, so renaming an entry means renaming its file too. A name
// whose file is missing still counts as an entry; the error comes when its picture is loaded.
const char* const kPictures[] = {
    // Level selection.
    "FHDLevelSelectBG",
    "FHDLevelSelectBG2",
    "FHDLevelSelectBG3",
    "FHDLevelSelectBG4",
    "FHDLevelSelectBG5",
    "FHDLevelSelectBGLocked",
    "FHDLevelSelectBGLocked2",
    "FHDLevelSelectBGLocked3",
    "FHDLevelSelectBGLocked4",
    "FHDLevelSelectBGLocked5",
    "FHDLevelSelectBunny",
    "FHDLevelSelectApple",
    "FHDLevelSelectFlower",
    "FHDLevelSelectTitle1",
    "FHDLevelSelectTitle2",
    "FHDLevelSelectCloud",
    "FHDLevelSelectWolfL1",
    "FHDLevelSelectWolfL2",
    "FHDLevelSelectWolfR1",
    "FHDLevelSelectWolfR2",
    // Level complete, counters, shared buttons.
    "FHDLevelCompleteWindow",
    "FHDLevelCompleteApple1",
    "FHDLevelCompleteApple2",
    "FHDLevelCompleteFlower",
    "FHDLevelCompleteRabbit1",
    "FHDLevelCompleteRabbit2",
    "FHDLevelCompleteContinue1",
    "FHDLevelCompleteContinue2",
    "FHDLevelCompleteReplay1",
    "FHDLevelCompleteReplay2",
    "FHDLevelCompleteBack1",
    "FHDLevelCompleteBack2",
    "FHDLevelCompleteMore1",
    "FHDLevelCompleteMore2",
    // Play screen and pause.
    "FHDPauseButton1",
    "FHDPauseButton2",
    "FHDExitButton1",
    "FHDExitButton2",
    "FHDResumeButton1",
    "FHDResumeButton2",
    "FHDSoundTitle",
    "Mute1On",
    "Mute1Off",
    "FHDTuto1",
    "FHDTuto2",
    "FHDTuto3",
    // Sound toggle of the menus.
    "Mute2On",
    "Mute2Off",
    // Settings, help and the confirmations, over the menu and the pause panel.
    "FHDOptionsPanel",
    "FHDConfirmPanel",
    "FHDSettingsButton1",
    "FHDSettingsButton2",
    "FHDHelpButton1",
    "FHDHelpButton2",
    "FHDQuitButton1",
    "FHDQuitButton2",
    "FHDSliderTrack",
    "FHDSliderKnob",
    "FHDCheckOn",
    "FHDCheckOff",
    "FHDStepLeft1",
    "FHDStepLeft2",
    "FHDStepRight1",
    "FHDStepRight2",
    "FHDPlaque1",
    "FHDPlaque2",
    // Planets.
    "FHDLand1",
    "FHDLand2",
    "FHDLand3",
    "FHDLand4",
    "FHDLand5",
    "FHDLandBG1",
    "FHDLandBG2",
    "FHDLandBG3",
    "FHDLandBG4",
    "FHDLandBG5",
    "FHDLeafsBG1",
    "FHDLeafsBG2",
    "FHDLeafsBG3",
    "FHDLeafsBG4",
    "FHDLeafsBG5",
    "IMGSpike0",
    "IMGSpike1",
    "IMGSpike2",
    "IMGSpike3",
    // Screen clouds.
    "IMGCloud01",
    "IMGCloud02",
    "IMGCloud03",
    // Covers.
    "FHDBlackSquare",
    "FHDWhiteSquare",
    // Menu and splash.
    "menuLogo",
    "LogoOrvane",
    // Credits.
    "FHDCreditsBG",
    "FHDCreditsMoon",
    "FHDCreditsMoon2",
    // Cutscene 1.
    "FHDIntro1_1bg",
    "FHDIntro1_1character",
    "FHDIntro1_1trees",
    "FHDIntro1_2bg",
    "FHDIntro1_2world1",
    "FHDIntro1_2world2",
    "FHDIntro1_2flowers",
    "FHDIntro1_2character",
    "FHDIntro1_3bg",
    "FHDIntro1_3character1",
    "FHDIntro1_3character2",
    "FHDIntro1_3character3",
    "FHDIntro1_3thorn",
    // Cutscene 2.
    "FHDIntro2_1bg",
    "FHDIntro2_1character",
    "FHDIntro2_1world",
    "FHDIntro2_2bg",
    "FHDIntro2_2character",
    "FHDIntro2_2spider1",
    "FHDIntro2_2spider2",
    "FHDIntro2_2stones1",
    "FHDIntro2_2stones2",
    // Cutscene 3.
    "FHDIntro3_1bg",
    "FHDIntro3_1character",
    "FHDIntro3_1rocks1",
    "FHDIntro3_1rocks2",
    "FHDIntro3_1world",
    "FHDIntro3_2bg",
    "FHDIntro3_2character",
    "FHDIntro3_2trees1",
    "FHDIntro3_2trees2",
    "FHDIntro3_2trees3",
    // Cutscene 4.
    "FHDIntro4_1bg",
    "FHDIntro4_1overlay",
    "FHDIntro4_2bg",
    "FHDIntro4_2overlay",
    "FHDIntro4_3bg",
    "FHDIntro4_3overlay",
    "FHDIntro4_3rocas",
    "FHDIntro4_3lobo1",
    "FHDIntro4_3lobo2",
    // Cutscene 5.
    "FHDIntro5_1bg",
    "FHDIntro5_1overlay",
    "FHDIntro5_2bg",
    "FHDIntro5_2roca1",
    "FHDIntro5_2roca2",
    // Ending.
    "FHDIntro6_1bg",
    "FHDIntro6_1character",
    "FHDIntro6_1lobo",
    "FHDIntro6_1piedras",
    "FHDIntro6_1rocas",
    "FHDIntro6_2bg",
    "FHDIntro6_2character",
    "FHDIntro6_2rocas",
    // The loading screen's own images.
    "BGImg",
    "BarBG",
    "BarOver",
    "MaskBG",
    "Logo",
};

// Both families are served by the same font file, since fontFile looks it up without the family
// name.
const char* const kFonts[] = {"MoolBoran", "HoboStd"};

// The vector keeps the order of the lists above, which the map, sorted by name, would lose. The
// map serves lookups.
struct Catalogue {
  std::vector<std::string> order;
  std::map<std::string, EntryInfo> entries;

  // Names must be unique across all kinds: emplace keeps the first entry of a repeated name, while
  // the vector would list that name twice.
  void add(const std::string& name, Kind kind, std::string file) {
    order.push_back(name);
    entries.emplace(name, EntryInfo{kind, std::move(file)});
  }
};

const Catalogue& catalogue() {
  // Built once by the lambda and const afterwards, so references to its entries stay valid for the
  // rest of the run.
  static const Catalogue c = [] {
    Catalogue cat;
    for (const Defines::SoundEntry& s : Defines::SOUNDS) {
      // rfind with position 0 can match only at the start, so this is a prefix test: an asset
      // named MusicMenu would be Music, and MenuMusic would be Sound.
      const std::string asset = s.asset;
      cat.add(asset, asset.rfind("Music", 0) == 0 ? Kind::Music : Kind::Sound, "");
    }
    for (const FigureFiles& f : figureFiles()) {
      const std::string folder = std::string("figures/") + f.folder + "/";
      cat.add(f.triple.atlas, Kind::FigureAtlas, folder + "sheet.svg");
      cat.add(f.triple.textureData, Kind::FigureTextureData, folder + "atlas.json");
      cat.add(f.triple.skeletonData, Kind::FigureSkeletonData, folder + "skeleton.json");
    }
    for (const char* b : kBackgrounds) cat.add(b, Kind::Background, std::string("art/") + b + ".svg");
    for (const char* p : kPictures) cat.add(p, Kind::Picture, std::string("art/") + p + ".svg");
    cat.add("CreditsText", Kind::Text, "text/credits.txt");
    for (const char* f : kFonts) cat.add(f, Kind::Font, "");
    return cat;
  }();
  return c;
}

// Turns an unknown name into an exception, so callers that must tolerate one ask isEntry first.
const EntryInfo& info(const std::string& name) {
  auto it = catalogue().entries.find(name);
  if (it == catalogue().entries.end()) throw std::invalid_argument("ResourceData: no entry named " + name);
  return it->second;
}

// The error_code overload makes an unreadable or missing path count as no file instead of
// throwing.
bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string dataPath(const std::string& relative) {
  // Looked up at each call and not remembered, so a later change of DATA_DIR takes effect at once.
  // With DATA_DIR set to data, art/menuLogo.svg becomes data/art/menuLogo.svg.
  const std::string dir = Defines::DATA_DIR.empty() ? platform::findDataDir("") : Defines::DATA_DIR;
  return dir + "/" + relative;
}

// The sound key of a music or sound entry, or the key itself; empty for neither.
std::string soundKey(const std::string& entryOrKey) {
  // Asset name and key both lead to the key, because sound files are named after the key and not
  // after the asset.
  for (const Defines::SoundEntry& s : Defines::SOUNDS)
    if (entryOrKey == s.asset || entryOrKey == s.name) return s.name;
  // The arrangements of the sounds are files of their own.
  for (const std::string& a : Defines::LEVEL_MUSIC)
    if (entryOrKey == a) return a;
  for (const std::string& a : Defines::FLOWER_CHIMES)
    if (entryOrKey == a) return a;
  if (entryOrKey == Defines::FLOWER_COUNT) return entryOrKey;
  return {};
}

bool isPictureKind(Kind k) { return k == Kind::Picture || k == Kind::Background; }

// The cache holds one reference to each picture. A use count of 1 therefore means that no bitmap
// or caller has it any more, and the freeing functions rely on this.
struct PictureCache {
  struct Entry {
    std::shared_ptr<platform::BitmapData> data;
    uint64_t screen = 0;  // the last screen that asked for it
    bool waits = false;   // from loadPictureLater, its texture made by the panels that show it
  };
  // Only compared with the current renderer, never called through: a different renderer empties
  // the cache.
  const platform::Graphics* graphics = nullptr;
  // The second half of the key is the final scale, pixel scale times rounded detail. One picture
  // asked for at two details can be held twice, and a changed pixel scale misses the old pixels.
  std::map<std::pair<std::string, double>, Entry> pictures;
  uint64_t freedFor = 0;  // the last screen that let go of the earlier screens' unshown pictures
};

PictureCache& pictureCache() {
  static PictureCache cache;
  return cache;
}

}  // namespace

bool ResourceData::isEntry(const std::string& name) { return catalogue().entries.count(name) != 0; }

// isEntry has to come first, because entryFile throws for a name outside the catalogue.
bool ResourceData::hasEntry(const std::string& name) { return isEntry(name) && isFile(entryFile(name)); }

ResourceData::Kind ResourceData::kindOf(const std::string& name) { return info(name).kind; }

// The path returned need not exist; hasEntry and the loaders check it. Throws for an unknown name,
// and gives an empty path when no audio folder or font is found.
std::string ResourceData::entryFile(const std::string& name) {
  const EntryInfo& e = info(name);
  switch (e.kind) {
    case Kind::Music:
    case Kind::Sound: {
      std::string found = soundFile(name);
      if (!found.empty()) return found;
      // With no sound file present, a path is still made up from the last audio folder, so that a
      // message about the missing sound can name a place.
      const auto folders = Main::audioFolders();
      return folders.empty() ? std::string() : folders.back() + "/" + soundKey(name) + ".wav";
    }
    case Kind::Font:
      return fontFile(name);
    default:
      return dataPath(e.file);
  }
}

std::vector<std::string> ResourceData::entryNames(Kind kind) {
  std::vector<std::string> names;
  // Walks the list and not the map, so names come out in catalogue order.
  for (const std::string& n : catalogue().order)
    if (catalogue().entries.at(n).kind == kind) names.push_back(n);
  return names;
}

// Rounds the detail up to a whole number of steps, so that nearly equal requests share one cached
// picture and none is drawn coarser than asked, unless by a rounding error. Zero and negative
// details give one step; 1, more than 1 and NaN give 1.
double ResourceData::rasterDetail(double detail) {
  if (!(detail < 1)) return 1;
  // The 1e-9 absorbs division error: a quotient of 3.0000000001 stays at 3 steps instead of
  // jumping to 4, while 3.2 goes up to 4.
  return std::clamp(std::ceil(detail / DETAIL_STEP - 1e-9) * DETAIL_STEP, DETAIL_STEP, 1.0);
}

namespace {

// Textures just let go of leave the renderer's memory now (Graphics::releaseFreedTextures).
void releaseFreedTextures() {
  if (platform::Graphics* g = platform::Graphics::current()) g->releaseFreedTextures();
}

// Before a screen's first new picture or background: what earlier screens held and nothing
// shows any more goes (the backgrounds of the engine's cache as once the screen is set up), so
// that the screen before and this one are not held at once while it loads. What it asked for
// so far stays, and a screen that asks for nothing new (a level started again) loads nothing.
// Once per screen.
void freeEarlierScreens() {
  PictureCache& cache = pictureCache();
  // freedFor starts at 0, so nothing is freed while the screen number is still 0.
  if (cache.freedFor == QBFactoryCache::currentScreen()) return;
  cache.freedFor = QBFactoryCache::currentScreen();
  const size_t erased = std::erase_if(cache.pictures, [&](const auto& item) {
    // Both tests are needed: a picture this screen asked for stays even if nothing holds it yet,
    // and one from an earlier screen stays while something still holds it.
    return item.second.screen != cache.freedFor && item.second.data.use_count() == 1;
  });
  if (erased + QBFactoryCache::releaseUnusedPictures() > 0) releaseFreedTextures();
}

// The cached pixels of a picture entry, loaded (waiting or not) when first asked for.
// `ahead` (with `waits`): Graphics::loadPictureAhead's rather than loadPictureLater's.
std::shared_ptr<platform::BitmapData> pictureData(const std::string& name, double detail, bool waits,
                                                  bool ahead = false) {
  // Checked before the cache and the renderer, so a sound or font name fails the same way with or
  // without a renderer.
  if (!isPictureKind(info(name).kind))
    throw std::invalid_argument("ResourceData: " + name + " is not a picture");
  platform::Graphics* g = platform::Graphics::current();
  if (!g) throw std::runtime_error("ResourceData: no renderer to load the picture " + name);
  PictureCache& cache = pictureCache();
  // Pixels made through one renderer are not handed to another. Bitmaps that still hold the old
  // pixels keep them; only the cache lets go.
  if (cache.graphics != g) {
    cache.pictures.clear();
    cache.graphics = g;
  }
  const double scale = g->pixelScale() * ResourceData::rasterDetail(detail);
  auto key = std::make_pair(name, scale);
  auto it = cache.pictures.find(key);
  if (it != cache.pictures.end()) {
    // A hit also moves the picture to the current screen, which keeps it through the freeing done
    // for this screen and through releaseUnusedPictures.
    it->second.screen = QBFactoryCache::currentScreen();
    // Only this direction needs work. A picture loaded at once stays so when asked for later as
    // waiting, and one already waiting is returned as it is, whichever of the two waiting loads
    // was used.
    if (it->second.waits && !waits) {
      // Now shown for good: one use that is never dropped.
      g->makeTexture(*it->second.data);
      it->second.waits = false;
    }
    return it->second.data;
  }
  // Must come before the load, or the old screen's pictures and the new one would be in memory
  // together. Hits return earlier and free nothing.
  freeEarlierScreens();
  const std::string file = ResourceData::entryFile(name);
  if (!isFile(file)) throw std::runtime_error(file + ": the picture of the entry " + name + " is missing");
  auto data = !waits ? g->loadPicture(file, scale) : ahead ? g->loadPictureAhead(file, scale)
                                                           : g->loadPictureLater(file, scale);
  // The caller's copy raises the use count to 2, so the picture is not taken for unused until the
  // caller lets go.
  cache.pictures.emplace(std::move(key), PictureCache::Entry{data, QBFactoryCache::currentScreen(), waits});
  return data;
}

// Every bitmap under root, root included, but for the subtree `except`.
void eachBitmap(const platform::DisplayObject& root, const platform::DisplayObject* except,
                const std::function<void(platform::BitmapData&)>& fn) {
  // Leaves out the whole subtree, not just its top node. Pixels shared by two bitmaps are passed
  // to fn twice, once for each bitmap.
  if (&root == except) return;
  if (auto* b = dynamic_cast<const platform::Bitmap*>(&root))
    if (b->bitmapData()) fn(*b->bitmapData());
  for (const auto& child : root.children())
    if (child) eachBitmap(*child, except, fn);
}

}  // namespace

// Reads the size from the SVG text without drawing it, so no renderer is needed. Throws if the
// file cannot be read; text without a readable size gives a default Size.
ResourceData::Size ResourceData::pictureSize(const std::string& name) {
  if (!isPictureKind(info(name).kind))
    throw std::invalid_argument("ResourceData: " + name + " is not a picture");
  // Keyed by path, so another data folder gets its own sizes. Entries are kept for the whole run,
  // and a file changed on disk is not read again. Failed reads are not remembered.
  static std::map<std::string, Size> known;
  const std::string file = entryFile(name);
  if (auto it = known.find(file); it != known.end()) return it->second;
  std::string text;
  if (platform::FileFault fault = platform::readDataFile(file, kMaxPictureBytes, text))
    throw std::runtime_error(file + ": the picture of the entry " + name + " " + fault.what);
  Size size;
  if (auto svg = platform::readSvgSize(text)) size = {svg->width, svg->height};
  known.emplace(file, size);
  return size;
}

std::shared_ptr<platform::BitmapData> ResourceData::getBitmapData(const std::string& name, double detail) {
  return pictureData(name, detail, false);
}

std::shared_ptr<platform::Bitmap> ResourceData::getBitmap(const std::string& name, double detail) {
  return std::make_shared<platform::Bitmap>(getBitmapData(name, detail), true);
}

// Only a hint to the renderer: unknown names, other kinds, a missing renderer and a missing file
// are passed over silently. It neither adds to the cache nor marks a picture as used by this
// screen; the later get call does that.
void ResourceData::preparePicture(const std::string& name, double detail) {
  if (!isEntry(name) || !isPictureKind(info(name).kind)) return;
  platform::Graphics* g = platform::Graphics::current();
  if (!g) return;
  // Must be computed exactly as in pictureData, or the prepared scale would not be the one asked
  // for later.
  const double scale = g->pixelScale() * rasterDetail(detail);
  const PictureCache& cache = pictureCache();
  if (cache.graphics == g && cache.pictures.count({name, scale})) return;
  const std::string file = entryFile(name);
  if (isFile(file)) g->preparePicture(file, scale);
}

std::shared_ptr<platform::Bitmap> ResourceData::getBitmapLater(const std::string& name, double detail) {
  return std::make_shared<platform::Bitmap>(pictureData(name, detail, true), true);
}

std::shared_ptr<platform::Bitmap> ResourceData::getBitmapAhead(const std::string& name, double detail) {
  return std::make_shared<platform::Bitmap>(pictureData(name, detail, true, true), true);
}

// Gives waiting pictures their textures in one go, before the tree is shown. The load stall is
// marked even when there was nothing to make.
void ResourceData::makeTextures(const platform::DisplayObject& root, const platform::DisplayObject* except) {
  platform::Graphics* g = platform::Graphics::current();
  if (g) eachBitmap(root, except, [g](platform::BitmapData& d) { g->makeTexture(d); });
  // Made in the middle of a running frame: the next frame must not count that time.
  if (platform::Stage* stage = platform::Stage::current()) stage->markLoadStall();
}

// The counterpart of makeTextures. Pass the same root and exception while the tree is unchanged,
// so that each bitmap's use is given back once.
void ResourceData::dropTextures(const platform::DisplayObject& root, const platform::DisplayObject* except) {
  platform::Graphics* g = platform::Graphics::current();
  if (g) eachBitmap(root, except, [g](platform::BitmapData& d) { g->dropTexture(d); });
}

// Bitmaps still on screen keep their pixels through their own references. freedFor is left alone,
// so the current screen does not free earlier ones a second time.
void ResourceData::clearPictureCache() {
  pictureCache().pictures.clear();
  pictureCache().graphics = nullptr;
}

// Goes by screen alone: a picture of an earlier screen leaves the cache even while a bitmap shows
// it. That bitmap keeps its pixels, but the next request loads the file again.
void ResourceData::releaseUnusedPictures() {
  const uint64_t screen = QBFactoryCache::currentScreen();
  std::erase_if(pictureCache().pictures, [&](const auto& item) { return item.second.screen != screen; });
}

// Goes by use alone, so pictures the current screen loaded but does not hold are dropped too.
// Anything holding the pixels protects them, on the stage or not.
void ResourceData::releasePicturesNotShown() {
  if (std::erase_if(pictureCache().pictures, [](const auto& item) { return item.second.data.use_count() == 1; }))
    releaseFreedTextures();
}

int ResourceData::heldPictureCount() {
  // Counts cache entries, not names: one picture held at two scales counts as two.
  return static_cast<int>(pictureCache().pictures.size()) + QBFactoryCache::size();
}

ResourceData::TextureChoice ResourceData::resolveTexture(const std::string& baseName, unsigned resolution) {
  // Any resolution other than HD_RESOLUTION is treated as full HD.
  const bool fhd = resolution != HD_RESOLUTION;
  // Tried from the top: the entry for the wanted resolution, then the other one, then the bare
  // name at scale 1. The first whose file exists wins.
  const TextureChoice rungs[] = {
      fhd ? TextureChoice{baseName + FHD_PREFIX, FHD_SCALE} : TextureChoice{baseName + HD_PREFIX, HD_SCALE},
      fhd ? TextureChoice{baseName + HD_PREFIX, HD_SCALE} : TextureChoice{baseName + FHD_PREFIX, HD_SCALE},
      TextureChoice{baseName, 1},
  };
  for (const TextureChoice& rung : rungs)
    if (hasEntry(rung.entry) && isPictureKind(kindOf(rung.entry))) return rung;
  // A catalogue entry whose file is missing is bad data, shown as the screen's error page; a
  // name with no entry at all is the programming error.
  for (const TextureChoice& rung : rungs)
    if (isEntry(rung.entry) && isPictureKind(kindOf(rung.entry)))
      throw std::runtime_error(entryFile(rung.entry) + ": the picture does not exist");
  throw std::logic_error(TEXTURE_NOT_FOUND);
}

std::shared_ptr<platform::ArmatureFactory> ResourceData::getTextureFactory(const std::string& baseName) {
  const TextureChoice choice = resolveTexture(baseName);
  const std::string file = entryFile(choice.entry);
  // Only a factory that must be loaded makes room first. One already in the engine's cache costs
  // nothing new, so earlier pictures can stay for now.
  if (!QBFactoryCache::find(file)) freeEarlierScreens();
  return QBGlobals::getArmatureTextureFactory(file, choice.scale);
}

std::shared_ptr<platform::ArmatureFactory> ResourceData::menuBackground() {
  return getTextureFactory("menuBackground");
}
std::shared_ptr<platform::ArmatureFactory> ResourceData::selectWorlds() {
  return getTextureFactory("selectWorlds");
}
std::shared_ptr<platform::ArmatureFactory> ResourceData::selectWorld1() {
  return getTextureFactory("selectWorld1");
}

// World and layer both count from 1. World 2, layer 1 gives the base name world2bg1, which
// resolveTexture completes with its resolution ending.
std::shared_ptr<platform::ArmatureFactory> ResourceData::worldBackground(int world, int layer) {
  if (world < 1 || world > Defines::WORLD_COUNT || layer < 1 || layer > 2)
    throw std::invalid_argument("ResourceData::worldBackground: no layer " + std::to_string(layer) +
                                " of world " + std::to_string(world));
  return getTextureFactory("world" + std::to_string(world) + "bg" + std::to_string(layer));
}

const std::vector<ResourceData::Triple>& ResourceData::triples() {
  static const std::vector<Triple> all = [] {
    std::vector<Triple> t;
    for (const FigureFiles& f : figureFiles()) t.push_back(f.triple);
    return t;
  }();
  return all;
}

const std::vector<ResourceData::FigureUse>& ResourceData::figureUses() {
  // The first column must be an accessor that figureFactory accepts, spelled exactly as in
  // figureFiles. The third may be empty, as for arrow.
  static const std::vector<FigureUse> uses{
      {"commonGameResources", "Velisse", {"jump-velisse", "down-velisse", "run-velisse"}},
      {"commonGameResources", "arrow", {}},
      {"commonGameResources", "apple", {}},
      {"commonGameResources", "flor", {"idle-flor", "crash-flor"}},
      {"commonGameResources", "conejo", {"conejo-idle", "conejo-happy", "conejo-explosion"}},
      {"commonGameResources", "wolf", {"wolf-idle"}},
      {"commonGameResources", "crow", {"crowidle"}},
      {"commonGameResources", "widow", {"widowhold", "widowrun", "widowup"}},
      {"commonGameResources", "velisse.sombra", {"run-velisse.sombra"}},
      {"commonGameResources", "wasp", {"waspidle"}},
      {"commonGameResources", "bat", {"bat-idle"}},
      {"commonGameResources", "tarantula", {"tarantulaidle"}},
      {"commonGameResources", "nube", {"idle"}},
      {"commonGameResources", "polvo", {"polvo"}},
      {"wickFenTest", "Red_bee", {}},
      {"menuCommonResources", "mainplaybutton", {}},
      {"menuCommonResources", "mainplanet1", {}},
      {"menuCommonResources", "mainplanet2", {}},
      {"menuCommonResources", "mainplanet3", {}},
      {"menuCommonResources", "mainplanet4", {}},
      {"menuCommonResources", "mainplanet5", {}},
      {"menuCommonResources", "mainrightarrow", {}},
  };
  return uses;
}

// Callers must be ready for null, which means a known figure set at a resolution other than full
// HD; an unknown accessor throws at any resolution.
std::shared_ptr<platform::ArmatureFactory> ResourceData::figureFactory(const std::string& accessor) {
  for (const Triple& t : triples()) {
    if (accessor != t.accessor) continue;
    if (GAME_RESOLUTION != FHD_RESOLUTION) return nullptr;
    return QBGlobals::getArmatureFactory(entryFile(t.atlas), entryFile(t.textureData),
                                         entryFile(t.skeletonData), FHD_SCALE);
  }
  throw std::invalid_argument("ResourceData: no figure factory named " + accessor);
}

std::shared_ptr<platform::ArmatureFactory> ResourceData::commonGameResources() {
  return figureFactory("commonGameResources");
}
std::shared_ptr<platform::ArmatureFactory> ResourceData::wickFenTest() {
  return figureFactory("wickFenTest");
}
std::shared_ptr<platform::ArmatureFactory> ResourceData::menuCommonResources() {
  return figureFactory("menuCommonResources");
}
std::shared_ptr<platform::ArmatureFactory> ResourceData::world1Resources() {
  return figureFactory("world1Resources");
}

// Takes an asset name or a key and gives an empty path when neither is known or no file exists.
// Folders come before extensions: an .ogg in the first folder wins over a .wav in the second.
std::string ResourceData::soundFile(const std::string& entryOrKey) {
  const std::string key = soundKey(entryOrKey);
  if (key.empty()) return {};
  for (const std::string& folder : Main::audioFolders())
    for (const char* ext : {".wav", ".ogg"})
      if (isFile(folder + "/" + key + ext)) return folder + "/" + key + ext;
  return {};
}

// Read from disk at each call and not kept. A failed read throws, with the path in the message.
std::string ResourceData::CreditsText() {
  const std::string file = entryFile("CreditsText");
  std::string text;
  if (platform::FileFault fault = platform::readDataFile(file, kMaxCreditsBytes, text))
    throw std::runtime_error(file + ": the credits text " + fault.what);
  return text;
}

// Unlike entryFile, an unknown family gives an empty path instead of an exception.
std::string ResourceData::fontFile(const std::string& family) {
  auto it = catalogue().entries.find(family);
  if (it == catalogue().entries.end() || it->second.kind != Kind::Font) return {};
  return platform::findFontFile(Defines::DATA_DIR);
}

void ResourceData::registerFonts() {
  for (const char* f : kFonts) {
    const std::string file = fontFile(f);
    // Without a font file the family is left unregistered and start-up goes on.
    if (!file.empty()) TextField::registerFont(f, file);
  }
}
