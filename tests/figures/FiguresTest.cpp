// The shipped figure sets of data/figures/: every armature and animation the game asks for
// builds from the files and plays as the game expects (loops that join, once-animations that
// complete and end cleanly), figures match their collision circles and click areas, every
// part drawn in any animation or fade between two stays inside the figure's cull bounds, and
// the sheets hold every drawing inside its own region.
#include "FigureTable.h"
#include "support/CullCheck.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/FigureFile.h"
#include "platform/skeleton/TextureAtlas.h"
#include "platform/skeleton/WorldClock.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace platform;
using figures::FigureUse;

namespace {

std::string folderPath(const std::string& folder) { return std::string(WICKFEN_SOURCE_DATA_DIR) + "/figures/" + folder; }

// One headless renderer for the whole suite, with every set loaded once: a small pixel size
// keeps the sheets' rasterization quick (the tests look at data, not pixels).
class Figures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend = new HeadlessBackend(1600, 960, 800, 480);
    factories = new std::map<std::string, std::shared_ptr<ArmatureFactory>>;
    for (const auto& set : figures::figureSets()) {
      std::string dir = folderPath(set.folder);
      (*factories)[set.folder] =
          ArmatureFactory::load(dir + "/sheet.svg", dir + "/atlas.json", dir + "/skeleton.json");
    }
  }
  static void TearDownTestSuite() {
    delete factories;
    factories = nullptr;
    delete backend;
    backend = nullptr;
  }

  static std::shared_ptr<Armature> build(const FigureUse& use) {
    auto a = factories->at(use.folder)->buildArmature(use.armature);
    EXPECT_NE(a, nullptr) << use.folder << " has no armature " << use.armature;
    return a;
  }

  static HeadlessBackend* backend;
  static std::map<std::string, std::shared_ptr<ArmatureFactory>>* factories;
};

HeadlessBackend* Figures::backend = nullptr;
std::map<std::string, std::shared_ptr<ArmatureFactory>>* Figures::factories = nullptr;

// Where a figure's pictures put ink, in stage units at the figure's game scale around its
// origin: the figure drawn alone, enlarged to fill the stage, over black, and scanned for
// pixels that are not (nearly) black. Faint glows and fringes do not count, nor do the rims
// ("...Rim", "...Outline" slots): a light round the body, not the body its circles match.
Rect inkBounds(HeadlessBackend& hb, Armature& a, double scale, bool withRims = false);

bool isRim(const std::string& slot) {
  for (const std::string end : {"Rim", "Outline"})
    if (slot.size() > end.size() && slot.compare(slot.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

// Bounds of the pictures that show (visible, not transparent), in the armature's own space.
Rect shownBounds(const Armature& a) {
  Rect r;
  std::vector<const DisplayObject*> stack{a.display().get()};
  while (!stack.empty()) {
    const DisplayObject* n = stack.back();
    stack.pop_back();
    if (!n->visible()) continue;
    if (auto* b = dynamic_cast<const Bitmap*>(n); b && b->alpha() > 0.01) r = r.united(b->getBounds(a.display().get()));
    for (const auto& c : n->children()) stack.push_back(c.get());
  }
  return r;
}

Rect inkBounds(HeadlessBackend& hb, Armature& a, double scale, bool withRims) {
  std::vector<DisplayObject*> rims;
  for (size_t i = 0; i < a.data().slots.size() && !withRims; ++i)
    if (DisplayObject* n = a.slotNode(static_cast<int>(i)); n && n->visible() && isRim(a.data().slots[i].name)) {
      n->setVisible(false);
      rims.push_back(n);
    }
  struct Restore {
    std::vector<DisplayObject*>& nodes;
    ~Restore() {
      for (DisplayObject* n : nodes) n->setVisible(true);
    }
  } restore{rims};
  Rect box = shownBounds(a);
  if (box.isEmpty()) return {};
  const double zoom = std::min({6.0, 760 / (box.width * scale), 440 / (box.height * scale)});
  const double k = scale * zoom;  // stage units per skeleton unit while measured
  const double ox = 400 - (box.x + box.width / 2) * k, oy = 240 - (box.y + box.height / 2) * k;
  auto& d = a.display();
  d->setScale(k);
  d->setPosition(ox, oy);
  hb.stage().removeChildren();
  hb.stage().addChild(d);
  hb.draw();
  const double px = hb.pixelWidth() / 800.0;
  int x0 = hb.pixelWidth(), y0 = hb.pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < hb.pixelHeight(); ++y)
    for (int x = 0; x < hb.pixelWidth(); ++x) {
      Rgba c = hb.pixel(x, y);
      if (std::max({c.r, c.g, c.b}) > 24) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
  hb.stage().removeChildren();
  d->setScale(1);
  d->setPosition(0, 0);
  if (x1 < 0) return {};
  // Pixel edges back to the figure's space, then to stage units at its game scale.
  auto back = [&](double p, double o) { return (p / px - o) / k * scale; };
  double left = back(x0, ox), right = back(x1 + 1, ox), top = back(y0, oy), bottom = back(y1 + 1, oy);
  return {left, top, right - left, bottom - top};
}

int shownSlots(const Armature& a) {
  int count = 0;
  for (const SlotPose& s : a.animation().slotPose()) count += s.visible && s.alpha > 0.01;
  return count;
}

// The pose the game shows first: its first animation's start, or the setup pose.
std::shared_ptr<Armature> firstShown(const FigureUse& use, const std::shared_ptr<Armature>& a) {
  if (!use.loops.empty()) a->animation().gotoAndPlay(use.loops.front(), 0);
  else if (!use.completes.empty()) a->animation().gotoAndPlay(use.completes.front(), 0);
  return a;
}

std::string label(const FigureUse& u) { return u.folder + "/" + u.armature; }

}  // namespace

TEST_F(Figures, EachSetHoldsExactlyTheArmaturesOfTheTable) {
  for (const auto& set : figures::figureSets()) {
    std::set<std::string> expected;
    for (const auto& use : figures::figureUses())
      if (use.folder == set.folder) expected.insert(use.armature);
    auto names = factories->at(set.folder)->armatureNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << set.folder;
  }
}

TEST_F(Figures, EveryArmatureBuildsAndEveryAnimationPlaysOnTheSharedClock) {
  WorldClock clock;
  for (const auto& use : figures::figureUses()) {
    SCOPED_TRACE(label(use));
    auto a = build(use);
    ASSERT_NE(a, nullptr);
    // A still is seen in its setup pose: it must show something.
    if (use.loops.empty() && use.completes.empty()) {
      EXPECT_GT(shownSlots(*a), 0);
      EXPECT_FALSE(shownBounds(*a).isEmpty());
    }
    clock.add(*a);
    for (const auto& name : use.loops) {
      SCOPED_TRACE(name);
      const AnimationData* data = a->data().animation(name);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->playTimes, 0) << "loops for ever";
      EXPECT_GT(data->duration, 0);
      ASSERT_TRUE(a->animation().gotoAndPlay(name));
      for (int i = 0; i < 300; ++i) clock.advanceTime(0.016);
      EXPECT_EQ(a->animation().currentAnimationName(), name);
      EXPECT_FALSE(a->animation().isComplete());
      EXPECT_GT(shownSlots(*a), 0);
    }
    for (const auto& name : use.completes) {
      SCOPED_TRACE(name);
      const AnimationData* data = a->data().animation(name);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->playTimes, 1) << "plays once: the game waits for its completion";
      ASSERT_TRUE(a->animation().gotoAndPlay(name));
      clock.advanceTime(data->duration * 0.5);
      EXPECT_FALSE(a->animation().isComplete());
      clock.advanceTime(data->duration * 0.5 + 0.016);
      EXPECT_TRUE(a->animation().isComplete());
    }
  }
}

TEST_F(Figures, LoopsEndInThePoseTheyStartIn) {
  for (const auto& use : figures::figureUses()) {
    auto a = build(use);
    ASSERT_NE(a, nullptr);
    for (const AnimationData& anim : a->data().animations) {
      if (anim.playTimes != 0) continue;
      SCOPED_TRACE(label(use) + " " + anim.name);
      ASSERT_TRUE(a->animation().gotoAndPlay(anim.name, 0));
      auto bones = a->animation().bonePose();
      auto slots = a->animation().slotPose();
      a->advanceTime(anim.duration - 1e-4);
      const auto& endBones = a->animation().bonePose();
      const auto& endSlots = a->animation().slotPose();
      for (size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(a->data().bones[i].name);
        EXPECT_NEAR(endBones[i].x, bones[i].x, 0.05);
        EXPECT_NEAR(endBones[i].y, bones[i].y, 0.05);
        EXPECT_NEAR(endBones[i].rotation, bones[i].rotation, 0.5);
        EXPECT_NEAR(endBones[i].scaleX, bones[i].scaleX, 0.01);
        EXPECT_NEAR(endBones[i].scaleY, bones[i].scaleY, 0.01);
      }
      for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(a->data().slots[i].name);
        EXPECT_NEAR(endSlots[i].alpha, slots[i].alpha, 0.02);
        EXPECT_EQ(endSlots[i].visible, slots[i].visible);
      }
    }
  }
}

// What the game sees when it reads a completion: the flower's petals and the dust are gone,
// and every effect the rabbit's burst shows (parts transparent in its setup pose) has faded
// again.
TEST_F(Figures, OnceAnimationsEndCleanly) {
  struct Case {
    std::string armature, animation;
    bool vanishes;
  };
  const std::vector<Case> cases = {
      {"flor", "crash-flor", true},
      {"polvo", "polvo", true},
      {"conejo", "conejo-explosion", false},
      {"Velisse", "jump-velisse", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.armature + " " + c.animation);
    auto a = factories->at("red")->buildArmature(c.armature);
    ASSERT_NE(a, nullptr);
    const auto setup = a->animation().slotPose();
    ASSERT_TRUE(a->animation().gotoAndPlay(c.animation, 0));
    a->advanceTime(a->data().animation(c.animation)->duration + 0.05);
    ASSERT_TRUE(a->animation().isComplete());
    const auto& end = a->animation().slotPose();
    for (size_t i = 0; i < end.size(); ++i) {
      SCOPED_TRACE(a->data().slots[i].name);
      bool shown = end[i].visible && end[i].alpha > 0.01;
      if (c.vanishes || setup[i].alpha <= 0.01) {
        EXPECT_FALSE(shown);
      }
    }
    if (!c.vanishes) {
      EXPECT_GT(shownSlots(*a), 0);
    }
  }
}

// Measured by the ink they put on screen at game scale, in the pose the game shows first:
// feet on the ground for figures that stand on a planet; each collision circle's centre on
// the figure and the figure of its largest circle's size (neither far larger nor smaller);
// buttons inside their click areas and filling most of them.
TEST_F(Figures, FiguresMatchTheirCirclesAndClickAreasAtGameScale) {
  for (const auto& use : figures::figureUses()) {
    SCOPED_TRACE(label(use));
    auto a = build(use);
    ASSERT_NE(a, nullptr);
    firstShown(use, a);
    Rect b = inkBounds(*backend, *a, use.scale);
    ASSERT_FALSE(b.isEmpty());
    if (use.standing) {
      EXPECT_NEAR(b.bottom(), 0, 1.0) << "feet on the origin";
    }
    double largest = 0;
    for (const auto& c : use.circles) {
      EXPECT_GE(c.x, b.x);
      EXPECT_LE(c.x, b.right());
      EXPECT_GE(c.y, b.y);
      EXPECT_LE(c.y, b.bottom() + (use.standing ? c.r : 0));
      largest = std::max(largest, c.r);
    }
    if (largest > 0) {
      EXPECT_GE(std::max(b.width, b.height), 2 * largest * 0.9);
      EXPECT_GE(std::min(b.width, b.height), largest);
      EXPECT_LE(std::max(b.width, b.height), 2 * largest * 3.5);
    }
    if (use.clickWidth > 0) {
      EXPECT_GE(b.x, -use.clickWidth / 2);
      EXPECT_LE(b.right(), use.clickWidth / 2);
      EXPECT_GE(b.y, -use.clickHeight / 2);
      EXPECT_LE(b.bottom(), use.clickHeight / 2);
      EXPECT_GE(std::max(b.width / use.clickWidth, b.height / use.clickHeight), 0.8);
    }
  }
}

// A figure off screen is neither posed nor drawn, judged by the cull bounds it declares: no
// animation of any shipped figure, nor a fade from any moment of one of
// its animations into another (at the animation's own fade and at the longest the game
// asks for), may take a part that shows outside them. Sampled every 1/240 s.
TEST_F(Figures, EveryPartShownStaysInsideTheFiguresCullBounds) {
  constexpr double STEP = 1.0 / 240;
  constexpr double LONGEST_FADE = 0.3;  // the rabbit's change to its happy dance
  int samples = 0;
  for (const auto& set : figures::figureSets()) {
    for (const std::string& name : factories->at(set.folder)->armatureNames()) {
      auto a = factories->at(set.folder)->buildArmature(name);
      ASSERT_NE(a, nullptr);
      const std::string who = set.folder + "/" + name;
      auto outside = [&](const std::string& when) {
        ++samples;
        const std::string fault = testsupport::partOutsideCullBounds(*a);
        if (!fault.empty()) ADD_FAILURE() << who << ", " << when << ": " << fault;
        return !fault.empty();
      };
      if (outside("set-up pose")) continue;
      const auto& animations = a->data().animations;
      // Every animation from its start through all its plays (one for those that loop).
      auto play = [&](const AnimationData& anim, const std::string& what, double fade) {
        const double length = anim.duration * std::max(1, anim.playTimes) + STEP;
        ASSERT_TRUE(a->animation().gotoAndPlay(anim.name, fade));
        for (double t = 0;; t += STEP) {
          char when[160];
          std::snprintf(when, sizeof when, "%s %s at %.4f s", what.c_str(), anim.name.c_str(), t);
          if (outside(when) || t >= length) return;
          a->advanceTime(STEP);
        }
      };
      for (const AnimationData& anim : animations) play(anim, "animation", 0);
      for (const AnimationData& from : animations)
        for (const AnimationData& to : animations)
          for (double fade : {to.fadeIn, LONGEST_FADE})
            for (double phase : {0.0, 0.25, 0.5, 0.75}) {
              if (!(fade > 0)) continue;
              ASSERT_TRUE(a->animation().gotoAndPlay(from.name, 0));
              a->advanceTime(from.duration * phase);
              char what[200];
              std::snprintf(what, sizeof what, "fade of %.2f s from %s at %.4f s into", fade, from.name.c_str(),
                            from.duration * phase);
              play(to, what, fade);
            }
    }
  }
  EXPECT_GT(samples, 1000);
}

// The running heroine touches the ground in her contact poses and never sinks into it: her
// shoes reach a little into the planet's outline (the game stands her on the surface rounded
// up to a whole unit), no deeper.
TEST_F(Figures, TheRunningHeroineKeepsHerFeetOnTheGround) {
  auto a = factories->at("red")->buildArmature("Velisse");
  ASSERT_NE(a, nullptr);
  const double duration = a->data().animation("run-velisse")->duration;
  double lowest = -1e9;
  for (int i = 0; i < 16; ++i) {
    double t = duration * i / 16;
    ASSERT_TRUE(a->animation().gotoAndPlay("run-velisse", 0));
    a->advanceTime(t);
    Rect b = inkBounds(*backend, *a, 0.8);
    SCOPED_TRACE("t " + std::to_string(t));
    EXPECT_LE(b.bottom(), 1.3) << "sinks into the planet";
    lowest = std::max(lowest, b.bottom());
  }
  EXPECT_GE(lowest, 0.2) << "never touches the ground";
}

// The creatures and the heroine are rimmed: behind all their other slots, one rim slot for each
// (on the same bone, so it moves with it), whose light reaches out round the body's ink.
TEST_F(Figures, CreaturesHaveARimAndTheHeroineAnOutlineBehindTheWholeFigure) {
  const std::pair<const char*, const char*> rimmed[] = {
      {"Velisse", "Outline"}, {"wolf", "Rim"}, {"crow", "Rim"}, {"widow", "Rim"},
      {"wasp", "Rim"},        {"bat", "Rim"},  {"tarantula", "Rim"}};
  for (const auto& [name, suffix] : rimmed) {
    SCOPED_TRACE(name);
    auto a = factories->at("red")->buildArmature(name);
    ASSERT_NE(a, nullptr);
    const auto& slots = a->data().slots;
    size_t rims = 0;
    while (rims < slots.size() && isRim(slots[rims].name)) ++rims;
    ASSERT_GE(rims, 2u);  // the wasp: its body and abdomen (its wings are glass)
    for (size_t i = rims; i < slots.size(); ++i) EXPECT_FALSE(isRim(slots[i].name)) << "behind: " << slots[i].name;
    for (size_t i = 0; i < rims; ++i) {
      const std::string of = slots[i].name.substr(0, slots[i].name.size() - std::string(suffix).size());
      const auto body = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.name == of; });
      ASSERT_NE(body, slots.end()) << slots[i].name;
      EXPECT_EQ(slots[i].bone, body->bone) << slots[i].name;
    }
    a->animation().gotoAndPlay(a->data().animations.front().name, 0);
    const Rect body = inkBounds(*backend, *a, 1);
    const Rect lit = inkBounds(*backend, *a, 1, true);
    EXPECT_LT(lit.x, body.x - 0.5);
    EXPECT_GT(lit.right(), body.right() + 0.5);
    EXPECT_GT(lit.bottom(), body.bottom() + 0.5);
  }
}

TEST_F(Figures, TheShadowIsTheHeroinesSizeOnScreen) {
  auto hero = factories->at("red")->buildArmature("Velisse");
  auto shadow = factories->at("red")->buildArmature("velisse.sombra");
  ASSERT_TRUE(hero && shadow);
  hero->animation().gotoAndPlay("run-velisse", 0);
  shadow->animation().gotoAndPlay("run-velisse.sombra", 0);
  // Measured without the shadow's haze, which is larger than she is.
  std::vector<DisplayObject*> stack{shadow->display().get()};
  while (!stack.empty()) {
    DisplayObject* n = stack.back();
    stack.pop_back();
    if (n->name() == "wisp" && dynamic_cast<Bitmap*>(n)) n->setVisible(false);
    for (const auto& c : n->children()) stack.push_back(c.get());
  }
  Rect hb = inkBounds(*backend, *hero, 0.8);
  Rect sb = inkBounds(*backend, *shadow, 0.4);
  EXPECT_NEAR(sb.height, hb.height, hb.height * 0.08);
  EXPECT_NEAR(sb.width, hb.width, hb.width * 0.08);
  EXPECT_NEAR(sb.bottom(), hb.bottom(), 1);
}

// Rasterized at two pixels per sheet unit, no drawing leaks out of its region (the generator
// measured it right), no region is empty, regions keep apart and every region is shown by
// some slot.
TEST(FigureSheets, EveryDrawingStaysInsideItsOwnRegion) {
  constexpr int K = 2;
  for (const auto& set : figures::figureSets()) {
    SCOPED_TRACE(set.folder);
    std::string dir = folderPath(set.folder);
    AtlasDescription atlas = AtlasDescription::load(dir + "/atlas.json");
    std::string svg = readFigureFile(dir + "/sheet.svg");
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    ASSERT_NE(rw, nullptr);
    int w = static_cast<int>(atlas.width) * K, h = static_cast<int>(atlas.height) * K;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    auto alphaAt = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]; };

    std::vector<uint8_t> inside(static_cast<size_t>(w) * h, 0);
    for (const AtlasRegion& r : atlas.regions) {
      int x0 = static_cast<int>(std::floor(r.rect.x * K)), y0 = static_cast<int>(std::floor(r.rect.y * K));
      int x1 = static_cast<int>(std::ceil(r.rect.right() * K)), y1 = static_cast<int>(std::ceil(r.rect.bottom() * K));
      int ink = 0;
      for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
          inside[static_cast<size_t>(y) * w + x] = 1;
          ink += alphaAt(x, y) > 16;
        }
      EXPECT_GT(ink, 0) << r.name << " is empty";
      for (const AtlasRegion& o : atlas.regions) {
        if (&o == &r) continue;
        bool apart = r.rect.right() + 2 <= o.rect.x || o.rect.right() + 2 <= r.rect.x ||
                     r.rect.bottom() + 2 <= o.rect.y || o.rect.bottom() + 2 <= r.rect.y;
        EXPECT_TRUE(apart) << r.name << " and " << o.name << " are closer than 2 units";
      }
    }
    int leaks = 0;
    std::string first;
    for (int y = 0; y < h && y < s->h; ++y)
      for (int x = 0; x < w && x < s->w; ++x)
        if (!inside[static_cast<size_t>(y) * w + x] && alphaAt(x, y) > 8) {
          if (!leaks) first = std::to_string(x / K).append(", ").append(std::to_string(y / K));
          ++leaks;
        }
    EXPECT_EQ(leaks, 0) << "pixels drawn outside every region, the first at sheet units (" << first << ")";
    SDL_FreeSurface(s);

    auto skeleton = SkeletonData::load(dir + "/skeleton.json");
    std::set<std::string> used;
    for (const auto& arm : skeleton->armatures())
      for (const auto& slot : arm.slots) used.insert(slot.region);
    for (const AtlasRegion& r : atlas.regions) EXPECT_TRUE(used.count(r.name)) << r.name << " is shown by no slot";
  }
}
