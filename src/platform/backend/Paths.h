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

// The save folder: `override` when given, else the user's data folder for the game (on
// Linux userDataDir of the environment and the user database; elsewhere SDL_GetPrefPath).
// Not created here. Empty when there is none: then progress cannot be kept.
std::string findSaveDir(const std::string& override);

// The game's folder in the user's data folder: <XDG_DATA_HOME>/Wickfen/wickfen when that is
// absolute (the XDG rules ignore a relative one), else <home>/.local/share/Wickfen/wickfen
// with the first absolute one of `home` ($HOME) and `passwdHome` (the user database's).
// Empty when none is absolute.
std::string userDataDir(const std::string& xdgDataHome, const std::string& home, const std::string& passwdHome);

// The folder for rebuildable files (rasterized pictures): WICKFEN_CACHE_DIR when set, else
// $XDG_CACHE_HOME/wickfen, else ~/.cache/wickfen, else a "cache" folder in the user's data
// folder. Not created here. Empty when there is none.
std::string findCacheDir();

}  // namespace platform
