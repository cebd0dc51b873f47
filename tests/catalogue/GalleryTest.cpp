// The gallery screen, run headlessly through a game root: its pages label every figure and
// every present picture once, and clicks and arrow keys turn the pages.
#include "CatalogueSupport.h"
#include "app/ResourceData.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "states/GalleryState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace cataloguetest;

namespace {

class GalleryTest : public CatalogueTest {
 protected:
  // The game leaves the stage and is released before the base class resets the backend that owns
  // the stage.
  void TearDown() override {
    if (game) game->removeFromParent();
    game = nullptr;
    CatalogueTest::TearDown();
  }

  // The cast gives null while no state is running or when the running one is of another class, so
  // startAt can use it to wait for the gallery.
  GalleryState* current() { return dynamic_cast<GalleryState*>(QBGlobals::state().get()); }

  void startAt(int page) {
    game = makeGalleryGame(page);
    backend->stage().addChild(game);
    // The root starts its loop at its first frame on the stage and steps from the next.
    for (int i = 0; i < 3 && !current(); ++i) frame();
    ASSERT_NE(current(), nullptr);
  }

  std::shared_ptr<QBGame> game;
};

TEST_F(GalleryTest, ItsPagesLabelEveryFigureAndPresentPictureOnce) {
  const auto items = GalleryState::items();
  const int pages = GalleryState::pageCount();
  // Rounds the division up so that a partly filled last page counts: if PER_PAGE were 10, 21 items
  // would give (21 + 9) / 10 = 3 pages.
  EXPECT_EQ(pages, static_cast<int>((items.size() + GalleryState::PER_PAGE - 1) / GalleryState::PER_PAGE));
  std::map<std::string, int> expected;
  for (const auto& item : items) {
    if (item.kind == GalleryState::Item::Kind::Picture) ++expected[item.name];
    // A figure's label holds its name, a line break and further text, a picture's the name alone.
    // Keeping the line break in the key separates a figure from a picture of the same name.
    if (item.kind == GalleryState::Item::Kind::Figure) ++expected[item.name + "\n"];
  }
  // Counted from the catalogue and its files, not from items(), so a picture that items() leaves
  // out still makes the totals differ.
  int pictures = 0;
  for (const std::string& n : ResourceData::entryNames(ResourceData::Kind::Picture))
    pictures += ResourceData::hasEntry(n);
  for (const std::string& n : ResourceData::entryNames(ResourceData::Kind::Background))
    pictures += ResourceData::hasEntry(n);
  EXPECT_GT(pictures, 0);

  startAt(0);
  std::map<std::string, int> seen;
  int picturesSeen = 0;
  for (int p = 0; p < pages; ++p) {
    QBGlobals::switchState(makeGalleryState(p));
    frame();
    ASSERT_EQ(current()->page(), p);
    const auto labels = current()->labels();
    EXPECT_LE(labels.size(), static_cast<size_t>(GalleryState::PER_PAGE));
    for (const std::string& l : labels) {
      const auto nl = l.find('\n');
      const std::string key = nl == std::string::npos ? l : l.substr(0, nl + 1);
      ++seen[key];
      if (nl == std::string::npos) ++picturesSeen;
    }
  }
  EXPECT_EQ(picturesSeen, pictures);
  // A name that no page showed enters the map here with 0, which differs from its expected count
  // of at least one.
  for (const auto& [name, count] : expected) EXPECT_EQ(seen[name], count) << name;
}

TEST_F(GalleryTest, ItHoldsOnlyThePictureOfThePageOnShow) {
  const int pages = GalleryState::pageCount();
  ASSERT_GT(pages, 2);
  // At most a page of pictures, besides the figure sheets that every screen shares.
  const int bound = GalleryState::PER_PAGE + static_cast<int>(ResourceData::triples().size());
  startAt(0);
  int most = 0;
  for (int p = 0; p < pages; ++p) {
    QBGlobals::switchState(makeGalleryState(p));
    frame();
    ASSERT_EQ(current()->page(), p);
    most = std::max(most, ResourceData::heldPictureCount());
    EXPECT_LE(ResourceData::heldPictureCount(), bound) << "page " << p;
  }
  // Without this the bound would also hold if no picture had ever been loaded.
  EXPECT_GT(most, 0);
}

TEST_F(GalleryTest, ClicksAndArrowKeysTurnThePagesAroundTheEnds) {
  const int pages = GalleryState::pageCount();
  startAt(0);
  backend->tap(700, 240);
  frame();
  frame();
  // The remainder covers a gallery of one page, where turning forward leads back to page 0.
  EXPECT_EQ(current()->page(), 1 % pages);
  backend->tap(100, 240);
  frame();
  frame();
  EXPECT_EQ(current()->page(), 0);
  backend->key(platform::Key::Left);
  frame();
  frame();
  EXPECT_EQ(current()->page(), pages - 1);
  backend->key(platform::Key::Right);
  frame();
  frame();
  EXPECT_EQ(current()->page(), 0);
}

// A figure cell plays its animations one after another.
TEST_F(GalleryTest, FiguresPlayEachOfTheirAnimationsInTurn) {
  const auto items = GalleryState::items();
  if (items.empty() || items.front().kind != GalleryState::Item::Kind::Figure)
    GTEST_SKIP() << "the figures of data/figures/ are not there yet";
  startAt(0);
  const std::string before = current()->labels().front();
  std::map<std::string, int> shown;
  // 720 frames of 16 ms make 11.52 s, the time the first cell has to reach another animation. Its
  // whole label is the key, so a second key means that the text after the name has changed.
  for (int i = 0; i < 60 * 12; ++i) {
    frame();
    ++shown[current()->labels().front()];
  }
  EXPECT_GT(shown.size(), 1u) << before;
}

}  // namespace
