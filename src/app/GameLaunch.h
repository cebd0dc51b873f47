#pragma once
// Running the game from the command line: runGame builds the backend and the game from the
// flags (LaunchOptions), starts what they name, records or replays the session (SessionLog)
// and takes everything down again.
#include "app/LaunchOptions.h"
#include "app/SessionLog.h"

#include <iosfwd>
#include <string>

// Exit codes of runGame.
inline constexpr int LAUNCH_OK = 0;
inline constexpr int LAUNCH_FAILED = 1;   // no data, no font, a log that cannot be written, a
                                          // fault in the data found by the loading screen, a bad
                                          // level file
inline constexpr int LAUNCH_BAD_LOG = 2;  // --replay of a log that cannot be read

// Finds the data, font and save folder, builds the backend (window, or headless with
// --headless) and the game, starts --level's level or --scene's scene, records or
// replays, writes
// --screenshot, and takes the game down before the backend. A replay prints
//   result: level=N complete=yes|no apples=A rabbits=R flowers=C/T steps=S
// on `out` (the last level run of the session; level=none when no level ran).
int runGame(const LaunchOptions& options, std::ostream& out, std::ostream& err);

// Puts the store on the save folder: `saveDir` (--save-dir) when given, else the user's data
// folder; without one (no home folder at all) the store keeps nothing and the player is told.
void useSaveFolder(const std::string& saveDir);

// The result line of the session so far (see runGame).
std::string resultLine();
