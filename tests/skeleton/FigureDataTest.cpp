// Figure documents: every kind of bad data is refused with the file and the element named;
// files and atlas images are read through one path.
#include "Fixture.h"
#include "platform/display/Graphics.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/FigureFile.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TextureAtlas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

using namespace platform;
using nlohmann::json;

namespace {

// One change to a valid document: the value at `pointer` replaced (or removed when
// `value` is empty), and what the error must say.
struct BadData {
  const char* what;
  const char* pointer;
  // A json value rather than text, so a case can put in a value of the wrong type, such as the
  // string "45" where a number belongs.
  std::optional<json> value;
  const char* element;  // FigureError::element(), exactly
  const char* problem;  // a part of the message
};

std::string patched(const char* text, const BadData& c) {
  // Parsed afresh on each call, so one case's change never reaches the next.
  json doc = json::parse(text);
  json::json_pointer p(c.pointer);
  if (c.value) {
    // Assigning through a pointer also creates a missing member, which is how the misspelt field
    // "rotaton" gets into a bone.
    doc[p] = *c.value;
  } else {
    // A value cannot remove itself, so the parent drops it by key: /armatures/0/bones/0/name
    // erases "name" from bones[0]. This form works only where the parent is an object.
    doc[p.parent_pointer()].erase(p.back());
  }
  return doc.dump();
}

// Runs `f`, which must throw FigureError; returns it.
template <typename F>
FigureError figureErrorOf(F f) {
  // Only FigureError is caught. Any other exception leaves the function and fails the test, so a
  // raw JSON library error does not pass for a proper refusal.
  try {
    f();
  } catch (const FigureError& e) {
    return e;
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and an empty error goes back to the caller.
  ADD_FAILURE() << "no FigureError";
  return FigureError("", "", "");
}

void expectRefused(const BadData& c, const std::string& file, const FigureError& e) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(e.file(), file);
  EXPECT_EQ(e.element(), c.element);
  EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
  // rfind from position 0 can match only at the very start, so this checks the prefix: the message
  // must open with the file, then the element, each followed by a colon and a space.
  EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.element + ": ", 0), 0u) << e.what();
}

}  // namespace

// Each case breaks one thing in a valid skeleton. The element path shows an item's name after its
// index once that name is known, so a bone without a name is just bones[0]. The bones are listed
// as root, hand, arm, so a child may come before its parent; making hand the parent of root closes
// the loop root, hand, arm, root.
TEST(SkeletonData, RefusesBadDataNamingTheFileAndTheElement) {
  const BadData cases[] = {
      {"missing name", "/armatures/0/bones/0/name", std::nullopt, "armatures[0] \"stick\" / bones[0] / name",
       "is missing"},
      {"wrong type", "/armatures/0/bones/2/rotation", "45",
       "armatures[0] \"stick\" / bones[2] \"arm\" / rotation", "must be a number, not a string"},
      {"unknown parent", "/armatures/0/bones/2/parent", "torso",
       "armatures[0] \"stick\" / bones[2] \"arm\" / parent", "\"torso\" is not a bone of this armature"},
      {"bone cycle", "/armatures/0/bones/0/parent", "hand", "armatures[0] \"stick\" / bones[0] \"root\"",
       "its own ancestor"},
      {"own parent", "/armatures/0/bones/1/parent", "hand", "armatures[0] \"stick\" / bones[1] \"hand\"",
       "its own ancestor"},
      {"repeated bone", "/armatures/0/bones/1/name", "root", "armatures[0] \"stick\" / bones[1] \"root\"",
       "repeats the bone name \"root\""},
      {"no bones", "/armatures/1/bones", json::array(), "armatures[1] \"dot\" / bones", "at least one bone"},
      {"misspelt field", "/armatures/0/bones/1/rotaton", 3, "armatures[0] \"stick\" / bones[1] \"hand\"",
       "unknown field \"rotaton\""},
      {"slot on unknown bone", "/armatures/0/slots/0/bone", "foot",
       "armatures[0] \"stick\" / slots[0] \"handPic\" / bone", "\"foot\" is not a bone"},
      {"alpha above 1", "/armatures/0/slots/1/alpha", 1.5,
       "armatures[0] \"stick\" / slots[1] \"bodyPic\" / alpha", "outside 0 to 1"},
      {"bad version", "/version", 2, "version", "version 2 is not supported"},
      {"fractional version", "/version", 1.5, "version", "must be an integer"},
      {"other format", "/format", "wickfen-atlas", "format", "expected \"wickfen-skeleton\""},
      {"no armatures", "/armatures", std::nullopt, "armatures", "is missing"},
      {"missing playTimes", "/armatures/0/animations/0/playTimes", std::nullopt,
       "armatures[0] \"stick\" / animations[0] \"swing\" / playTimes", "is missing"},
      {"negative playTimes", "/armatures/0/animations/0/playTimes", -1,
       "armatures[0] \"stick\" / animations[0] \"swing\" / playTimes", "outside 0"},
      {"repeated animation", "/armatures/0/animations/1/name", "swing",
       "armatures[0] \"stick\" / animations[1] \"swing\"", "repeats the animation name"},
      {"timeline of unknown bone", "/armatures/0/animations/0/bones/0/bone", "leg",
       "armatures[0] \"stick\" / animations[0] \"swing\" / bones[0] \"leg\" / bone", "\"leg\" is not a bone"},
      {"timeline of unknown slot", "/armatures/0/animations/2/slots/0/slot", "eyes",
       "armatures[0] \"stick\" / animations[2] \"blink\" / slots[0] \"eyes\" / slot",
       "\"eyes\" is not a slot"},
      {"keys out of order", "/armatures/0/animations/0/bones/0/keys/1/time", 0,
       "armatures[0] \"stick\" / animations[0] \"swing\" / bones[0] \"arm\" / keys[1] / time",
       "later than the key before"},
      {"key after the end", "/armatures/0/animations/0/bones/0/keys/2/time", 1.5,
       "armatures[0] \"stick\" / animations[0] \"swing\" / bones[0] \"arm\" / keys[2] / time",
       "outside 0 to 1"},
      {"unknown ease", "/armatures/0/animations/0/bones/0/keys/1/ease", "bounce",
       "armatures[0] \"stick\" / animations[0] \"swing\" / bones[0] \"arm\" / keys[1] / ease",
       "unknown ease \"bounce\""},
      {"key that sets nothing", "/armatures/0/animations/0/bones/0/keys/1", json{{"time", 0.5}},
       "armatures[0] \"stick\" / animations[0] \"swing\" / bones[0] \"arm\" / keys[1]", "sets no value"},
      {"visibility not a boolean", "/armatures/0/animations/2/slots/0/keys/2/visible", 0,
       "armatures[0] \"stick\" / animations[2] \"blink\" / slots[0] \"bodyPic\" / keys[2] / visible",
       "must be true or false"},
  };
  for (const BadData& c : cases) {
    std::string text = patched(skeletontest::SKELETON, c);
    // The file name is only a label for the messages: parse works on the text and opens nothing.
    expectRefused(c, "figures/test.json",
                  figureErrorOf([&] { SkeletonData::parse(text, "figures/test.json"); }));
  }
}

// The same scheme for the atlas. In the first case the hand region, 8 units wide, is moved to x 60
// and would end at 68, beyond the sheet's 64.
TEST(AtlasDescription, RefusesBadDataNamingTheFileAndTheElement) {
  const BadData cases[] = {
      {"region outside the sheet", "/regions/1/x", 60, "regions[1] \"hand\"", "reaches outside the sheet"},
      {"empty region", "/regions/0/height", 0, "regions[0] \"body\"", "greater than 0"},
      {"missing sheet width", "/width", std::nullopt, "width", "is missing"},
      {"zero scale", "/scale", 0, "scale", "outside"},
      {"region name not a string", "/regions/0/name", 7, "regions[0] / name", "must be a string"},
      {"repeated region", "/regions/1/name", "body", "regions[1] \"body\"", "repeats the region name"},
      {"bad version", "/version", 0, "version", "version 0 is not supported"},
  };
  for (const BadData& c : cases) {
    std::string text = patched(skeletontest::ATLAS, c);
    expectRefused(c, "atlas.json", figureErrorOf([&] { AtlasDescription::parse(text, "atlas.json"); }));
  }
}

// Region names can be checked only when skeleton and atlas come together, so this refusal comes
// from building the factory. The error names the skeleton file, where the bad reference stands,
// and its message names the atlas that lacks the region.
TEST(ArmatureFactory, RefusesASlotWhoseRegionTheAtlasLacks) {
  BadData c{"unknown region", "/armatures/0/slots/0/region", "foot",
            "armatures[0] \"stick\" / slots[0] \"handPic\" / region",
            "\"foot\" is not a region of the texture atlas test-atlas.json"};
  std::string text = patched(skeletontest::SKELETON, c);
  expectRefused(c, "test-skeleton.json", figureErrorOf([&] { skeletontest::makeFactory(text); }));
}

TEST(FigureDocuments, NestingAndSizeAreLimitedBeforeParsing) {
  // Puts a "_note" member holding that many nested arrays right after the document's opening
  // brace. The added member ends in a comma, so the rest of the text stays valid. Unlike "rotaton"
  // above, a field whose name starts with an underscore is accepted.
  auto withComment = [](int depth) {
    std::string nested(depth, '[');
    nested += std::string(depth, ']');
    std::string text = skeletontest::ATLAS;
    return text.insert(text.find('{') + 1, "\"_note\": " + nested + ",");
  };
  // The document itself is one level: 31 more are allowed, 32 more are not.
  EXPECT_NO_THROW(AtlasDescription::parse(withComment(31), "a.json"));
  // 32 arrays inside the document's own object make 33 levels, one more than allowed.
  FigureError deep = figureErrorOf([&] { AtlasDescription::parse(withComment(32), "a.json"); });
  EXPECT_EQ(deep.element(), "document");
  EXPECT_NE(std::string(deep.what()).find("deeper than 32"), std::string::npos);
  // Far deeper text is refused the same way, without a deep tree ever being built.
  EXPECT_THROW(AtlasDescription::parse(withComment(100000), "a.json"), FigureError);

  std::string huge = skeletontest::ATLAS;
  // The padding alone is as long as the limit, so the text is too large whatever the size of the
  // atlas around it.
  huge.insert(huge.find('{') + 1, "\"_pad\": \"" + std::string(FIGURE_MAX_BYTES, 'x') + "\",");
  FigureError big = figureErrorOf([&] { AtlasDescription::parse(huge, "a.json"); });
  EXPECT_NE(std::string(big.what()).find("larger than 4 MiB"), std::string::npos);

  // Text that ends in the middle of a member has no element to blame, so the error names the
  // document as a whole.
  FigureError syntax = figureErrorOf([] { SkeletonData::parse("{\"format\": ", "s.json"); });
  EXPECT_EQ(syntax.file(), "s.json");
  EXPECT_EQ(syntax.element(), "document");
  FigureError notObject = figureErrorOf([] { SkeletonData::parse("[1]", "s.json"); });
  EXPECT_NE(std::string(notObject.what()).find("must be an object"), std::string::npos);
}

namespace {

// Gives each test a folder of its own, named after the test, so tests that use the same file names
// do not meet. The folder and everything in it goes when the test ends.
class FigureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("skeleton-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const char* name, const std::string& text) {
    std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned. Writing to an existing name replaces the file, which the parse-once
    // test relies on. Binary mode keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir;
};

// Loads pictures as a renderer would: an SVG sheet of 64 × 32 units rasterized at the
// requested pixels per unit.
class SheetGraphics : public Graphics {
 public:
  double pixelScale() const override { return 1.5; }
  // Records what it was asked for, so that a test can check the path and the scale the atlas
  // loader worked out.
  std::shared_ptr<BitmapData> loadPicture(const std::string& path, double scale) override {
    loadedPath = path;
    loadedScale = scale;
    // Plays a picture that cannot be read, with an ordinary runtime_error as the failure.
    if (path.ends_with("missing.svg")) throw std::runtime_error(path + ": cannot be read");
    // At scale 0.75 the sheet becomes 48 × 24 pixels.
    return BitmapData::whole(
        std::make_shared<Texture>(static_cast<int>(64 * scale), static_cast<int>(32 * scale)), scale);
  }
  std::shared_ptr<BitmapData> rasterizeText(const TextStyle&, const std::string&, double) override {
    return nullptr;
  }
  std::shared_ptr<Texture> createTexture(int w, int h, const uint8_t*) override {
    return std::make_shared<Texture>(w, h);
  }
  std::string loadedPath;
  double loadedScale = 0;
};

}  // namespace

TEST_F(FigureFiles, LoadsAFactoryFromItsThreeFiles) {
  SheetGraphics graphics;
  // The current renderer is a plain pointer to this local object, so it is reset right after the
  // load, before the object goes out of scope.
  Graphics::setCurrent(&graphics);
  std::string skeleton = write("red.json", skeletontest::SKELETON);
  std::string atlas = write("red-atlas.json", skeletontest::ATLAS);
  auto factory = ArmatureFactory::load("sheet.svg", atlas, skeleton);
  Graphics::setCurrent(nullptr);

  // The sheet is drawn at 2 units per skeleton unit: rasterized at 1.5 / 2 pixels per unit.
  EXPECT_EQ(graphics.loadedPath, "sheet.svg");
  EXPECT_DOUBLE_EQ(graphics.loadedScale, 0.75);
  // The skeleton remembers the path it was loaded from.
  EXPECT_EQ(factory->skeletonData()->source(), skeleton);
  auto body = factory->textureAtlas()->region("body");
  ASSERT_NE(body, nullptr);
  EXPECT_DOUBLE_EQ(body->region.width, 15);  // 20 units × 0.75 pixels
  EXPECT_DOUBLE_EQ(body->width, 10);         // 20 units / scale 2
  EXPECT_NE(factory->buildArmature("stick"), nullptr);
}

// A figure file is parsed once while its bytes stay the same: every later load hands out that
// parse (one shared skeleton); a file that changes is parsed again and shows the change, and one
// that breaks fails each load, never handing out the parse before it.
TEST_F(FigureFiles, AFileIsParsedOnceWhileItsBytesStayTheSame) {
  const std::string skeleton = write("once.json", skeletontest::SKELETON);
  const std::string atlas = write("once-atlas.json", skeletontest::ATLAS);
  // The counters belong to the whole process and other tests may have raised them, so the checks
  // below compare against these starting values.
  const int skeletons = SkeletonData::parsedFiles(), atlases = AtlasDescription::parsedFiles();
  auto first = SkeletonData::load(skeleton);
  // Equal pointers: the second load returns the same object, not an equal copy.
  EXPECT_EQ(SkeletonData::load(skeleton), first);
  // Both sides load the atlas, so the single parse counted below stands for two loads.
  EXPECT_EQ(AtlasDescription::load(atlas).regions.size(), AtlasDescription::load(atlas).regions.size());
  EXPECT_EQ(SkeletonData::parsedFiles(), skeletons + 1);
  EXPECT_EQ(AtlasDescription::parsedFiles(), atlases + 1);

  // Same path, new bytes. Only the pointer and the value of the patch matter here; the texts for
  // the expected error stay empty.
  write("once.json", patched(skeletontest::SKELETON, {"", "/name", "changed", "", ""}));
  write("once-atlas.json", patched(skeletontest::ATLAS, {"", "/width", 128, "", ""}));
  // first is still held, so the new parse cannot land at its address and the comparison of
  // pointers means something.
  auto changed = SkeletonData::load(skeleton);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->name(), "changed");
  EXPECT_EQ(first->name(), "test") << "the earlier parse is left as it was";
  EXPECT_DOUBLE_EQ(AtlasDescription::load(atlas).width, 128);
  EXPECT_EQ(SkeletonData::parsedFiles(), skeletons + 2);

  write("once.json", patched(skeletontest::SKELETON, {"", "/version", 3, "", ""}));
  // Loaded twice, because a failure must not be remembered as a result: the second load has to
  // fail as well and not fall back on the last good parse.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(figureErrorOf([&] { SkeletonData::load(skeleton); }).file(), skeleton);
  // With valid bytes back in place, the file loads again after its failures.
  write("once.json", skeletontest::SKELETON);
  EXPECT_EQ(SkeletonData::load(skeleton)->name(), "test");
}

TEST_F(FigureFiles, ReadingFailuresNameTheFile) {
  std::string missing = (dir / "nothing.json").string();
  FigureError e = figureErrorOf([&] { SkeletonData::load(missing); });
  EXPECT_EQ(e.file(), missing);
  EXPECT_EQ(e.element(), "file");

  // One byte over the limit. readFigureFile is called directly, so the refusal comes from reading
  // and not from the parser.
  std::string big = write("big.json", std::string(FIGURE_MAX_BYTES + 1, ' '));
  FigureError tooBig = figureErrorOf([&] { readFigureFile(big); });
  EXPECT_EQ(tooBig.file(), big);
  EXPECT_NE(std::string(tooBig.what()).find("larger than 4 MiB"), std::string::npos);

  // Numbers beyond a real, a FIFO and a folder: each one message naming the file.
  std::string skeletonText = skeletontest::SKELETON;
  // insert changes skeletonText in place and returns it. The largest double is about 1.8e308, so
  // 1e400 cannot be held; the failure must still arrive as a FigureError that quotes the number.
  std::string overflow =
      write("overflow.json", skeletonText.insert(skeletonText.find('{') + 1, "\"big\": 1e400, "));
  FigureError over = figureErrorOf([&] { SkeletonData::load(overflow); });
  EXPECT_EQ(over.file(), overflow);
  EXPECT_NE(std::string(over.what()).find("1e400"), std::string::npos) << over.what();
  // This text lacks nearly everything an atlas needs, yet the number is what must be reported,
  // since it already fails while the text is parsed.
  std::string atlasOverflow = write("atlas-overflow.json", "{\"width\": -1e999}");
  FigureError atlasOver = figureErrorOf([&] { AtlasDescription::load(atlasOverflow); });
  EXPECT_EQ(atlasOver.file(), atlasOverflow);
  EXPECT_NE(std::string(atlasOver.what()).find("1e999"), std::string::npos) << atlasOver.what();
  const std::string fifo = (dir / "fifo.json").string();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a loader
  // that simply opened the path would hang the test. It has to be refused by its file type.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FigureError notRegular = figureErrorOf([&] { SkeletonData::load(fifo); });
  EXPECT_EQ(notRegular.file(), fifo);
  EXPECT_NE(std::string(notRegular.what()).find("not a regular file"), std::string::npos)
      << notRegular.what();
  EXPECT_NE(
      std::string(figureErrorOf([&] { readFigureFile(dir.string()); }).what()).find("not a regular file"),
      std::string::npos);

  // Well-formed JSON with a bad version: errors in the content carry the path as well, not only
  // errors in reading.
  std::string bad = write("bad.json", patched(skeletontest::SKELETON, {"", "/version", 3, "", ""}));
  EXPECT_EQ(figureErrorOf([&] { SkeletonData::load(bad); }).file(), bad);

  std::string atlas = write("atlas.json", skeletontest::ATLAS);
  EXPECT_THROW(TextureAtlas::load("sheet.svg", atlas), std::runtime_error);  // no renderer installed
  SheetGraphics graphics;
  Graphics::setCurrent(&graphics);
  // With a renderer installed, its own failure to load the picture reaches the caller.
  EXPECT_THROW(TextureAtlas::load("missing.svg", atlas), std::runtime_error);
  Graphics::setCurrent(nullptr);
}

// Keeps the documentation honest: the examples on the format page go through the real parsers, so
// a change to the format that leaves the page behind fails here.
TEST(FigureDocuments, TheFormatPagesExamplesAreValid) {
  auto page =
      std::filesystem::path(WICKFEN_TEST_DIR).parent_path().parent_path() / "docs" / "figure-format.md";
  // readFigureFile only reads bytes and does not ask for JSON, so it serves for a Markdown page
  // too; the page is then subject to the same size limit.
  std::string text = readFigureFile(page.string());
  std::vector<std::string> blocks;
  for (size_t at = text.find("```json\n"); at != std::string::npos; at = text.find("```json\n", at)) {
    // 8 is the length of the opening fence: three backticks, the word json and the newline. The
    // block starts right after it.
    at += 8;
    // The next search resumes from the start of this block; the closing fence is not followed by
    // the word json, so it is not taken for another opening.
    size_t end = text.find("```", at);
    ASSERT_NE(end, std::string::npos);
    blocks.push_back(text.substr(at, end - at));
  }
  // Fatal, because the two blocks are indexed below. Their order on the page matters: the atlas
  // first, then the skeleton.
  ASSERT_EQ(blocks.size(), 2u);
  auto atlas = AtlasDescription::parse(blocks[0], "atlas example");
  EXPECT_EQ(atlas.regions.size(), 2u);
  auto skeleton = SkeletonData::parse(blocks[1], "skeleton example");
  const ArmatureData* flor = skeleton->armature("flor");
  // Fatal as well, since the pointer is used on the next line.
  ASSERT_NE(flor, nullptr);
  EXPECT_NE(flor->animation("crash-flor"), nullptr);
}
