#include "ElementsSupport.h"

#include "Defines.h"
#include "PlayState.h"
#include "ResourceData.h"
#include "WorldData.h"
#include "engine/QBBasic.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/Random.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/WorldClock.h"
#include "platform/tween/Tweens.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace elementstest {

namespace {

void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 10 ms of mono 16-bit silence: enough for the sound manager to accept the name.
std::string silentWav() {
  const uint32_t rate = 22050, frames = rate / 100, dataBytes = frames * 2;
  std::string out = "RIFF";
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, 1, 2);
  put(out, rate, 4);
  put(out, rate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  out.append(dataBytes, '\0');
  return out;
}

}  // namespace

void ElementsTest::SetUp() {
  backend = std::make_unique<platform::HeadlessBackend>(400, 240);
  backend->setFixedDelta(16);
  backend->setDrawEveryFrame(false);
  platform::seedRandom(2024);
  QBGlobals::resetFactoryCache();
  ResourceData::clearPictureCache();
  platform::WorldClock::shared().clear();
  platform::WorldClock::shared().setTimeScale(1);
  platform::Tweens::killAll();
  platform::Tweens::setTimeScale(1);
  QBGlobals::DEBUGGER_ENABLED = false;
  QBGlobals::elapsed = 0.016;
  QBGlobals::timeScale = 1;
  QBBasic::SCALE_MULTIPLIER = 1;
  _savedDataDir = Defines::DATA_DIR;
  _savedWorld = Defines::CURRENTWORLD;
  _savedLevel = Defines::CURRENTLEVEL;
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  Defines::CURRENTWORLD = 0;
  Defines::CURRENTLEVEL = 0;

  _wav = (std::filesystem::temp_directory_path() /
          ("wickfen-elements-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".wav"))
             .string();
  std::ofstream(_wav, std::ios::binary) << silentWav();
  auto& sounds = platform::SoundManager::instance();
  sounds.reset();
  for (const Defines::SoundEntry& s : Defines::SOUNDS) sounds.registerSound(s.name, _wav);
  installTestFigures();
}

void ElementsTest::TearDown() {
  platform::Tweens::killAll();
  stopGame();
  backend->stage().removeChildren();
  QBGlobals::resetFactoryCache();
  ResourceData::clearPictureCache();
  platform::WorldClock::shared().clear();
  platform::SoundManager::instance().reset();
  platform::setRandomSource(nullptr);
  Defines::DATA_DIR = _savedDataDir;
  Defines::CURRENTWORLD = _savedWorld;
  Defines::CURRENTLEVEL = _savedLevel;
  backend.reset();
  std::error_code ec;
  std::filesystem::remove(_wav, ec);
}

void ElementsTest::startGame(std::shared_ptr<QBState> state) {
  game = std::make_shared<QBGame>(
      800, 480, [state] { return state; }, 60, 60);
  // The root empties the factory cache when it is built.
  installTestFigures();
  backend->stage().addChild(game);
  for (int i = 0; i < 10 && QBGlobals::state() != state; ++i) backend->runFrame();
  if (QBGlobals::state() != state) throw std::runtime_error("the scene never became current");
}

void ElementsTest::stopGame() {
  if (game) game->removeFromParent();
  game = nullptr;
}

void ElementsTest::frames(int n) { backend->runFrames(n); }

void ElementsTest::advanceTweens(double seconds, double dt) {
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
  ElementsTest::SetUp();
  std::random_device rd;
  for (int attempt = 0; attempt < 100 && dataDir.empty(); ++attempt) {
    auto p = std::filesystem::temp_directory_path() / ("wickfen-elements-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) dataDir = p;
  }
  if (dataDir.empty()) throw std::runtime_error("cannot make a temporary folder");
  const std::filesystem::path source = WICKFEN_SOURCE_DATA_DIR;
  std::filesystem::create_directory_symlink(source / "art", dataDir / "art");
  std::filesystem::create_directory_symlink(source / "text", dataDir / "text");
  std::filesystem::create_directories(dataDir / "levels");
  Defines::DATA_DIR = dataDir.string();
  ResourceData::clearPictureCache();
  PlayState::resetDestinations();
}

void PlayTest::TearDown() {
  ElementsTest::TearDown();
  WorldData::reload();
  PlayState::resetDestinations();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

std::shared_ptr<PlayState> PlayTest::play(const std::string& levelText) {
  std::ofstream(dataDir / "levels" / "world1level1.json", std::ios::binary) << levelText;
  WorldData::reload();
  Defines::CURRENTWORLD = 0;
  Defines::CURRENTLEVEL = 0;
  auto state = std::make_shared<PlayState>();
  startGame(state);
  if (!state->loadError().empty())
    throw std::runtime_error("the test level does not load: " + state->loadError());
  return state;
}

std::string planetJson(double x, double y, double diameter, double rotateSpeed, const std::string& more) {
  std::ostringstream s;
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
