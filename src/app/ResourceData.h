#pragma once
// The asset catalogue: every picture, figure, sound, text and font of the game under a fixed
// entry name, looked up at run time in a table from entry name to file (relative to
// Defines::DATA_DIR, or a rendered sound). An entry whose file is missing counts as absent.
// Static members only; never instantiated.
//
// Pictures are SVG sources rasterized at the window's pixel scale when first used; every
// bitmap made from an entry shares that one rasterization (per entry and pixel scale).
// Figures and one-picture backgrounds become armature factories through the engine's factory
// cache (QBGlobals), built on the first request and kept for the run.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ArmatureFactory;
class Bitmap;
struct BitmapData;
class DisplayObject;
}  // namespace platform

class ResourceData {
 public:
  ResourceData() = delete;

  // Art resolutions and the one in force (fixed when the game is built).
  static constexpr unsigned FHD_RESOLUTION = 1;
  static constexpr unsigned HD_RESOLUTION = 2;
  static constexpr unsigned GAME_RESOLUTION = FHD_RESOLUTION;
  // Texture scales given to the factory cache for full-size and reduced art.
  static constexpr double FHD_SCALE = 1;
  static constexpr double HD_SCALE = 0.4;
  // Suffixes (despite the names) that mark a background's full-size and reduced variants.
  static constexpr const char* FHD_PREFIX = "FHD";
  static constexpr const char* HD_PREFIX = "HD";
  // The engine's display multiplier for armatures (QBBasic::SCALE_MULTIPLIER): enlarges art
  // built at the reduced texture scale back to stage units. 1 under FHD, 2.5 under HD.
  static constexpr double COUNTER_SCALE = 1 / (GAME_RESOLUTION == FHD_RESOLUTION ? FHD_SCALE : HD_SCALE);
  // The texture scale of the art in force: 1 under FHD, 0.4 under HD.
  static constexpr double ASSETS_SCALE = GAME_RESOLUTION == FHD_RESOLUTION ? FHD_SCALE : HD_SCALE;

  // The error of a background lookup that finds no variant (sic: no closing parenthesis).
  static constexpr const char* TEXTURE_NOT_FOUND =
      "TEXTURE NOT FOUND: USE THE RIGHT NAME CONVENTION FOR VARIABLES (texturenameHD OR texturenameFHD";

  enum class Kind {
    Music,
    Sound,
    Background,  // a picture with resolution variants, read through getTextureFactory
    Picture,     // a plain bitmap
    FigureAtlas,
    FigureTextureData,
    FigureSkeletonData,
    Text,
    Font,
  };

  // --- Entries ---

  // Whether the catalogue lists the entry (present or not).
  static bool isEntry(const std::string& name);
  // Whether the entry is listed and its file exists.
  static bool hasEntry(const std::string& name);
  static Kind kindOf(const std::string& name);  // std::invalid_argument for an unlisted name
  // Where the entry's file is (or would be); std::invalid_argument for an unlisted name.
  static std::string entryFile(const std::string& name);
  // Every listed entry of a kind, in catalogue order.
  static std::vector<std::string> entryNames(Kind kind);

  // --- Pictures ---

  // The entry's pixels at the current renderer's pixel scale, rasterized once and shared.
  // std::invalid_argument for a name that is no picture entry; std::runtime_error naming the
  // file when it is missing or cannot be read, or when no renderer is installed.
  //
  // `detail` (at most 1) rasterizes the picture that much finer than the pixel scale, for a
  // picture that is never drawn larger than that fraction of its size (camera zoom included):
  // its bitmap keeps its full size in stage units over fewer pixels. It is rounded up to a
  // step of DETAIL_STEP, so pictures drawn at about the same size share one raster.
  static std::shared_ptr<platform::BitmapData> getBitmapData(const std::string& name, double detail = 1);
  // A new smoothed bitmap over the entry's shared pixels.
  static std::shared_ptr<platform::Bitmap> getBitmap(const std::string& name, double detail = 1);
  static constexpr double DETAIL_STEP = 1.0 / 32;
  // A picture entry's size in stage units (its SVG's own), read without rasterizing it; 0 x 0
  // when the file has none. std::invalid_argument for a name that is no picture entry;
  // std::runtime_error naming the file when it cannot be read.
  struct Size {
    double width = 0;
    double height = 0;
  };
  static Size pictureSize(const std::string& name);
  // The detail a picture is rasterized at for a wanted `detail`: rounded up to a step, in
  // DETAIL_STEP..1.
  static double rasterDetail(double detail);
  // A bitmap whose texture waits (Graphics::loadPictureLater): the picture is rasterized now,
  // its texture made by makeTextures when the panel that shows it opens and let go by
  // dropTextures when it closes. A plain getBitmap of the same entry makes it for good.
  static std::shared_ptr<platform::Bitmap> getBitmapLater(const std::string& name, double detail = 1);
  // The same, but rasterized off the frame thread (Graphics::loadPictureAhead): made at once,
  // whatever the disk cache holds, for a picture shown only later.
  static std::shared_ptr<platform::Bitmap> getBitmapAhead(const std::string& name, double detail = 1);
  // Make (or let go of) the textures of every waiting bitmap under `root`, itself included,
  // but for the subtree `except` (a part that never shows). Calls pair up: a texture shared by
  // two open panels stays until both have closed. Making them marks a load stall on the stage
  // (Stage::markLoadStall), so the time spent does not reach the tweens.
  static void makeTextures(const platform::DisplayObject& root,
                           const platform::DisplayObject* except = nullptr);
  static void dropTextures(const platform::DisplayObject& root,
                           const platform::DisplayObject* except = nullptr);
  // Starts rasterizing, off the frame thread, the picture that getBitmapData(name, detail)
  // (or getBitmapLater) will ask for, when it is not held already (Graphics::preparePicture).
  // Unknown names and missing files are left for that call to report.
  static void preparePicture(const std::string& name, double detail = 1);
  // Forgets every rasterized picture (they are rasterized again on the next use). Done by
  // itself when the renderer changes.
  static void clearPictureCache();
  // Lets go of every picture that the current screen (the engine's, QBFactoryCache) has not
  // asked for; they come back from the disk cache when a later screen wants them. The root
  // runs it once a new screen is set up (the screen-ready hook that Main and the gallery hand
  // to their QBGame). Figure factories, shared by every screen, stay.
  static void releaseUnusedPictures();
  // Lets go of the pictures of the current screen that nothing shows any more (no bitmap
  // holds them, waiting ones too): a story scene's once it is over.
  static void releasePicturesNotShown();
  // Pictures and factories the catalogue holds now.
  static int heldPictureCount();

  // --- Backgrounds ---

  struct TextureChoice {
    std::string entry;
    double scale;
  };
  // The entry a background base name resolves to and its texture scale, by the first rung
  // that finds a present entry: under FHD base+"FHD" (1), base+"HD" (0.4), base (1); under HD
  // base+"HD" (0.4), base+"FHD" (0.4), base (1). std::runtime_error naming the file when the
  // catalogue has a rung whose file is missing, std::logic_error(TEXTURE_NOT_FOUND) when none.
  static TextureChoice resolveTexture(const std::string& baseName, unsigned resolution = GAME_RESOLUTION);
  // The single-texture factory (armature QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME) of the
  // resolved entry.
  static std::shared_ptr<platform::ArmatureFactory> getTextureFactory(const std::string& baseName);

  static std::shared_ptr<platform::ArmatureFactory> menuBackground();
  static std::shared_ptr<platform::ArmatureFactory> selectWorlds();
  static std::shared_ptr<platform::ArmatureFactory> selectWorld1();
  // Far (layer 1) and near (layer 2) backgrounds of world 1 to 5.
  static std::shared_ptr<platform::ArmatureFactory> worldBackground(int world, int layer);
  static std::shared_ptr<platform::ArmatureFactory> world1bg1() { return worldBackground(1, 1); }
  static std::shared_ptr<platform::ArmatureFactory> world2bg1() { return worldBackground(2, 1); }
  static std::shared_ptr<platform::ArmatureFactory> world3bg1() { return worldBackground(3, 1); }
  static std::shared_ptr<platform::ArmatureFactory> world4bg1() { return worldBackground(4, 1); }
  static std::shared_ptr<platform::ArmatureFactory> world5bg1() { return worldBackground(5, 1); }
  static std::shared_ptr<platform::ArmatureFactory> world1bg2() { return worldBackground(1, 2); }
  static std::shared_ptr<platform::ArmatureFactory> world2bg2() { return worldBackground(2, 2); }
  static std::shared_ptr<platform::ArmatureFactory> world3bg2() { return worldBackground(3, 2); }
  static std::shared_ptr<platform::ArmatureFactory> world4bg2() { return worldBackground(4, 2); }
  static std::shared_ptr<platform::ArmatureFactory> world5bg2() { return worldBackground(5, 2); }

  // --- Figures ---

  // The four figure triples, by the accessor that serves them ("commonGameResources", ...),
  // and their entries.
  struct Triple {
    const char* accessor;
    const char* atlas;
    const char* textureData;
    const char* skeletonData;
  };
  static const std::vector<Triple>& triples();
  // The armatures and animations the game asks of each figure factory.
  struct FigureUse {
    const char* accessor;
    const char* armature;
    std::vector<const char*> animations;
  };
  static const std::vector<FigureUse>& figureUses();

  // Under FHD the cache's factory of the triple (texture scale 1); under HD none. Bad figure
  // data raises platform::FigureError naming the file.
  static std::shared_ptr<platform::ArmatureFactory> commonGameResources();
  static std::shared_ptr<platform::ArmatureFactory> wickFenTest();
  static std::shared_ptr<platform::ArmatureFactory> menuCommonResources();
  static std::shared_ptr<platform::ArmatureFactory> world1Resources();
  // The same by accessor name; std::invalid_argument for another name.
  static std::shared_ptr<platform::ArmatureFactory> figureFactory(const std::string& accessor);

  // --- Sounds, text, fonts ---

  // The file of a music or sound entry ("MusicMain") or of its sound key ("music-main"): the
  // first of Main::audioFolders() holding <key>.wav or .ogg; empty when none does. Which
  // entry is which key is Defines::SOUNDS.
  static std::string soundFile(const std::string& entryOrKey);
  // The credits as one string; std::runtime_error naming the file when it cannot be read.
  static std::string CreditsText();
  // The TrueType file of a font entry ("MoolBoran", "HoboStd": both the game's font,
  // Quicksand Bold); empty when it is not found.
  static std::string fontFile(const std::string& family);
  // Registers the font entries with the text widget (TextField::registerFont).
  static void registerFonts();
};
