// The wickfen executable: reads the flags, opens a window (or runs headless), finds the data
// and the save folder and starts the game (or, with --demo, the display demo scene).
#include "Defines.h"
#include "Main.h"
#include "engine/QBGlobals.h"
#include "platform/backend/DemoScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Options.h"
#include "platform/backend/Paths.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts the game (or the demo) on the backend's stage, runs it and takes it down again before
// the backend goes, so no tween or listener outlives the renderer.
template <typename Backend>
int play(Backend& backend, const platform::Options& opt, const std::string& dataDir, const std::string& font) {
  std::shared_ptr<platform::DisplayObject> scene;
  std::shared_ptr<platform::DemoScene> demo;
  if (opt.demo) {
    demo = platform::buildDemoScene(backend.stage(), dataDir, font);
    scene = demo->root;
  } else {
    scene = std::make_shared<Main>();
    backend.stage().addChild(scene);
  }
  if constexpr (std::is_same_v<Backend, platform::HeadlessBackend>) {
    backend.setDrawEveryFrame(false);
    backend.runUntilExit(opt.framesToRun());
  } else {
    backend.run(opt.framesToRun());
  }
  if (!opt.screenshot.empty()) backend.screenshot(opt.screenshot);
  platform::Tweens::killAll();
  scene->removeFromParent();
  scene.reset();
  demo.reset();
  return 0;
}

int runGame(const platform::Options& opt) {
  std::string dataDir = platform::findDataDir(opt.dataDir);
  if (dataDir.empty()) {
    std::cerr << "wickfen: no data folder found" << (opt.dataDir.empty() ? "" : " at " + opt.dataDir) << "\n";
    return 1;
  }
  std::string font = platform::findFontFile(dataDir);
  if (font.empty()) {
    std::cerr << "wickfen: the game font Quicksand-Bold.ttf was not found\n";
    return 1;
  }
  Defines::DATA_DIR = dataDir;
  platform::Store::setFolder(platform::findSaveDir(opt.saveDir));
  QBGlobals::DEBUGGER_ENABLED = opt.debug;

  if (opt.headless) {
    platform::HeadlessBackend backend(opt.width, opt.height);
    return play(backend, opt, dataDir, font);
  }
  platform::WindowBackend backend(opt.width, opt.height);
  return play(backend, opt, dataDir, font);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? argv[0] : "wickfen";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  auto opt = platform::parseOptions(args, error);
  if (!opt) {
    std::cerr << "wickfen: " << error << "\n\n" << platform::usage(program);
    return 2;
  }
  if (opt->help) {
    std::cout << platform::usage(program);
    return 0;
  }
  if (!opt->dataDir.empty() && platform::findDataDir(opt->dataDir).empty()) {
    std::cerr << "wickfen: --data-dir " << opt->dataDir << " is not a folder\n\n" << platform::usage(program);
    return 2;
  }
  try {
    return runGame(*opt);
  } catch (const std::exception& e) {
    std::cerr << "wickfen: " << e.what() << "\n";
    return 1;
  }
}
