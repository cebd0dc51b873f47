// Creatures keep their edge on every chapter's ground: their rim slots (drawn white behind the
// whole figure) take the light of the chapter being played, and the heroine's outline stays her
// own warm white.
#include "PlayTestSupport.h"

#include "elements/BaseElement.h"
#include "platform/display/Bitmap.h"
#include "states/PlayState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using playtest::PlayTest;

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string lineUp() {
  std::ifstream in(std::string(WICKFEN_SOURCE_DATA_DIR) + "/levels/dev/lineup.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CreatureRimsTest : public PlayTest {};

TEST_F(CreatureRimsTest, EachChaptersCreaturesTakeItsRimLightAndTheHeroineKeepsHerOutline) {
  const std::string level = lineUp();
  ASSERT_FALSE(level.empty());
  std::set<uint32_t> lights;
  for (int world : {0, 3, 4}) {
    SCOPED_TRACE("world " + std::to_string(world));
    auto state = startLevel(world * 12, level);
    ASSERT_TRUE(state);
    frames(2);
    int rims = 0, outlines = 0;
    std::vector<const platform::DisplayObject*> stack{state.get()};
    while (!stack.empty()) {
      const platform::DisplayObject* n = stack.back();
      stack.pop_back();
      for (const auto& c : n->children()) stack.push_back(c.get());
      if (!dynamic_cast<const platform::Bitmap*>(n)) continue;
      if (endsWith(n->name(), "Rim")) {
        ++rims;
        EXPECT_EQ(n->tintColor(), BaseElement::rimLight(world)) << n->name();
        EXPECT_EQ(n->tintAmount(), 1) << n->name();
      } else if (endsWith(n->name(), "Outline")) {
        ++outlines;
        EXPECT_EQ(n->tintAmount(), 0) << n->name();
      }
    }
    // The wolf, crow, widow, bat, tarantula and wasp of the line-up, each of several parts.
    EXPECT_GE(rims, 6 * 3);
    EXPECT_GT(outlines, 0) << "the heroine's outline";
    lights.insert(BaseElement::rimLight(world));
  }
  EXPECT_EQ(lights.size(), 3u) << "each chapter its own light";
}

}  // namespace
