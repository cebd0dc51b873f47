/*
 * Runs game scenes without a window for the element tests. A test's set-up builds the headless
 * backend, fixes the random seed and the time scales, and saves the static data folder, world and
 * level that its tear-down puts back. startGame then hangs a root on the stage and steps frames
 * until the wanted state is current. The play fixture adds a temporary data folder, into which
 * each level text is written before the world data is reloaded and the game started.
 */
#include "ElementsSupport.h"

#include "app/Defines.h"
#include "states/PlayState.h"
#include "app/ResourceData.h"
#include "levels/WorldData.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/Random.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"
#include "support/GameStatics.h"
#include "support/Wav.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace elementstest {

void ElementsTest::SetUp() {
  backend = std::make_unique<platform::HeadlessBackend>(400, 240);
  backend->setFixedDelta(16);
  backend->setDrawEveryFrame(false);
  platform::seedRandom(2024);
  testsupport::resetFigureStatics();
  platform::Tweens::setTimeScale(1);
  QBGlobals::timeScale = 1;
  _savedDataDir = Defines::DATA_DIR;
  _savedWorld = Defines::CURRENTWORLD;
  _savedLevel = Defines::CURRENTLEVEL;
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  Defines::CURRENTWORLD = 0;
  Defines::CURRENTLEVEL = 0;

  // 10 ms of silence: enough for the sound manager to accept the name.
  const std::string wav = testsupport::writeSilentWav(_sounds.path() / "silence.wav", 10);
  auto& sounds = platform::SoundManager::instance();
  sounds.reset();
  // All names share one silent file, since tests tell sounds apart by the name in the backend's
  // play log.
  for (const Defines::SoundEntry& s : Defines::SOUNDS) sounds.registerSound(s.name, wav);
  installTestFigures();
}

void ElementsTest::TearDown() {
  // Tweens are killed before the scene is freed, and the backend goes last because the stage is
  // reached through it.
  platform::Tweens::killAll();
  stopGame();
  backend->stage().removeChildren();
  testsupport::clearFigureCaches();
  platform::SoundManager::instance().reset();
  platform::setRandomSource(nullptr);
  Defines::DATA_DIR = _savedDataDir;
  Defines::CURRENTWORLD = _savedWorld;
  Defines::CURRENTLEVEL = _savedLevel;
  backend.reset();
}

void ElementsTest::startGame(std::shared_ptr<QBState> state) {
  // The factory hands back the caller's own instance, so the loop below can compare pointers to
  // see when it is current.
  game = std::make_shared<QBGame>(
      800, 480, [state] { return state; }, 60, 60);
  // The root empties the factory cache when it is built.
  installTestFigures();
  backend->stage().addChild(game);
  // The limit of ten frames turns a state that never becomes current into an exception instead of
  // an endless loop.
  for (int i = 0; i < 10 && QBGlobals::state() != state; ++i) backend->runFrame();
  if (QBGlobals::state() != state) throw std::runtime_error("the scene never became current");
}

// May be called again with no game left, as when a test stops its own game and TearDown follows.
void ElementsTest::stopGame() {
  if (game) game->removeFromParent();
  game = nullptr;
}

void ElementsTest::frames(int n) { backend->runFrames(n); }

void ElementsTest::advanceTweens(double seconds, double dt) {
  // Rounds to the nearest whole step: 0.1 s in steps of 0.016 gives 6.25 + 0.5, cut to 6 steps, or
  // 0.096 s.
  const int n = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < n; ++i) platform::Tweens::advance(dt);
}

std::vector<std::string> ElementsTest::soundsPlayed() {
  std::vector<std::string> names;
  if (platform::NullAudioBackend* a = backend->audio())
    for (const auto& e : a->plays()) names.push_back(e.name);
  return names;
}

void ElementsTest::clearSounds() {
  if (platform::NullAudioBackend* a = backend->audio()) a->clearLog();
}

void PlayTest::SetUp() {
  // Must come first: it saves the data folder setting that is redirected below.
  ElementsTest::SetUp();
  const std::filesystem::path source = WICKFEN_SOURCE_DATA_DIR;
  std::filesystem::create_directory_symlink(source / "art", data.path() / "art");
  std::filesystem::create_directory_symlink(source / "text", data.path() / "text");
  // A real directory, unlike the two links, so level texts land in the temporary folder and not in
  // the source data.
  std::filesystem::create_directories(data.path() / "levels");
  Defines::DATA_DIR = data.str();
  ResourceData::clearPictureCache();
  PlayState::resetDestinations();
}

void PlayTest::TearDown() {
  // Puts the data folder setting back before the reload, which would otherwise still run against
  // the test's folder.
  ElementsTest::TearDown();
  WorldData::reload();
  PlayState::resetDestinations();
}

std::shared_ptr<PlayState> PlayTest::play(const std::string& levelText) {
  // Each call overwrites the same file, hence the reload before a new state is made.
  testsupport::writeFile(data.path() / "levels" / "world1level1.json", levelText);
  WorldData::reload();
  Defines::CURRENTWORLD = 0;
  Defines::CURRENTLEVEL = 0;
  auto state = std::make_shared<PlayState>();
  startGame(state);
  // Checked only after startGame, when the state's create has run.
  if (!state->loadError().empty())
    throw std::runtime_error("the test level does not load: " + state->loadError());
  return state;
}

std::string planetJson(double x, double y, double diameter, double rotateSpeed, const std::string& more) {
  std::ostringstream s;
  // Numbers keep the stream's default six significant digits, so 1234.567 is written as 1234.57.
  s << "{\"x\": " << x << ", \"y\": " << y << ", \"diameter\": " << diameter
    << ", \"rotateSpeed\": " << rotateSpeed << ", \"index\": 0" << (more.empty() ? "" : ", " + more) << "}";
  return s.str();
}

std::string levelJson(const std::vector<std::string>& planets, const std::string& more) {
  std::string s = "{\"planets\": [";
  for (size_t i = 0; i < planets.size(); ++i) s += (i ? ", " : "") + planets[i];
  s += "]";
  if (!more.empty()) s += ", " + more;
  return s + "}";
}

}  // namespace elementstest
