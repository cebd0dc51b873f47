/*
 * Builds the surroundings the play tests run in and drives the game through them. Each test gets
 * its own data folder, with the real art linked in and generated files where art, sounds or
 * figures are lacking, and a headless 800 by 480 backend whose frames last 16 ms. startLevel
 * writes a level's text into that folder, creates the game on first use and switches to a new play
 * state, which the tests then advance frame by frame. Much of the game's state is static, so it is
 * reset both before and after a test, and the data folder must be set before the world data is
 * reloaded.
 */
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "app/ResourceData.h"
#include "elements/Hero.h"
#include "engine/QBGlobals.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/SharedObjectSaver.h"
#include "support/GameStatics.h"
#include "support/Wav.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace playtest {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A missing file throws, so a mistyped name stops the test instead of
// passing for an empty level.
std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(WICKFEN_TEST_DIR) / "fixtures" / name, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture " + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// Animations that play once; every other one loops.
const std::set<std::string> kOneShots{"jump-velisse", "crash-flor", "conejo-explosion", "polvo"};

// A figure set with every armature and animation the game asks of `accessor`: one 16-unit
// square part each, on one bone that the animations sway.
void writeStandInFigure(const std::string& accessor, const fs::path& sheet, const fs::path& atlas,
                        const fs::path& skeleton) {
  testsupport::writeFile(
      sheet,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
      "<rect width=\"16\" height=\"16\" fill=\"#c04040\"/></svg>");
  // In these nested braces a list of key and value pairs becomes a JSON object, and one more pair
  // of braces around it an array: "regions" is an array holding one object. Dropping a pair would
  // change the shape of the file.
  nlohmann::json a = {{"format", "wickfen-atlas"},
                      {"version", 1},
                      {"name", accessor},
                      {"width", 16},
                      {"height", 16},
                      {"regions", {{{"name", "part"}, {"x", 0}, {"y", 0}, {"width", 16}, {"height", 16}}}}};
  testsupport::writeFile(atlas, a.dump());
  nlohmann::json armatures = nlohmann::json::array();
  // One accessor may be used with several armatures; all of them go into the same skeleton file.
  for (const auto& use : ResourceData::figureUses()) {
    if (accessor != use.accessor) continue;
    nlohmann::json anims = nlohmann::json::array();
    for (const char* name : use.animations) {
      // The bone turns from 0 to 5 degrees in half a second. A playTimes of 1 lets an animation
      // end, which code waiting for its end relies on; 0 makes it loop.
      anims.push_back({{"name", name},
                       {"duration", 0.5},
                       {"playTimes", kOneShots.count(name) ? 1 : 0},
                       {"bones",
                        {{{"bone", "root"},
                          {"keys", {{{"time", 0}, {"rotation", 0}}, {{"time", 0.5}, {"rotation", 5}}}}}}}});
    }
    // The pivot 8, 8 is the middle of the 16-unit square.
    armatures.push_back(
        {{"name", use.armature},
         {"bones", {{{"name", "root"}}}},
         {"slots", {{{"name", "part"}, {"bone", "root"}, {"region", "part"}, {"pivotX", 8}, {"pivotY", 8}}}},
         {"animations", anims}});
  }
  nlohmann::json s = {
      {"format", "wickfen-skeleton"}, {"version", 1}, {"name", accessor}, {"armatures", armatures}};
  testsupport::writeFile(skeleton, s.dump());
}

}  // namespace

// Runs before and after each test, so that a shortened loss cue, a level file or a changed time
// scale set by one test cannot reach the next.
void resetStatics() {
  testsupport::resetGameStatics();
  platform::Tweens::killAll();
  platform::Tweens::setTimeScale(1);
  QBGlobals::DEBUGGER_ENABLED = false;
  PlayState::resetDestinations();
  PlayState::LAST_RUN = {};
  PlayState::DEATH_CUE_STEPS = PlayState::DEATH_CUE_STEPS_DEFAULT;
  PlayState::clearLevelFile();
}

// Fills dir with what the game loads, apart from the level texts, which writeLevel adds later.
void makeDataFolder(const fs::path& dir) {
  const fs::path source = WICKFEN_SOURCE_DATA_DIR;
  fs::create_directories(dir / "levels");
  fs::create_directories(dir / "art");
  // Links the entries one by one into a real folder. Were "art" itself a link, a file generated
  // directly in it would land in the source tree.
  for (const auto& entry : fs::directory_iterator(source / "art"))
    fs::create_symlink(entry.path(), dir / "art" / entry.path().filename());
  for (const auto& s : Defines::SOUNDS)
    testsupport::writeSilentWav(dir / "audio" / (std::string(s.name) + ".wav"), 20);
  // entryFile builds its paths from DATA_DIR, so it points at the new folder during the work below
  // and is put back at the end.
  const std::string saved = Defines::DATA_DIR;
  Defines::DATA_DIR = dir.string();
  // Pictures whose art has not been drawn yet: a plain stand-in, so the screens can be built.
  for (ResourceData::Kind kind : {ResourceData::Kind::Picture, ResourceData::Kind::Background})
    for (const std::string& name : ResourceData::entryNames(kind)) {
      const fs::path file = ResourceData::entryFile(name);
      if (!fs::exists(file))
        testsupport::writeFile(
            file,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
            "viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"#4060a0\"/></svg>");
    }
  for (const auto& t : ResourceData::triples()) {
    const fs::path sheet = ResourceData::entryFile(t.atlas);
    const fs::path atlas = ResourceData::entryFile(t.textureData);
    const fs::path skeleton = ResourceData::entryFile(t.skeletonData);
    // The same folder in the source tree: the path relative to dir, appended to source. For
    // example dir/a/b becomes source/a/b.
    const fs::path real = source / fs::relative(skeleton.parent_path(), dir);
    // Sheet, atlas and skeleton describe one another, so the real ones are used only when all
    // three exist; otherwise the whole set is generated.
    if (fs::exists(real / skeleton.filename()) && fs::exists(real / atlas.filename()) &&
        fs::exists(real / sheet.filename())) {
      // Creates just the folder above, because the link takes the figure folder's own name and
      // cannot be made where something already exists.
      fs::create_directories(skeleton.parent_path().parent_path());
      fs::create_directory_symlink(real, skeleton.parent_path());
    } else {
      writeStandInFigure(t.accessor, sheet, atlas, skeleton);
    }
  }
  Defines::DATA_DIR = saved;
}

// The data folder is built once per test and kept apart from startFresh, so that startAgain can
// reuse it.
void PlayTest::SetUp() {
  makeDataFolder(data.path());
  startFresh();
}

// The fixed seed and the fixed frame length make a run repeatable. Drawing every frame is switched
// off, as most checks read state rather than pixels.
void PlayTest::startFresh() {
  resetStatics();
  platform::seedRandom(1234);
  platform::Store::setFolder(saves.str());
  Defines::DATA_DIR = data.str();
  WorldData::reload();
  backend = std::make_unique<platform::HeadlessBackend>(800, 480);
  backend->setFixedDelta(16);
  backend->setDrawEveryFrame(false);
}

// Acts like quitting and launching again: game, backend and statics are new, while the save folder
// and the levels already written remain.
void PlayTest::startAgain() {
  TearDown();
  startFresh();
}

// Tweens go first, so none is left to move objects being destroyed, and the game leaves the stage
// while the backend that owns it still exists. A test that started no level has no game.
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
  // Splits a level number counted through all worlds: level 6 lies in world 0 at place 6. The
  // reload makes the new text count even if the world data had been read before.
  const int world = level / Defines::LEVELS_PER_WORLD;
  const int inWorld = level % Defines::LEVELS_PER_WORLD;
  testsupport::writeFile(WorldData::levelPath(world, inWorld), text);
  WorldData::reload();
}

std::shared_ptr<PlayState> PlayTest::startLevel(int level, const std::string& text) {
  writeLevel(level, text);
  if (!game) {
    game = std::make_shared<Main>();
    backend->stage().addChild(game);
  }
  // A new game needs some frames to reach its first state; switching earlier could let that state
  // replace the level.
  runUntil([] { return QBGlobals::state() != nullptr; }, 10);
  Defines::CURRENTWORLD = level / Defines::LEVELS_PER_WORLD;
  // Holds the number through all worlds, not the place within one. Both values are set before the
  // switch, as the play state is built from them.
  Defines::CURRENTLEVEL = level;
  auto state = std::make_shared<PlayState>();
  QBGlobals::switchState(state);
  // The switch takes effect in a later frame, so the caller gets the state once it is current.
  runUntil([state] { return QBGlobals::state() == state; }, 10);
  return state;
}

void PlayTest::frames(int n) { backend->runFrames(n); }

// Tests before each frame and once after the last: a condition that already holds costs no frame,
// and a limit of 0 merely checks it.
bool PlayTest::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    backend->runFrame();
  }
  return done();
}

// Looks between frames only, so the range, both ends included, must be wider than her turn in one
// frame or she can skip over it.
bool PlayTest::waitForAngle(double lo, double hi, int maxFrames) {
  return runUntil(
      [this, lo, hi] {
        // Fetched anew each time, as a restart may replace the state while waiting. On the wing or
        // still preparing, her angle does not count.
        auto s = play();
        if (!s || !s->hero || s->hero->preparing || s->hero->jumping) return false;
        const double r = s->hero->rotation();
        return r >= lo && r <= hi;
      },
      maxFrames);
}

// Gives the point for a tap: bounds at x 10 with width 40 have their centre at 30.
std::pair<double, double> PlayTest::centreOf(const platform::DisplayObject& node) {
  const platform::Rect r = node.getBounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace playtest
