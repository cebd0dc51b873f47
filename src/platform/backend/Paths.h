#pragma once
// Where the game finds its data, its font and its save folder.
#include <string>

namespace platform {

// The data folder: `override` when given (empty result when it is not a folder), else the
// installed share/wickfen/ beside the binary (<base>/../share/wickfen, as bin/wickfen is
// installed, or <base>/share/wickfen), else this build's source data/ folder. Empty when none
// exists.
std::string findDataDir(const std::string& override);

// The game font file Quicksand-Bold.ttf: in <dataDir>/fonts (where it is installed), in the
// build's font folder, or where the system's font package puts it. Empty when none exists.
std::string findFontFile(const std::string& dataDir);

// The save folder: `override` when given, else the user's data folder for the game
// (SDL_GetPrefPath, created when missing). Empty when there is none.
std::string findSaveDir(const std::string& override);

// The folder for rebuildable files (rasterized pictures): WICKFEN_CACHE_DIR when set, else
// $XDG_CACHE_HOME/wickfen, else ~/.cache/wickfen, else a "cache" folder in the user's data
// folder. Not created here. Empty when there is none.
std::string findCacheDir();

}  // namespace platform
