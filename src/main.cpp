// The wickfen executable: reads the flags and starts the game, or one of the tools that share
// its runtime: the level checker, the art gallery and the display demo.
#include "app/Defines.h"
#include "app/GameLaunch.h"
#include "app/ToolLaunch.h"
#include "levels/LevelCheck.h"
#include "platform/backend/Options.h"
#include "platform/backend/Paths.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures, textures and long sounds are blocks of megabytes: each gets pages of its own,
  // given back to the system when it is freed. Left to itself glibc raises this limit as such
  // blocks are freed and puts the later ones in its heap, where a screen's pictures stay
  // mapped long after the screen is gone.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  // Past a file size limit (ulimit -f) a write fails with EFBIG, which every writer reports
  // naming its file, instead of the signal ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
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
