// The wickfen executable: reads the flags and starts the game, or one of the tools that share
// its runtime: the level checker, the art gallery and the display demo.
#include "app/Defines.h"
#include "states/GalleryState.h"
#include "app/GameLaunch.h"
#include "levels/LevelCheck.h"
#include "app/ResourceData.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/backend/DemoScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Options.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/Paths.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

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

// Puts a root (the gallery or the demo) on the backend's stage, runs it and takes it down
// before the backend goes, so no tween or listener outlives the renderer.
template <typename Backend>
int show(Backend& backend, const platform::Options& opt, std::shared_ptr<platform::DisplayObject> root) {
  if (root->parent() == nullptr) backend.stage().addChild(root);
  if constexpr (std::is_same_v<Backend, platform::HeadlessBackend>) {
    backend.setDrawEveryFrame(false);
    backend.runUntilExit(opt.framesToRun());
  } else {
    backend.run(opt.framesToRun());
  }
  if (!opt.screenshot.empty()) backend.screenshot(opt.screenshot);
  platform::Tweens::killAll();
  root->removeFromParent();
  return 0;
}

int runTool(const platform::Options& opt, const std::string& dataDir) {
  std::string font = platform::findFontFile(dataDir);
  if (font.empty()) {
    std::cerr << "wickfen: the game font Quicksand-Bold.ttf was not found\n";
    return 1;
  }
  platform::Store::setFolder(platform::findSaveDir(opt.saveDir));
  platform::PictureDiskCache::openUserFolder(std::cerr);
  QBGlobals::DEBUGGER_ENABLED = opt.debug;

  int page = 0;
  if (const auto* v = opt.values("--gallery-page")) {
    const std::string& s = v->front();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), page);
    if (ec != std::errc() || end != s.data() + s.size() || page < 1) {
      std::cerr << "wickfen: --gallery-page wants a page number from 1, not '" << s << "'\n";
      return 2;
    }
    page -= 1;
  }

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

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? argv[0] : "wickfen";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto& flags = allFlags();
  std::string error;
  auto opt = platform::parseOptions(args, error, flags);
  if (!opt) {
    std::cerr << "wickfen: " << error << "\n\n" << platform::usage(program, flags);
    return 2;
  }
  if (opt->help) {
    std::cout << platform::usage(program, flags);
    return 0;
  }
  if (opt->has("--gallery-page") && !opt->has("--gallery")) {
    std::cerr << "wickfen: --gallery-page needs --gallery\n\n" << platform::usage(program, flags);
    return 2;
  }
  std::string dataDir = platform::findDataDir(opt->dataDir);
  if (!opt->dataDir.empty() && dataDir.empty()) {
    std::cerr << "wickfen: --data-dir " << opt->dataDir << " is not a folder\n\n" << platform::usage(program, flags);
    return 2;
  }
  try {
    if (const auto* files = opt->values("--check-levels")) {
      Defines::DATA_DIR = dataDir;
      return runCheckLevels(*files, std::cout);
    }
    if (opt->demo || opt->has("--gallery")) {
      if (dataDir.empty()) {
        std::cerr << "wickfen: no data folder found\n";
        return 1;
      }
      Defines::DATA_DIR = dataDir;
      return runTool(*opt, dataDir);
    }
    auto launch = launchOptions(*opt, error);
    if (!launch) {
      std::cerr << "wickfen: " << error << "\n\n" << platform::usage(program, flags);
      return 2;
    }
    return runGame(*launch, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "wickfen: " << e.what() << "\n";
    return 1;
  }
}
