#pragma once
// The game's own flags on top of the backend's (--level N, --record FILE, --replay FILE, ...)
// and what they say.
#include "platform/backend/FrameInput.h"
#include "platform/backend/Options.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct LaunchOptions {
  platform::Options platform;
  // --level N: start global level N (0 to 59) at once instead of the first screen.
  std::optional<int> level;
  // --level-file FILE: play the level in FILE at once, as level --level N (default 0: its
  // world's look and the number shown), on a save folder of its own unless --save-dir is given.
  std::string levelFile;
  // --scene N: start story scene N (1 to 7) at once instead of the first screen.
  std::optional<int> scene;
  // --dev: the development screen first instead of the maker splash.
  bool devScreen = false;
  // --stretch: exact fit at every window shape.
  bool stretch = false;
  // --record FILE: write the session's input log.
  std::string recordFile;
  // --replay FILE: play a log back, print one result line and exit: in a window at the game's
  // own pace, or with --headless as fast as the machine allows.
  std::string replayFile;
  // --sound-log FILE (headless runs): write what the session started and stopped, with the
  // times, for `wickfen-synth --mix` to render (platform::SoundLog).
  std::string soundLogFile;
  // --force: replace a read-only file given to --record, --screenshot or --sound-log (else it is
  // refused before the run: the writer's rename would replace it whatever its permissions).
  bool force = false;
  // --frame-stats: print what the run cost on stderr when it ends (platform::FrameStats).
  bool frameStats = false;
  // Headless runs (not replays): input to deliver with the given frames (counted from 0), as
  // HeadlessBackend::schedule does. For tools and tests; no flag sets it.
  std::vector<std::pair<int, platform::InputEvent>> script;
};

// The flags to hand to platform::parseOptions (and platform::usage) beside the backend's.
const std::vector<platform::ExtraFlag>& gameFlags();
// Gives the game flags in `options` their meaning; empty with `error` for a bad value or a
// combination that makes no sense (--record with --replay, --level or --level-file with
// --replay).
std::optional<LaunchOptions> launchOptions(const platform::Options& options, std::string& error);
