#pragma once
// The tools that share the game's runtime, started from the command line beside the game: the
// art gallery (--gallery, --gallery-page N) and the display demo (--demo).
#include "platform/backend/Options.h"

#include <string>
#include <vector>

// The flags of the executable: the game's (gameFlags) and the tools' (--gallery,
// --gallery-page, --check-levels).
const std::vector<platform::ExtraFlag>& allFlags();

// Shows the gallery or the demo (in a window, or headless) with the data in `dataDir`; the
// exit code: 0, 1 without the font, 2 for a bad --gallery-page.
int runTool(const platform::Options& opt, const std::string& dataDir);
