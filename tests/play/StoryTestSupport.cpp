/*
 * Prepares a test's data folder with pictures and a credits text, then drives the running game
 * into a chosen state; the sound log restarts at each such switch, and played() reads from it.
 */
#include "StoryTestSupport.h"

#include "app/Main.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/display/Stage.h"
#include "support/TempDir.h"

#include <cmath>

namespace storytest {

namespace fs = std::filesystem;

void makeArtFolder(const fs::path& dir) {
  const fs::path source = fs::path(WICKFEN_SOURCE_DATA_DIR) / "art";
  // Removes only the link: files made through it would land in the folder it points to.
  if (fs::is_symlink(dir / "art")) fs::remove(dir / "art");
  fs::create_directories(dir / "art");
  for (ResourceData::Kind kind : {ResourceData::Kind::Picture, ResourceData::Kind::Background}) {
    for (const std::string& name : ResourceData::entryNames(kind)) {
      const fs::path file = dir / "art" / (name + ".svg");
      // A name met twice keeps its first file; create_symlink would throw on an existing one.
      if (fs::exists(file)) continue;
      if (fs::exists(source / file.filename())) {
        fs::create_symlink(source / file.filename(), file);
      } else {
        testsupport::writeFile(file,
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"600\">"
                               "<rect width=\"1000\" height=\"600\" fill=\"#507090\"/></svg>");
      }
    }
  }
}

void StoryTest::SetUp() {
  PlayTest::SetUp();
  makeArtFolder(data.path());
  testsupport::writeFile(data.path() / "text" / "credits.txt",
                         "CREDITS\n\n\nPUBLISHER\nWickfen\n\n\nThanks For Playing ;)\n");
}

void StoryTest::enterState(const std::shared_ptr<QBState>& state) {
  // Later calls in the same test reuse the root already on the stage.
  if (!game) {
    game = std::make_shared<Main>();
    backend->stage().addChild(game);
  }
  runUntil([] { return QBGlobals::state() != nullptr; }, 10);
  // Cleared before the switch, so sounds the new state starts while being set up still count.
  backend->audio()->clearLog();
  QBGlobals::switchState(state);
  runUntil([state] { return QBGlobals::state() == state; }, 10);
}

// For example, 0.5 s is 31.25 frames, so 31 run, or 0.496 s.
void StoryTest::seconds(double s) { frames(static_cast<int>(std::lround(s / 0.016))); }

std::vector<std::string> StoryTest::played() const {
  std::vector<std::string> names;
  for (const auto& p : backend->audio()->plays()) names.push_back(p.name);
  return names;
}

}  // namespace storytest
