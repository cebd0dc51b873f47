/*
 * Runs a gallery or demo session from parsed options and returns its exit code. The font, save
 * folder, picture cache, debug flag and page number are settled first, so a missing font or a bad
 * page ends the run before any backend exists. Then one backend is made, headless or windowed, and
 * a shared path builds the root, shows it and takes it down while that backend is still alive. The
 * flag table for the whole executable is put together here too.
 */
#include "app/ToolLaunch.h"

#include "app/Defines.h"
#include "app/GameLaunch.h"
#include "app/ResourceData.h"
#include "app/StageTeardown.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/backend/DemoScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "states/GalleryState.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace {

// Puts a root (the gallery or the demo) on the backend's stage, runs it and takes it down
// before the backend goes (also on a throw), so no tween or listener outlives the renderer.
template <typename Backend>
int show(Backend& backend, const platform::Options& opt, std::shared_ptr<platform::DisplayObject> root) {
  // Made before addChild so that a throw from there on, in a frame or in the screenshot, still
  // clears the stage; on a normal return it runs after the screenshot is taken.
  const StageTeardown teardown(root);
  if (root->parent() == nullptr) backend.stage().addChild(root);
  if constexpr (std::is_same_v<Backend, platform::HeadlessBackend>) {
    backend.setDrawEveryFrame(false);
    backend.runUntilExit(opt.framesToRun());
  } else {
    backend.run(opt.framesToRun());
  }
  if (!opt.screenshot.empty()) backend.screenshot(opt.screenshot);
  return 0;
}

}  // namespace

int runTool(const platform::Options& opt, const std::string& dataDir) {
  std::string font = platform::findFontFile(dataDir);
  if (font.empty()) {
    std::cerr << "wickfen: the game font Quicksand-Bold.ttf was not found\n";
    return 1;
  }
  useSaveFolder(opt.saveDir);
  platform::PictureDiskCache::openUserFolder(std::cerr);
  QBGlobals::DEBUGGER_ENABLED = opt.debug;

  int page = 0;
  if (const auto* v = opt.values("--gallery-page")) {
    const std::string& s = v->front();
    // The end pointer catches trailing text: "3x" parses as 3 but stops at the x and is refused,
    // as are "0" and a number too large for int.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), page);
    if (ec != std::errc() || end != s.data() + s.size() || page < 1) {
      std::cerr << "wickfen: --gallery-page wants a page number from 1, not '" << s << "'\n";
      return 2;
    }
    page -= 1;
  }

  // Generic so that each backend keeps its own type, which show() branches on at compile time.
  // `demo` holds the scene until the run ends.
  auto run = [&](auto& backend) {
    std::shared_ptr<platform::DemoScene> demo;
    std::shared_ptr<platform::DisplayObject> root;
    if (opt.demo) {
      demo = platform::buildDemoScene(backend.stage(), dataDir, font);
      root = demo->root;
    } else {
      ResourceData::registerFonts();
      root = makeGalleryGame(page);
    }
    return show(backend, opt, root);
  };
  if (opt.headless) {
    platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(), opt.width,
                                      opt.height);
    return run(backend);
  }
  platform::WindowBackend backend(opt.width, opt.height);
  return run(backend);
}


const std::vector<platform::ExtraFlag>& allFlags() {
  static const std::vector<platform::ExtraFlag> flags = [] {
    std::vector<platform::ExtraFlag> f = gameFlags();
    f.push_back({"--gallery", platform::ExtraFlag::Arity::None,
                 "--gallery           show every figure and picture of the catalogue, page by page"});
    f.push_back({"--gallery-page", platform::ExtraFlag::Arity::One,
                 "--gallery-page N    with --gallery: start at page N (from 1)"});
    f.push_back({"--check-levels", platform::ExtraFlag::Arity::Rest,
                 "--check-levels [FILES]  check the shipped levels (or FILES) and exit; must come last"});
    return f;
  }();
  return flags;
}

