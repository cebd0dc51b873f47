#pragma once
// The application's entry class and game root. Built, it has registered the game's sounds,
// loaded the saved progress and the sound toggle and set the display multiplier, in that
// order, before the root itself is built; the first state (the maker splash) is then made at
// the root's first step. Attached to the stage, it stretches the stage to the window (exact
// fit, with bars outside 5:3 to 16:9), computes the layout ratio and starts the outside
// services, none of which the game waits for. It swallows the device's back key. A desktop
// window never ends by itself while it has no focus.
//
// Build it in a std::shared_ptr and add it to the stage:
//   auto game = std::make_shared<Main>();
//   stage.addChild(game);
#include <memory>
#include <string>
#include <vector>

#include "engine/QBGame.h"
#include "plugins/SharedObjectSaver.h"

// What Main does before its game root is built (Main derives from it first).
struct MainStartup {
  MainStartup();

  // The logical stage handed to the root, stage units.
  double xRes = 800;
  double yRes = 480;
  // The progress store, loaded at once.
  SharedObjectSaver savemanager;
};

class Main : public MainStartup, public QBGame {
 public:
  // The version text the analytics service is started with.
  static constexpr const char* VERSION = "1.0.20";

  // Read when a Main is built: start on the development screen instead of the maker splash
  // (--dev), and stretch the stage to every window shape (--stretch) instead of keeping exact
  // fit only between MIN_ASPECT and MAX_ASPECT with dark bars outside.
  static bool DEV_SCREEN;
  static bool STRETCH;
  // Window shapes (width over height) shown by exact fit: at most 7 % stretch of the stage.
  static constexpr double MIN_ASPECT = 5.0 / 3.0;
  static constexpr double MAX_ASPECT = 16.0 / 9.0;

  Main();
  ~Main() override;

  // Defines::GAME_SCALE_RATIO_X and _Y from the shape of the area the stage is shown in (of
  // the stage Main is on, else the current stage); unchanged without a stage.
  void updateRatio();
  // The window's shape over the 5:3 stage's, capped at 1.
  static double layoutRatio(double width, double height);

  // Registers every sound of Defines::SOUNDS, in its order, whose file exists as
  // <folder>/<name>.wav or .ogg in one of the folders (the first one that has it wins); a
  // missing file registers nothing. Returns how many were registered.
  static int registerSounds(const std::vector<std::string>& audioFolders);
  // Where the sounds are looked for: <Defines::DATA_DIR>/audio, then the build's rendered
  // sounds.
  static std::vector<std::string> audioFolders();

  // Key-down on the stage: the back key's default action (leaving the application) is
  // prevented and it reaches no other node. Other keys pass.
  static void onKeyDown(platform::Event& e);

  // The advertising-identifier reply: a JSON object text with "advertisingId" (text) and
  // "limitAdTracking" (boolean), handed to the tracker, identifier first. Anything else is
  // ignored.
  static void onAdvertisingId(const std::string& reply);

 protected:
  // Runs once, at the first attachment to a stage.
  virtual void added(platform::Event& e);

 private:
  void listenForKeys(platform::Stage* stage);
  void startServices();

  ListenerId _addedListener = 0;
  std::weak_ptr<platform::DisplayObject> _keyStage;
  ListenerId _keyListener = 0;
  std::weak_ptr<platform::DisplayObject> _resizeStage;
  ListenerId _resizeListener = 0;
  // Above every screen, on the stage: says when progress cannot be saved.
  std::shared_ptr<platform::DisplayObject> _saveNotice;
};
