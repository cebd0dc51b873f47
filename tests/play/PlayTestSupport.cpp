#include "PlayTestSupport.h"

#include "Defines.h"
#include "Main.h"
#include "ResourceData.h"
#include "WorldData.h"
#include "elements/Hero.h"
#include "engine/QBGlobals.h"
#include "platform/Random.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/SharedObjectSaver.h"
#include "services/AdvertisingIdReader.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/ServiceOutlet.h"
#include "services/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

namespace playtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = fs::temp_directory_path() / ("wickfen-play-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      _path = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(_path, ec);
}

std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(WICKFEN_TEST_DIR) / "fixtures" / name, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture " + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

namespace {

void writeSilentWav(const fs::path& path) {
  auto put = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const uint32_t rate = 22050, samples = rate / 50, dataBytes = samples * 2;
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
  writeText(path, out);
}

// Animations that play once; every other one loops.
const std::set<std::string> kOneShots{"jump-velisse", "crash-flor", "conejo-explosion", "polvo"};

// A figure set with every armature and animation the game asks of `accessor`: one 16-unit
// square part each, on one bone that the animations sway.
void writeStandInFigure(const std::string& accessor, const fs::path& sheet, const fs::path& atlas,
                        const fs::path& skeleton) {
  writeText(sheet,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
            "<rect width=\"16\" height=\"16\" fill=\"#c04040\"/></svg>");
  nlohmann::json a = {{"format", "wickfen-atlas"},
                      {"version", 1},
                      {"name", accessor},
                      {"width", 16},
                      {"height", 16},
                      {"regions", {{{"name", "part"}, {"x", 0}, {"y", 0}, {"width", 16}, {"height", 16}}}}};
  writeText(atlas, a.dump());
  nlohmann::json armatures = nlohmann::json::array();
  for (const auto& use : ResourceData::figureUses()) {
    if (accessor != use.accessor) continue;
    nlohmann::json anims = nlohmann::json::array();
    for (const char* name : use.animations) {
      anims.push_back({{"name", name},
                       {"duration", 0.5},
                       {"playTimes", kOneShots.count(name) ? 1 : 0},
                       {"bones",
                        {{{"bone", "root"},
                          {"keys", {{{"time", 0}, {"rotation", 0}}, {{"time", 0.5}, {"rotation", 5}}}}}}}});
    }
    armatures.push_back(
        {{"name", use.armature},
         {"bones", {{{"name", "root"}}}},
         {"slots", {{{"name", "part"}, {"bone", "root"}, {"region", "part"}, {"pivotX", 8}, {"pivotY", 8}}}},
         {"animations", anims}});
  }
  nlohmann::json s = {
      {"format", "wickfen-skeleton"}, {"version", 1}, {"name", accessor}, {"armatures", armatures}};
  writeText(skeleton, s.dump());
}

}  // namespace

void resetStatics() {
  services::Settings::setCurrent(services::Settings());
  services::GameAnalytics::instance().reset();
  services::AttributionTracker::instance().reset();
  services::DebugConsole::instance().reset();
  services::AdvertisingIdReader::setInstance(nullptr);
  services::ServiceOutlet::setCurrent(nullptr);
  platform::SoundManager::instance().reset();
  platform::Tweens::killAll();
  platform::Tweens::setTimeScale(1);
  Defines::CURRENTWORLD = Defines::CURRENTLEVEL = 0;
  Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = 1;
  Defines::DATA_DIR.clear();
  QBGlobals::DEBUGGER_ENABLED = false;
  PlayState::resetDestinations();
  PlayState::LAST_RUN = {};
}

void makeDataFolder(const fs::path& dir) {
  const fs::path source = WICKFEN_SOURCE_DATA_DIR;
  fs::create_directories(dir / "levels");
  fs::create_directory_symlink(source / "art", dir / "art");
  for (const auto& s : Defines::SOUNDS) writeSilentWav(dir / "audio" / (std::string(s.name) + ".wav"));
  const std::string saved = Defines::DATA_DIR;
  Defines::DATA_DIR = dir.string();
  for (const auto& t : ResourceData::triples()) {
    const fs::path sheet = ResourceData::entryFile(t.atlas);
    const fs::path atlas = ResourceData::entryFile(t.textureData);
    const fs::path skeleton = ResourceData::entryFile(t.skeletonData);
    const fs::path real = source / fs::relative(skeleton.parent_path(), dir);
    if (fs::exists(real / skeleton.filename()) && fs::exists(real / atlas.filename()) &&
        fs::exists(real / sheet.filename())) {
      fs::create_directories(skeleton.parent_path().parent_path());
      fs::create_directory_symlink(real, skeleton.parent_path());
    } else {
      writeStandInFigure(t.accessor, sheet, atlas, skeleton);
    }
  }
  Defines::DATA_DIR = saved;
}

void PlayTest::SetUp() {
  resetStatics();
  platform::seedRandom(1234);
  platform::Store::setFolder(saves.str());
  makeDataFolder(data.path());
  Defines::DATA_DIR = data.str();
  WorldData::reload();
  backend = std::make_unique<platform::HeadlessBackend>(800, 480);
  backend->setFixedDelta(16);
  backend->setDrawEveryFrame(false);
}

void PlayTest::TearDown() {
  platform::Tweens::killAll();
  if (game) game->removeFromParent();
  game.reset();
  backend.reset();
  resetStatics();
  WorldData::reload();
  platform::Store::setFolder("");
}

void PlayTest::writeLevel(int level, const std::string& text) {
  const int world = level / Defines::LEVELS_PER_WORLD;
  const int inWorld = level % Defines::LEVELS_PER_WORLD;
  writeText(WorldData::levelPath(world, inWorld), text);
  WorldData::reload();
}

std::shared_ptr<PlayState> PlayTest::startLevel(int level, const std::string& text) {
  writeLevel(level, text);
  if (!game) {
    game = std::make_shared<Main>();
    backend->stage().addChild(game);
  }
  runUntil([] { return QBGlobals::state() != nullptr; }, 10);
  Defines::CURRENTWORLD = level / Defines::LEVELS_PER_WORLD;
  Defines::CURRENTLEVEL = level;
  auto state = std::make_shared<PlayState>();
  QBGlobals::switchState(state);
  runUntil([state] { return QBGlobals::state() == state; }, 10);
  return state;
}

void PlayTest::frames(int n) { backend->runFrames(n); }

bool PlayTest::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    backend->runFrame();
  }
  return done();
}

bool PlayTest::waitForAngle(double lo, double hi, int maxFrames) {
  return runUntil(
      [this, lo, hi] {
        auto s = play();
        if (!s || !s->hero || s->hero->preparing || s->hero->jumping) return false;
        const double r = s->hero->rotation();
        return r >= lo && r <= hi;
      },
      maxFrames);
}

std::pair<double, double> PlayTest::centreOf(const platform::DisplayObject& node) {
  const platform::Rect r = node.getBounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace playtest
