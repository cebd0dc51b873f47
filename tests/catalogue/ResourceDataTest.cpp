// The catalogue: its entries against the shipped data, the background rungs and their error,
// shared pictures, the figures of the game's table, the sounds, text and fonts.
#include "CatalogueSupport.h"
#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Texture.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/FigureError.h"
#include "support/CullCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace cataloguetest;
using Kind = ResourceData::Kind;

namespace {

// Tests that leave DATA_DIR alone read the source tree's data; the others point it at the
// fixture's own folder. The base TearDown restores the setting before the folder member is
// destroyed, so no later test inherits a path that is gone.
class ResourceDataTest : public CatalogueTest {
 protected:
  // Makes a data folder holding a test picture for each of `entries`.
  void useDataDir(std::initializer_list<const char*> entries) {
    // Each picture measures 100 x 60 units, the numbers the factory size test multiplies by its
    // scale.
    for (const char* e : entries) data.write(std::string("art/") + e + ".svg", quarterSvg(100, 60));
    Defines::DATA_DIR = data.str();
  }
  TempDir data;
};

TEST_F(ResourceDataTest, BackgroundRungsPickTheFirstPresentVariant) {
  useDataDir({"menuBackgroundFHD", "menuBackgroundHD", "selectWorldsHD", "selectWorld1FHD", "FHDLand1"});
  struct Case {
    const char* base;
    unsigned resolution;
    const char* entry;
    double scale;
  };
  // The data folder decides each case. menuBackground has both variants, so the resolution
  // chooses: FHD at scale 1, HD at 0.4. selectWorlds has only HD and selectWorld1 only FHD, so
  // each falls through to the variant it has. The scale does not follow the suffix alone: the FHD
  // file found at HD resolution also gets 0.4. FHDLand1 has no suffixed file and resolves to its
  // bare name at scale 1 for either resolution.
  const Case cases[] = {
      {"menuBackground", ResourceData::FHD_RESOLUTION, "menuBackgroundFHD", 1},
      {"selectWorlds", ResourceData::FHD_RESOLUTION, "selectWorldsHD", 0.4},
      {"FHDLand1", ResourceData::FHD_RESOLUTION, "FHDLand1", 1},
      {"menuBackground", ResourceData::HD_RESOLUTION, "menuBackgroundHD", 0.4},
      {"selectWorld1", ResourceData::HD_RESOLUTION, "selectWorld1FHD", 0.4},
      {"FHDLand1", ResourceData::HD_RESOLUTION, "FHDLand1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.base << " at resolution " << c.resolution);
    ResourceData::TextureChoice choice = ResourceData::resolveTexture(c.base, c.resolution);
    EXPECT_EQ(choice.entry, c.entry);
    EXPECT_DOUBLE_EQ(choice.scale, c.scale);
  }
}

TEST_F(ResourceDataTest, ABackgroundWithoutAnyVariantRaisesTheNamingConventionError) {
  useDataDir({"selectWorldsHD"});
  // None of these is a picture entry at all (a sound is not a picture).
  for (const char* base : {"nothing", "", "MusicMain"}) {
    SCOPED_TRACE(base);
    try {
      // A call that returns normally reaches ADD_FAILURE, so a missing exception fails the test as
      // surely as a wrong message does.
      ResourceData::getTextureFactory(base);
      ADD_FAILURE() << "found";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(
          e.what(),
          "TEXTURE NOT FOUND: USE THE RIGHT NAME CONVENTION FOR VARIABLES (texturenameHD OR texturenameFHD");
    }
  }
}

TEST_F(ResourceDataTest, ABackgroundWhosePictureIsMissingIsADataErrorNamingTheFile) {
  useDataDir({"selectWorldsHD"});
  // Entries of the catalogue whose files this data folder lacks: the screen shows its error page.
  for (const char* base : {"world1bg1", "menuBackground"}) {
    SCOPED_TRACE(base);
    try {
      ResourceData::getTextureFactory(base);
      // std::logic_error and std::runtime_error are separate branches of std::exception, so the
      // two handlers tell a wrong name from a missing file whatever their order.
      ADD_FAILURE() << "found";
    } catch (const std::logic_error& e) {
      ADD_FAILURE() << "a programming error: " << e.what();
    } catch (const std::runtime_error& e) {
      // The message names the FHD file, although neither variant is there: world1bg1 is reported
      // as art/world1bg1FHD.svg.
      EXPECT_EQ(std::string(e.what()), data.str() + "/art/" + base + "FHD.svg: the picture does not exist");
    }
  }
}

TEST_F(ResourceDataTest, BackgroundFactoriesAreCachedAndSizedByTheirRung) {
  useDataDir({"menuBackgroundFHD", "selectWorldsHD"});
  auto menu = ResourceData::menuBackground();
  // The same pointer must come back, which shows that the second call takes the cached factory and
  // does not build another.
  EXPECT_EQ(ResourceData::menuBackground(), menu);
  auto worlds = ResourceData::selectWorlds();
  EXPECT_NE(worlds, menu);
  struct Case {
    std::shared_ptr<platform::ArmatureFactory> factory;
    double scale;
  };
  // Both pictures are 100 x 60, so the menu keeps that size at scale 1, while the worlds picture,
  // found only as HD, comes out at 40 x 24.
  for (const Case& c : {Case{menu, 1}, Case{worlds, 0.4}}) {
    auto a = c.factory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME);
    ASSERT_NE(a, nullptr);
    // Measured in the display's own coordinates, so the size shown is what the factory built, free
    // of any placement on a parent.
    platform::Rect b = a->display()->getBounds(a->display().get());
    EXPECT_NEAR(b.width, 100 * c.scale, 1e-9);
    EXPECT_NEAR(b.height, 60 * c.scale, 1e-9);
  }
}

TEST_F(ResourceDataTest, TheShippedWorldBackgroundsResolveAtTheFirstRung) {
  for (int world = 1; world <= Defines::WORLD_COUNT; ++world) {
    for (int layer = 1; layer <= 2; ++layer) {
      const std::string base = "world" + std::to_string(world) + "bg" + std::to_string(layer);
      SCOPED_TRACE(base);
      // Called without a resolution, so this checks the choice made by the default one.
      EXPECT_EQ(ResourceData::resolveTexture(base).entry, base + "FHD");
      auto f = ResourceData::worldBackground(world, layer);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->hasArmature("texture"));
    }
  }
  // The named accessor and the numbered one must share a factory, otherwise the same background
  // would be held twice.
  EXPECT_EQ(ResourceData::world3bg2(), ResourceData::worldBackground(3, 2));
  // The world number here has to stay above WORLD_COUNT, or the loop above would require the same
  // world to load.
  EXPECT_THROW(ResourceData::worldBackground(6, 1), std::invalid_argument);
}

// The menus lay their pictures out by these sizes (stage units): the selection background is
// sized to the stage with the wolves placed in its own units up to x 960 and y 576, the level
// faces are set to 110 x 110, the marks stand on a face's rim, the logos are placed by their
// corners. A picture of another size or shape shows stretched or misplaced.
TEST_F(ResourceDataTest, TheMenuPicturesHaveTheSizesTheirScreensAreLaidOutFor) {
  struct Case {
    std::string name;
    double width, height;
  };
  std::vector<Case> cases{
      {"menuBackgroundFHD", 800, 480},
      {"menuBackgroundHD", 800, 480},
      {"selectWorldsFHD", 960, 576},
      {"selectWorldsHD", 960, 576},
      {"selectWorld1FHD", 960, 576},
      {"selectWorld1HD", 960, 576},
      {"FHDLevelSelectWolfL1", 155, 70},
      {"FHDLevelSelectWolfL2", 130, 180},
      {"FHDLevelSelectWolfR1", 155, 85},
      {"FHDLevelSelectWolfR2", 115, 145},
      {"FHDLevelSelectApple", 32, 32},
      {"FHDLevelSelectFlower", 36, 36},
      {"FHDLevelSelectBunny", 40, 44},
      {"FHDLevelSelectTitle1", 240, 72},
      {"FHDLevelSelectTitle2", 240, 72},
      {"FHDLevelSelectCloud", 740, 100},
      {"menuLogo", 760, 330},
      {"LogoOrvane", 240, 120},
  };
  // An empty suffix gives the bare stem, so two stems with five suffixes add ten faces, from
  // FHDLevelSelectBG to FHDLevelSelectBGLocked5.
  for (const char* stem : {"FHDLevelSelectBG", "FHDLevelSelectBGLocked"})
    for (const char* world : {"", "2", "3", "4", "5"}) cases.push_back({std::string(stem) + world, 110, 110});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal check, because getBitmap throws for an entry whose file is missing; the first absent
    // picture ends the test with its name in the trace.
    ASSERT_TRUE(ResourceData::hasEntry(c.name));
    auto b = ResourceData::getBitmap(c.name);
    EXPECT_DOUBLE_EQ(b->width(), c.width);
    EXPECT_DOUBLE_EQ(b->height(), c.height);
  }
  // Each wolf reaches the right or bottom edge of the background from where it is placed.
  struct Wolf {
    const char* name;
    double x, y;
  };
  // The right edge must meet 960 exactly, 805 + 155 and 845 + 115, while the bottom may run past
  // 576: 495 + 85 and 435 + 145 both reach 580.
  for (const Wolf& w : {Wolf{"FHDLevelSelectWolfR1", 805, 495}, Wolf{"FHDLevelSelectWolfR2", 845, 435}}) {
    SCOPED_TRACE(w.name);
    EXPECT_DOUBLE_EQ(w.x + ResourceData::getBitmap(w.name)->width(), 960);
    EXPECT_GE(w.y + ResourceData::getBitmap(w.name)->height(), 576);
  }
  // These two start at x 0, so only their height matters: 510 + 70 and 400 + 180 again end at 580,
  // four units below the background.
  for (const Wolf& w : {Wolf{"FHDLevelSelectWolfL1", 0, 510}, Wolf{"FHDLevelSelectWolfL2", 0, 400}}) {
    SCOPED_TRACE(w.name);
    EXPECT_GE(w.y + ResourceData::getBitmap(w.name)->height(), 576);
  }
}

// The story scenes, the credits and the loading screen pan and zoom their pictures; each
// picture has the size its scene was laid out for (tools/art/storyplan.py prints this table),
// so that no edge of a background comes into view and figures stand where the scenes expect.
const std::map<std::string, std::pair<double, double>>& storyPictureSizes() {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // and both tests that read the table share one copy.
  static const std::map<std::string, std::pair<double, double>> sizes{
      {"FHDIntro1_1bg", {970, 620}},
      {"FHDIntro1_1character", {120, 170}},
      {"FHDIntro1_1trees", {980, 630}},
      {"FHDIntro1_2bg", {960, 600}},
      {"FHDIntro1_2world1", {600, 600}},
      {"FHDIntro1_2world2", {300, 300}},
      {"FHDIntro1_2flowers", {260, 200}},
      {"FHDIntro1_2character", {110, 140}},
      {"FHDIntro1_3bg", {975, 590}},
      {"FHDIntro1_3character1", {520, 420}},
      {"FHDIntro1_3character2", {240, 320}},
      {"FHDIntro1_3character3", {200, 260}},
      {"FHDIntro1_3thorn", {975, 590}},
      {"FHDIntro2_1bg", {955, 610}},
      {"FHDIntro2_1character", {260, 130}},
      {"FHDIntro2_1world", {900, 330}},
      {"FHDIntro2_2bg", {950, 575}},
      {"FHDIntro2_2character", {140, 170}},
      {"FHDIntro2_2spider1", {220, 360}},
      {"FHDIntro2_2spider2", {160, 420}},
      {"FHDIntro2_2stones1", {400, 500}},
      {"FHDIntro2_2stones2", {1000, 600}},
      {"FHDIntro3_1bg", {955, 610}},
      {"FHDIntro3_1character", {260, 140}},
      {"FHDIntro3_1rocks1", {700, 420}},
      {"FHDIntro3_1rocks2", {1030, 170}},
      {"FHDIntro3_1world", {260, 260}},
      {"FHDIntro3_2bg", {1000, 1200}},
      {"FHDIntro3_2character", {120, 150}},
      {"FHDIntro3_2trees1", {1000, 700}},
      {"FHDIntro3_2trees2", {300, 1100}},
      {"FHDIntro3_2trees3", {300, 1100}},
      {"FHDIntro4_1bg", {950, 545}},
      {"FHDIntro4_1overlay", {1050, 250}},
      {"FHDIntro4_2bg", {1000, 1200}},
      {"FHDIntro4_2overlay", {700, 600}},
      {"FHDIntro4_3bg", {1000, 950}},
      {"FHDIntro4_3overlay", {900, 300}},
      {"FHDIntro4_3rocas", {800, 400}},
      {"FHDIntro4_3lobo1", {300, 300}},
      {"FHDIntro4_3lobo2", {300, 300}},
      {"FHDIntro5_1bg", {950, 575}},
      {"FHDIntro5_1overlay", {300, 300}},
      {"FHDIntro5_2bg", {1000, 1000}},
      {"FHDIntro5_2roca1", {700, 400}},
      {"FHDIntro5_2roca2", {600, 400}},
      {"FHDIntro6_1bg", {950, 575}},
      {"FHDIntro6_1character", {200, 240}},
      {"FHDIntro6_1lobo", {300, 300}},
      {"FHDIntro6_1piedras", {950, 600}},
      {"FHDIntro6_1rocas", {950, 575}},
      {"FHDIntro6_2bg", {950, 575}},
      {"FHDIntro6_2character", {150, 190}},
      {"FHDIntro6_2rocas", {1100, 575}},
      {"FHDCreditsBG", {950, 575}},
      {"FHDCreditsMoon", {200, 200}},
      {"FHDCreditsMoon2", {200, 200}},
      {"BGImg", {1130, 570}},
      {"BarBG", {365, 35}},
      {"BarOver", {360, 30}},
      {"MaskBG", {360, 30}},
      {"Logo", {334, 250}},
  };
  return sizes;
}

// Every picture shipped in data/art is a catalogue entry (a misnamed file would be shown
// nowhere), and every present picture entry loads at the window's pixel scale, once, the
// story pictures at their sizes.
TEST_F(ResourceDataTest, ShippedPicturesAreEntriesAndShareOneRasterization) {
  std::set<std::string> pictures;
  for (Kind k : {Kind::Picture, Kind::Background})
    for (const std::string& n : ResourceData::entryNames(k)) pictures.insert(n);
  // The set drops repeated names, so the sum of 170 also proves that no name is listed twice,
  // within a kind or across the two. A picture added to the catalogue has to be added to this sum.
  EXPECT_EQ(pictures.size(), 136u + 16u + 18u);
  int present = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(WICKFEN_SOURCE_DATA_DIR) + "/art")) {
    // Other file types in the folder are passed over; the comparison is exact, so only a
    // lower-case .svg counts as a picture.
    if (f.path().extension() != ".svg") continue;
    const std::string name = f.path().stem().string();
    EXPECT_TRUE(pictures.count(name)) << f.path() << " is no catalogue entry";
    EXPECT_TRUE(ResourceData::hasEntry(name)) << name;
    ++present;
  }
  EXPECT_GT(present, 0);
  for (const std::string& name : pictures) {
    // An entry without a file is passed over here; for the story pictures the next test reports
    // it.
    if (!ResourceData::hasEntry(name)) continue;
    SCOPED_TRACE(name);
    auto first = ResourceData::getBitmap(name);
    auto second = ResourceData::getBitmap(name);
    // Each call returns its own display object, which a screen can place and scale by itself,
    // while the pixels behind the two are one shared object.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_GT(first->width(), 0);
    auto story = storyPictureSizes().find(name);
    if (story != storyPictureSizes().end()) {
      EXPECT_NEAR(first->width(), story->second.first, 0.01);
      EXPECT_NEAR(first->height(), story->second.second, 0.01);
    }
    // Rasterized at 1.6 pixels per unit on the 1280 x 768 surface.
    EXPECT_NEAR(first->bitmapData()->region.width, std::round(first->bitmapData()->width * 1.6), 1);
  }
  // MusicMain is an entry of another kind and noSuchEntry is none at all; both are refused as bad
  // arguments, unlike a picture whose file is missing, which gives a runtime error.
  EXPECT_THROW(ResourceData::getBitmap("MusicMain"), std::invalid_argument);
  EXPECT_THROW(ResourceData::getBitmap("noSuchEntry"), std::invalid_argument);
}

TEST_F(ResourceDataTest, EveryStoryPictureIsAShippedPictureEntry) {
  for (const auto& [name, size] : storyPictureSizes()) {
    SCOPED_TRACE(name);
    // Fatal, so that kindOf and entryFile are asked only about names the catalogue knows.
    ASSERT_TRUE(ResourceData::isEntry(name));
    EXPECT_EQ(ResourceData::kindOf(name), Kind::Picture);
    EXPECT_TRUE(ResourceData::hasEntry(name)) << ResourceData::entryFile(name) << " is missing";
  }
}

TEST_F(ResourceDataTest, AMissingPictureEntryIsAnErrorNamingItsFile) {
  // With no entries this writes nothing and only points DATA_DIR at the empty folder.
  useDataDir({});
  try {
    ResourceData::getBitmap("FHDLand1");
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(data.str() + "/art/FHDLand1.svg"), std::string::npos) << e.what();
  }
  // hasEntry depends on the file being there, isEntry only on the catalogue's names, so they
  // differ for an entry that has lost its file.
  EXPECT_FALSE(ResourceData::hasEntry("FHDLand1"));
  EXPECT_TRUE(ResourceData::isEntry("FHDLand1"));
}

TEST_F(ResourceDataTest, AMalformedFigureOfTheCatalogueIsRejectedNamingItsFile) {
  const ResourceData::Triple& red = ResourceData::triples().front();
  // The files below are written for the first triple but loaded through commonGameResources(). If
  // the table were reordered, the test would damage one figure and load another, so it stops here
  // instead.
  ASSERT_STREQ(red.accessor, "commonGameResources");
  // This has to come before the entryFile calls, whose paths are built from DATA_DIR; the relative
  // paths below count on them lying inside this folder.
  Defines::DATA_DIR = data.str();
  // Good sheet and atlas, skeleton data cut short.
  const std::string atlas = ResourceData::entryFile(red.atlas);
  const std::string textureData = ResourceData::entryFile(red.textureData);
  const std::string skeleton = ResourceData::entryFile(red.skeletonData);
  // entryFile gives a full path and write takes one inside the folder, so the folder part is
  // removed first.
  data.write(std::filesystem::relative(atlas, data.path()).string(), FIGURE_SHEET);
  data.write(std::filesystem::relative(textureData, data.path()).string(), FIGURE_ATLAS);
  data.write(std::filesystem::relative(skeleton, data.path()).string(), "{\"format\": \"wickfen-skeleton\"");
  try {
    ResourceData::commonGameResources();
    ADD_FAILURE() << "accepted";
  } catch (const platform::FigureError& e) {
    // The sheet and atlas are well formed, so the error has to name the skeleton, not simply the
    // first file of the three.
    EXPECT_EQ(e.file(), skeleton);
    EXPECT_NE(std::string(e.what()).find(skeleton), std::string::npos);
  }
}

// A single missing file of any triple makes this false. Its callers then skip, so a partly filled
// data folder does not show up as a failure of theirs.
bool figuresShipped() {
  for (const ResourceData::Triple& t : ResourceData::triples())
    for (const char* e : {t.atlas, t.textureData, t.skeletonData})
      if (!ResourceData::hasEntry(e)) return false;
  return true;
}

// Every armature and animation the game asks for builds from the shipped figures and plays.
TEST_F(ResourceDataTest, EveryArmatureAndAnimationOfTheGameBuildsAndPlays) {
  if (!figuresShipped()) GTEST_SKIP() << "the figures of data/figures/ are not all there yet";
  for (const ResourceData::Triple& t : ResourceData::triples()) {
    auto f = ResourceData::figureFactory(t.accessor);
    ASSERT_NE(f, nullptr) << t.accessor;
    // A second request must return the same factory, so that every user of a figure shares its
    // sheet.
    EXPECT_EQ(ResourceData::figureFactory(t.accessor), f) << t.accessor;
  }
  for (const ResourceData::FigureUse& use : ResourceData::figureUses()) {
    SCOPED_TRACE(::testing::Message() << use.accessor << " / " << use.armature);
    auto a = ResourceData::figureFactory(use.accessor)->buildArmature(use.armature);
    ASSERT_NE(a, nullptr) << "no armature";
    QBArmature object(a);
    platform::Rect b = object.getBounds(&object);
    // The product is zero as soon as one side is, so an armature that collapses to a line counts
    // as showing nothing.
    EXPECT_GT(b.width * b.height, 0) << "shows nothing";
    for (const char* anim : use.animations) {
      SCOPED_TRACE(anim);
      object.playAnimation(anim);
      EXPECT_TRUE(object.isPlaying(anim));
      // Copies, not references: advanceTime changes the live pose, and a reference would compare
      // equal to itself after each step.
      const auto before = a->animation().bonePose();
      const auto slotsBefore = a->animation().slotPose();
      bool moved = false;
      // Sixty steps of 16 ms cover 0.96 s, and the loop ends at the first change. An animation
      // that begins with a longer pause would be reported as standing still. Slots are compared as
      // well as bones, so one that changes only slot values still counts as moving.
      for (int i = 0; i < 60 && !moved; ++i) {
        a->advanceTime(0.016);
        moved = a->animation().bonePose() != before || a->animation().slotPose() != slotsBefore;
      }
      EXPECT_TRUE(moved) << "stands still for a second";
    }
    object.destroy();
  }
}

// As the game shows them (its factories and texture scale, the figure enlarged and facing
// either way, each animation started as the elements start it), the figures of the game's
// table and the one-picture backgrounds draw inside their cull bounds at every 1/240 s.
TEST_F(ResourceDataTest, TheGamesFiguresAndBackgroundsDrawInsideTheirCullBounds) {
  if (!figuresShipped()) GTEST_SKIP() << "the figures of data/figures/ are not all there yet";
  constexpr double STEP = 1.0 / 240;
  // Reports the first fault with the caller's description and returns whether the pose was inside,
  // which lets the loops below stop. An empty text from partOutsideCullBounds means that no part
  // was outside.
  auto check = [](QBArmature& object, const std::string& who) {
    const std::string fault = testsupport::partOutsideCullBounds(*object.armature, &object);
    if (!fault.empty()) ADD_FAILURE() << who << ": " << fault;
    return fault.empty();
  };
  for (const ResourceData::FigureUse& use : ResourceData::figureUses()) {
    for (unsigned facing : {QBObject::FACING_RIGHT, QBObject::FACING_LEFT}) {
      QBArmature object(ResourceData::figureFactory(use.accessor)->buildArmature(use.armature));
      ASSERT_NE(object.armature, nullptr) << use.armature;
      object.setFacing(facing);
      std::string who = std::string(use.accessor) + " / " + use.armature +
                        (facing == QBObject::FACING_LEFT ? " facing left" : " facing right");
      bool inside = check(object, who + ", set-up pose");
      // One object plays the whole list, so each animation starts from the pose the one before it
      // left, and the blend between them is sampled too. After a fault the rest of the list is
      // dropped, since a part outside its bounds would otherwise be reported at every following
      // step.
      for (size_t i = 0; i < use.animations.size() && inside; ++i) {
        const char* anim = use.animations[i];
        // From the previous animation of the list, with the animation's own fade.
        object.playAnimation(anim);
        const platform::AnimationData* data = object.armature->data().animation(anim);
        ASSERT_NE(data, nullptr) << anim;
        // A playTimes of 0 means endless looping and is sampled for one pass: duration 1 gives 1 s
        // plus a step. With duration 0.5 and playTimes 3 the length is 1.5 s plus a step. The
        // extra step makes sure that the end itself is sampled, even though adding 1/240 over and
        // over gathers rounding error.
        const double length = data->duration * std::max(1, data->playTimes) + STEP;
        for (double t = 0; t <= length && inside; t += STEP) {
          // The check comes before the advance, so the pose right after playAnimation is sampled
          // at t 0.
          inside = check(object, who + ", " + anim + " at " + std::to_string(t) + " s");
          object.armature->advanceTime(STEP);
        }
      }
      object.destroy();
    }
  }
  // The lambda is called on the spot, which lets the list be filled in loops and still be const.
  const std::vector<std::pair<std::string, std::shared_ptr<platform::ArmatureFactory>>> backgrounds = [] {
    std::vector<std::pair<std::string, std::shared_ptr<platform::ArmatureFactory>>> all = {
        {"menuBackground", ResourceData::menuBackground()},
        {"selectWorlds", ResourceData::selectWorlds()},
        {"selectWorld1", ResourceData::selectWorld1()}};
    for (int world = 1; world <= Defines::WORLD_COUNT; ++world)
      for (int layer = 1; layer <= 2; ++layer)
        all.emplace_back("world" + std::to_string(world) + "bg" + std::to_string(layer),
                         ResourceData::worldBackground(world, layer));
    return all;
  }();
  for (const auto& [name, factory] : backgrounds) {
    QBArmature object(factory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME));
    ASSERT_NE(object.armature, nullptr) << name;
    // One look at the set-up pose is enough only for something that never moves; a background that
    // gains an animation fails here until it is sampled like the figures.
    EXPECT_TRUE(object.armature->data().animations.empty()) << name << " moves: sample its animations";
    check(object, name);
    object.destroy();
  }
}

// A RIFF/WAVE file's 16-bit samples; empty when it is not one.
std::vector<int16_t> wavSamples(const std::string& path) {
  // A file that cannot be opened leaves bytes empty, and the size check below then returns no
  // samples.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reads four bytes, lowest first, as RIFF stores its numbers: 0x24 0x08 0x00 0x00 gives 36 +
  // 2048 = 2084. The cast to uint8_t keeps a byte above 127 from spreading its sign over the
  // higher bits. It checks no bounds, so at + 3 must lie inside the file.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  std::vector<int16_t> samples;
  // The length is tested first, so the two comparisons never start beyond the end of a short file.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return samples;
  // The chunks begin after the 12 bytes of RIFF, file size and WAVE. Each has a 4-byte name, a
  // 4-byte size and then its content.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = u32(at + 4);
    if (bytes.compare(at, 4, "data") == 0) {
      // Stops at the end of the chunk or of the file, whichever comes first, so a size larger than
      // the file is harmless and an odd last byte is left out. The low byte comes first: 0x10 0x27
      // is 0x2710, or 10000.
      for (size_t i = at + 8; i + 1 < bytes.size() && i + 1 < at + 8 + size; i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
      break;
    }
    // RIFF pads content of odd length with one byte that the size does not count: a chunk of 17
    // bytes moves on by 8 + 17 + 1 = 26. Without the padding the next name would be read one byte
    // early.
    at += 8 + size + (size & 1);
  }
  return samples;
}

TEST_F(ResourceDataTest, EveryOneOfTheGamesSoundsLoadsAndIsNotSilent) {
  const auto music = ResourceData::entryNames(Kind::Music);
  const auto effects = ResourceData::entryNames(Kind::Sound);
  EXPECT_EQ(music.size(), 8u);
  EXPECT_EQ(effects.size(), 11u) << "the touch game's ten and the desktop's \"locked\"";
  // Only a complete absence of sounds skips the test. If some are found, each missing one fails in
  // the loop below, so a half-finished build is noticed.
  int found = 0;
  for (const Defines::SoundEntry& s : Defines::SOUNDS)
    found += ResourceData::soundFile(s.asset).empty() ? 0 : 1;
  if (found == 0) GTEST_SKIP() << "no rendered sounds: build the wickfen-audio target";
  for (const Defines::SoundEntry& s : Defines::SOUNDS) {
    SCOPED_TRACE(s.asset);
    const std::string file = ResourceData::soundFile(s.asset);
    ASSERT_FALSE(file.empty()) << "no file for " << s.name;
    // A sound can be asked for by its name or by its asset, and both must lead to the same file.
    EXPECT_EQ(ResourceData::soundFile(s.name), file);
    EXPECT_EQ(ResourceData::entryFile(s.asset), file);
    auto samples = wavSamples(file);
    ASSERT_FALSE(samples.empty()) << file << " holds no 16-bit samples";
    // Held as int because the magnitude of the lowest sample, 32768, does not fit in 16 bits. The
    // threshold of 1000 is about 3 % of full scale, so faint noise alone does not pass.
    int peak = 0;
    for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 1000) << file << " is silent";
  }
  EXPECT_EQ(ResourceData::soundFile("NoSuchSound"), "");
}

TEST_F(ResourceDataTest, CreditsTextIsReadWholeAndItsAbsenceNamesTheFile) {
  Defines::DATA_DIR = data.str();
  EXPECT_THROW(
      {
        try {
          ResourceData::CreditsText();
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find(data.str() + "/text/credits.txt"), std::string::npos);
          // Thrown on so that EXPECT_THROW sees it: the inner handler checks the message, the
          // outer macro that there was an exception of this type.
          throw;
        }
      },
      std::runtime_error);
  // Written after the failed read, so the next call has to look at the disk again and not remember
  // the failure. The blank line and the final line break must come back unchanged.
  data.write("text/credits.txt", "WICKFEN\n\nArt\nMusic\n");
  EXPECT_EQ(ResourceData::CreditsText(), "WICKFEN\n\nArt\nMusic\n");
}

TEST_F(ResourceDataTest, FontEntriesAreTheGameFontAndReachTheTextWidget) {
  // Both family names lead to the same font file, so text laid out under either is drawn with the
  // same letters.
  for (const char* family : {"MoolBoran", "HoboStd"}) {
    const std::string file = ResourceData::fontFile(family);
    EXPECT_EQ(std::filesystem::path(file).filename(), "Quicksand-Bold.ttf") << family;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
  // An unknown family gives an empty path and no exception, as soundFile does for an unknown
  // sound.
  EXPECT_EQ(ResourceData::fontFile("Arial"), "");
  // Has to run before TextField is asked, since this call is what passes the catalogue's fonts on
  // to it.
  ResourceData::registerFonts();
  EXPECT_EQ(TextField::fontFile("MoolBoran"), ResourceData::fontFile("MoolBoran"));
}

}  // namespace
