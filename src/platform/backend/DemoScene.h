#pragma once
// A small scene that stands in for the game's first screen until that exists: a dusk sky, a
// turning planet with the girl in the red cape on top, a pulsing star that changes colour
// when tapped, a vector moon and the title in the game font.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Bitmap;
class DisplayObject;
class Shape;
class Stage;
class TextNode;

struct DemoScene {
  std::shared_ptr<DisplayObject> root;
  std::shared_ptr<DisplayObject> planet;  // turns about its centre, which is its origin
  std::shared_ptr<Bitmap> girl;
  std::shared_ptr<DisplayObject> star;  // its origin is the star's centre
  std::shared_ptr<Shape> moon;
  std::shared_ptr<TextNode> title;
  int starTaps = 0;  // clicks on the star so far; odd: the star is tinted rose
};

// Stage positions (800 x 480 units) of the scene's parts, for tests and tools.
namespace demo {
inline constexpr double PLANET_X = 400, PLANET_Y = 340, PLANET_RADIUS = 104;
inline constexpr double STAR_X = 170, STAR_Y = 190;
inline constexpr double MOON_X = 660, MOON_Y = 100, MOON_RADIUS = 30;
inline constexpr uint32_t STAR_TAP_TINT = 0xFF5C8A;
}  // namespace demo

// Builds the scene from <dataDir>/demo/*.svg and the font file and adds it to the stage.
// Throws std::runtime_error naming a file that cannot be loaded.
std::shared_ptr<DemoScene> buildDemoScene(Stage& stage, const std::string& dataDir,
                                          const std::string& fontPath);

}  // namespace platform
