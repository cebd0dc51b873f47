#include "app/GameLaunch.h"

#include "platform/DataFile.h"
#include "platform/Host.h"
#include "platform/OutputFile.h"

#include "app/Defines.h"
#include "app/GameDataLoad.h"
#include "app/Main.h"
#include "app/StageTeardown.h"
#include "app/Starters.h"
#include "engine/QBGlobals.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundLog.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/FrameStats.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"
#include "states/PlayState.h"
#include "states/Preloader.h"
#include "states/StoryScenes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

using platform::FrameInput;
using platform::InputEvent;

uint64_t freshSeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

// A save folder of its own for a replay, so that playing a log back never touches the
// player's progress; removed when the replay ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = ".";
    std::mt19937_64 gen(freshSeed());
    for (int i = 0; i < 100 && _path.empty(); ++i) {
      auto p = base / ("wickfen-replay-" + std::to_string(gen() % 1000000000));
      if (std::filesystem::create_directory(p, ec)) _path = p;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  std::string str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

// Frames drawn and shown: a window's count; a headless run draws only for screenshots.
int drawnFrames(const platform::WindowBackend& backend) { return backend.presentedCount(); }
int drawnFrames(const platform::HeadlessBackend&) { return -1; }

// Puts the game on the stage, runs `frames`, and takes it down before the backend goes, so no
// tween or listener outlives the renderer (also when `run` or the screenshot throws). A plain
// start (no level, scene, record or replay) shows the loading screen first, which makes the
// game once the data is loaded; a start that names what to show, or whose frames must replay
// exactly, makes the game at once. False when the loading screen stopped on a fault in the
// data.
template <class Backend>
bool playOn(Backend& backend, const LaunchOptions& o, const std::optional<int>& level, std::ostream& err,
            const std::function<void()>& run) {
  const bool preload = !level && !o.scene && o.recordFile.empty() && o.replayFile.empty();
  std::shared_ptr<platform::DisplayObject> root;
  std::shared_ptr<Preloader> preloader;
  // Made before anything is put on the stage; destroyed after the starters below.
  const StageTeardown teardown(root);
  if (preload) {
    preloader = std::make_shared<Preloader>(
        std::make_unique<GameDataLoad>(), [] { return std::make_shared<Main>(); },
        [&err](const std::string& fault) {
          err << "wickfen: the game's data cannot be loaded: " << fault << "\n";
        });
    root = preloader;
  } else {
    root = std::make_shared<Main>();
  }
  backend.stage().addChild(root);
  // The picture cache holds the whole game at the window's size, as it is and as it becomes.
  platform::Stage& stage = backend.stage();
  auto fit = [&stage] { platform::PictureDiskCache::fitWindow(stage.viewportWidth(), stage.viewportHeight()); };
  fit();
  struct FitListener {
    platform::Stage& stage;
    platform::DisplayObject::ListenerId id;
    ~FitListener() { stage.removeEventListener(id); }
  } const resized{stage, stage.addEventListener(platform::EventType::Resize, [fit](platform::Event&) { fit(); })};
  std::unique_ptr<LevelStarter> starter;
  if (level) starter = std::make_unique<LevelStarter>(*level);
  std::unique_ptr<SceneStarter> sceneStarter;
  if (o.scene) sceneStarter = std::make_unique<SceneStarter>(*o.scene);
  const platform::FrameStats stats;
  run();
  if (o.frameStats) err << stats.line(backend.frameCount(), drawnFrames(backend)) << "\n";
  if (!o.platform.screenshot.empty()) backend.screenshot(o.platform.screenshot);
  return !preloader || preloader->error().empty();
}

// Why the run's outputs (--record, --screenshot, --sound-log) cannot be written, found before
// the run: a target that is not a regular file, or a read-only one without --force (a rename
// would replace it whatever its permissions say). Empty when they can be.
std::string outputFault(const LaunchOptions& o) {
  for (const std::string* path : {&o.recordFile, &o.platform.screenshot, &o.soundLogFile}) {
    if (path->empty()) continue;
    if (std::optional<std::string> refused = platform::refuseOutputTarget(*path)) return *refused;
    if (!o.force && platform::isReadOnlyFile(*path))
      return *path + ": is read-only; give --force to replace it";
  }
  return {};
}

// Reads and checks a --level-file level; on a fault writes why on `err` and returns empty.
std::optional<std::string> readCheckedLevelFile(const std::string& path, std::ostream& err) {
  std::optional<std::string> text = WorldData::readLevelFile(path);
  if (!text) {
    std::error_code ec;
    err << "wickfen: " << path
        << (std::filesystem::exists(path, ec) ? ": cannot be read\n" : ": no such level file\n");
    return std::nullopt;
  }
  LevelResult checked = LevelParser::parse(*text, path);
  if (!checked.ok()) {
    err << "wickfen: the level file cannot be played:\n" << checked.describe();
    return std::nullopt;
  }
  return text;
}

// Takes the level file off the play state when the session ends, however it ends.
struct LevelFileInUse {
  LevelFileInUse() = default;
  LevelFileInUse(const LevelFileInUse&) = delete;
  LevelFileInUse& operator=(const LevelFileInUse&) = delete;
  ~LevelFileInUse() { PlayState::clearLevelFile(); }
};

// Waits a little for saves queued behind another copy's lock of the save folder; false, saying
// so, when some could not be written.
bool finishSaves(std::ostream& err) {
  if (platform::Store::waitForPendingWrites(platform::Store::LOCK_WAIT_MS)) return true;
  err << "wickfen: " << platform::Store::pendingWrites()
      << " save(s) not written: another copy of the game kept the save folder " << platform::Store::folder()
      << " locked\n";
  return false;
}

// --sound-log: the headless session's sounds as they were started and stopped.
bool writeSounds(const LaunchOptions& o, platform::HeadlessBackend& backend, std::ostream& err) {
  if (o.soundLogFile.empty()) return true;
  platform::SoundLog log;
  if (const platform::NullAudioBackend* audio = backend.audio()) log.events = audio->events();
  log.length = static_cast<double>(backend.timeMs()) / 1000.0;
  std::string error;
  if (platform::writeSoundLog(o.soundLogFile, log, error)) return true;
  err << "wickfen: " << error << "\n";
  return false;
}

}  // namespace

void useSaveFolder(const std::string& saveDir) {
  const std::string folder = platform::findSaveDir(saveDir);
  if (folder.empty())
    platform::Store::setNoFolder("HOME is not set and the user has no home folder");
  else
    platform::Store::setFolder(folder);
}

std::string resultLine() {
  const PlayState::RunSummary& r = PlayState::LAST_RUN;
  std::ostringstream s;
  s << "result: level=" << (r.level < 0 ? std::string("none") : std::to_string(r.level))
    << " complete=" << (r.complete ? "yes" : "no") << " apples=" << r.apples << " rabbits=" << r.rabbits
    << " flowers=" << r.flowers << "/" << r.flowersTotal << " steps=" << r.steps;
  return s.str();
}

int runGame(const LaunchOptions& o, std::ostream& out, std::ostream& err) {
  const platform::Options& p = o.platform;
  if (const std::string fault = outputFault(o); !fault.empty()) {
    err << "wickfen: " << fault << "\n";
    return LAUNCH_FAILED;
  }
  std::optional<SessionLog> replay;
  if (!o.replayFile.empty()) {
    std::string error;
    replay = readSessionLog(o.replayFile, error);
    if (!replay) {
      err << "wickfen: " << error << "\n";
      return LAUNCH_BAD_LOG;
    }
  }

  std::string dataDir = platform::findDataDir(p.dataDir);
  if (dataDir.empty()) {
    err << "wickfen: no data folder found" << (p.dataDir.empty() ? "" : " at " + p.dataDir) << "\n";
    return LAUNCH_FAILED;
  }
  if (platform::findFontFile(dataDir).empty()) {
    err << "wickfen: the game font Quicksand-Bold.ttf was not found\n";
    return LAUNCH_FAILED;
  }
  Defines::DATA_DIR = dataDir;
  WorldData::reload();

  // A level file plays in place of the catalogue's level: the recorded one on a replay, which
  // must be the same text as when the session was recorded.
  LevelFileInUse levelFileGuard;
  std::string levelFile = replay ? replay->levelFile : o.levelFile;
  uint64_t levelFileHash = 0;
  if (!levelFile.empty()) {
    std::optional<std::string> text = readCheckedLevelFile(levelFile, err);
    if (!text) return replay ? LAUNCH_BAD_LOG : LAUNCH_FAILED;
    levelFileHash = levelTextHash(*text);
    if (replay && levelFileHash != replay->levelFileHash) {
      err << "wickfen: " << o.replayFile << ": the level file " << levelFile
          << " has changed since the session was recorded\n";
      return LAUNCH_BAD_LOG;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(levelFile, ec);
    if (!ec) levelFile = absolute.string();
    PlayState::setLevelFile(levelFile, std::move(*text));
  }

  // Replays and level files never touch the player's progress, unless a folder is given.
  std::unique_ptr<ScratchFolder> scratch;
  if ((replay || !levelFile.empty()) && p.saveDir.empty()) {
    scratch = std::make_unique<ScratchFolder>();
    if (scratch->str().empty()) {
      err << "wickfen: cannot make a save folder for the " << (replay ? "replay" : "level file")
          << " (give one with --save-dir)\n";
      return LAUNCH_FAILED;
    }
    platform::Store::setFolder(scratch->str());
  } else {
    useSaveFolder(p.saveDir);
  }
  platform::PictureDiskCache::openUserFolder(err);
  QBGlobals::DEBUGGER_ENABLED = p.debug;
  PlayState::LAST_RUN = {};
  Main::DEV_SCREEN = o.devScreen;
  Main::STRETCH = o.stretch;

  SessionLog header;
  header.seed = replay ? replay->seed : freshSeed();
  header.level = replay ? replay->level : o.level;
  // A replay restarts after a loss as its session did.
  static_assert(SessionLog::DEFAULT_DEATH_CUE_STEPS == PlayState::DEATH_CUE_STEPS_DEFAULT);
  header.deathCueSteps = replay ? replay->deathCueSteps : PlayState::DEATH_CUE_STEPS_DEFAULT;
  PlayState::DEATH_CUE_STEPS = header.deathCueSteps;
  if (!levelFile.empty()) {
    if (!header.level) header.level = 0;
    header.levelFile = levelFile;
    header.levelFileHash = levelFileHash;
  }
  platform::seedRandom(header.seed);
  // The player's settings; a replay plays at the speed and calm it was recorded with.
  PlayerSettings::load();
  if (replay) {
    PlayerSettings::current().speedPercent = replay->speedPercent;
    PlayerSettings::current().calm = replay->calm;
  }
  header.speedPercent = PlayerSettings::current().speedPercent;
  header.calm = PlayerSettings::current().calm;
  // The session starts at its speed: that is in the header, not in a first frame's line.
  // A window opens fullscreen at once when the player chose so.
  auto startSession = [&](platform::Stage& stage) {
    stage.setSpeedPercent(header.speedPercent);
    stage.takeSpeedChange();
    if (PlayerSettings::current().fullscreen) platform::Host::current().setFullscreen(true);
  };

  SessionRecorder recorder;
  auto startRecording = [&](int viewportW, int viewportH) {
    if (o.recordFile.empty()) return true;
    header.viewportWidth = viewportW;
    header.viewportHeight = viewportH;
    std::string error;
    if (recorder.open(o.recordFile, header, error)) return true;
    err << "wickfen: " << error << "\n";
    return false;
  };
  auto finishRecording = [&] {
    if (!recorder.isOpen()) return true;
    std::string error;
    if (recorder.finish(error)) return true;
    err << "wickfen: " << error << "\n";
    return false;
  };

  if (replay) {
    const size_t limit =
        std::min(p.frames > 0 ? static_cast<size_t>(p.frames) : replay->frames.size(), replay->frames.size());
    if (p.headless) {
      // As fast as the machine allows.
      platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(),
                                        replay->viewportWidth, replay->viewportHeight);
      backend.setDrawEveryFrame(false);
      startSession(backend.stage());
      playOn(backend, o, header.level, err, [&] {
        for (size_t i = 0; i < limit; ++i) {
          if (backend.host().exitRequested()) break;
          backend.runFrame(replay->frames[i]);
        }
      });
      if (!writeSounds(o, backend, err)) return LAUNCH_FAILED;
    } else {
      // In a window at the game's own pace, one logged frame per window frame; the window's
      // own input is left out.
      platform::WindowBackend backend(replay->viewportWidth, replay->viewportHeight);
      startSession(backend.stage());
      size_t next = 0;
      backend.setInputHook([&](FrameInput& in) {
        if (next >= limit) return false;
        in = replay->frames[next++];
        return true;
      });
      playOn(backend, o, header.level, err, [&] { backend.run(); });
      backend.setInputHook(nullptr);
    }
    finishSaves(err);  // told on stderr; the result line stands
    out << resultLine() << "\n";
    return LAUNCH_OK;
  }

  bool loaded = true;
  if (p.headless) {
    platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(), p.width,
                                      p.height);
    backend.setDrawEveryFrame(false);
    startSession(backend.stage());
    for (const auto& [frame, event] : o.script) backend.schedule(frame, event);
    if (!startRecording(backend.stage().viewportWidth(), backend.stage().viewportHeight()))
      return LAUNCH_FAILED;
    loaded = playOn(backend, o, header.level, err, [&] {
      for (int n = 0; n < p.framesToRun() && !backend.host().exitRequested(); ++n)
        recorder.frame(backend.runFrame());
    });
    if (!writeSounds(o, backend, err)) return LAUNCH_FAILED;
  } else {
    platform::WindowBackend backend(p.width, p.height);
    startSession(backend.stage());
    if (!startRecording(backend.stage().viewportWidth(), backend.stage().viewportHeight()))
      return LAUNCH_FAILED;
    if (recorder.isOpen()) backend.setInputRecorder([&recorder](const FrameInput& f) { recorder.frame(f); });
    loaded = playOn(backend, o, header.level, err, [&] { backend.run(p.framesToRun()); });
    backend.setInputRecorder(nullptr);
  }
  const bool saved = finishSaves(err);
  if (!finishRecording() || !loaded || !saved) return LAUNCH_FAILED;
  if (!o.recordFile.empty()) out << resultLine() << "\n";
  return LAUNCH_OK;
}
