// The wickfen executable: reads the flags, opens a window (or runs headless), finds the data
// and the save folder and shows the first screen, for now the demo scene.
#include "platform/backend/DemoScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Options.h"
#include "platform/backend/Paths.h"
#include "platform/backend/WindowBackend.h"
#include "platform/store/Store.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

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
  platform::Store::setFolder(platform::findSaveDir(opt.saveDir));

  if (opt.headless) {
    platform::HeadlessBackend backend(opt.width, opt.height);
    auto scene = platform::buildDemoScene(backend.stage(), dataDir, font);
    backend.setDrawEveryFrame(false);
    backend.runUntilExit(opt.framesToRun());
    if (!opt.screenshot.empty()) backend.screenshot(opt.screenshot);
    return 0;
  }
  platform::WindowBackend backend(opt.width, opt.height);
  auto scene = platform::buildDemoScene(backend.stage(), dataDir, font);
  backend.run(opt.framesToRun());
  if (!opt.screenshot.empty()) backend.screenshot(opt.screenshot);
  return 0;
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
