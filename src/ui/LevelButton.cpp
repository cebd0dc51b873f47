/*
 * Builds one level's face for the selection from stacked pictures: the world's open or closed
 * background, then the number's text field, then the marks. The constructor settles the look once,
 * from the counts passed in and the current world. The marks are created whether earned or not and
 * only their visibility differs; the number starts empty, to be filled through the public label.
 */
#include "ui/LevelButton.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"

namespace {

constexpr const char* kOpen[] = {"FHDLevelSelectBG", "FHDLevelSelectBG2", "FHDLevelSelectBG3",
                                 "FHDLevelSelectBG4", "FHDLevelSelectBG5"};
constexpr const char* kClosed[] = {"FHDLevelSelectBGLocked", "FHDLevelSelectBGLocked2",
                                   "FHDLevelSelectBGLocked3", "FHDLevelSelectBGLocked4",
                                   "FHDLevelSelectBGLocked5"};

std::shared_ptr<platform::Bitmap> mark(const char* name, double scale, double x, double y, bool shown) {
  auto b = ResourceData::getBitmap(name);
  b->setScale(scale);
  b->setPosition(x, y);
  b->setVisible(shown);
  b->setSmoothing(true);
  return b;
}

// Keeps the index inside both tables: -1 or WORLD_COUNT gives 2, the third face. Each table holds
// five names, so WORLD_COUNT must not exceed five.
int faceWorld(int world) { return world >= 0 && world < Defines::WORLD_COUNT ? world : 2; }

}  // namespace

const char* LevelButton::openFace(int world) { return kOpen[faceWorld(world)]; }
const char* LevelButton::closedFace(int world) { return kClosed[faceWorld(world)]; }

LevelButton::LevelButton(bool closed, int apples, int rabbits, int flowers, int) : _closed(closed) {
  background =
      ResourceData::getBitmap(closed ? closedFace(Defines::CURRENTWORLD) : openFace(Defines::CURRENTWORLD));
  background->setSmoothing(true);
  addChild(background);

  label = std::make_shared<TextField>(50, 50, "");
  label->setPosition(55, 52);
  addChild(label);

  // The apples at full size (larger than the touch game's 0.7, which a desktop window shows
  // at about twenty pixels), about the same centres along the bottom of the face.
  apple1 = mark("FHDLevelSelectApple", APPLE_SCALE, 8, 84, apples > 0);
  // The count is compared with 0, 1 and 2 in turn: 2 shows the two outer apples, 3 adds the middle
  // one, and the default -1 shows none.
  apple2 = mark("FHDLevelSelectApple", APPLE_SCALE, 70, 84, apples > 1);
  apple3 = mark("FHDLevelSelectApple", APPLE_SCALE, 39, 94, apples > 2);
  addChild(apple1);
  addChild(apple2);
  addChild(apple3);
  flower = mark("FHDLevelSelectFlower", 0.8, 5, -5, flowers > 0);
  addChild(flower);
  rabbit = mark("FHDLevelSelectBunny", 0.8, 70, -10, rabbits > 0);
  addChild(rabbit);

  setButtonMode(true);
  setMouseChildren(false);
  // Made last because it is handed the finished background; the condition reads _closed whenever
  // it is called.
  _feel = std::make_unique<ButtonFeel>(*this, *this, this, background, [this] { return !_closed; });
}
