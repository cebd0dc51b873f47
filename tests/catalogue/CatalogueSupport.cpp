/*
 * Builds the figure and pictures the catalogue tests draw and gives each test a fresh headless
 * backend. The figure's three texts belong together: the skeleton's slots name regions, the atlas
 * places them and the sheet paints them, and writeFigure puts all three in one folder. SetUp
 * prepares the global settings before the test body runs, and TearDown puts them back while the
 * backend still exists, dropping it last.
 */
#include "CatalogueSupport.h"

#include "app/Defines.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "platform/display/Stage.h"
#include "support/GameStatics.h"

namespace cataloguetest {

// The halves are whole numbers, so w and h should be even: 100 x 60 gives quarters of 50 x 30, but
// a width of 5 gives two of 2 and leaves the last column empty.
std::string quarterSvg(int w, int h) {
  const std::string hw = std::to_string(w / 2), hh = std::to_string(h / 2);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
         "<rect x=\"0\" y=\"0\" width=\"" + hw + "\" height=\"" + hh + "\" fill=\"#ff0000\"/>" +
         "<rect x=\"" + hw + "\" y=\"0\" width=\"" + hw + "\" height=\"" + hh + "\" fill=\"#00ff00\"/>" +
         "<rect x=\"0\" y=\"" + hh + "\" width=\"" + hw + "\" height=\"" + hh + "\" fill=\"#0000ff\"/>" +
         "<rect x=\"" + hw + "\" y=\"" + hh + "\" width=\"" + hw + "\" height=\"" + hh +
         "\" fill=\"#ffffff\"/>" + "</svg>";
}

const char* const FIGURE_SKELETON = R"({
  "format": "wickfen-skeleton", "version": 1, "name": "stick",
  "armatures": [
    {"name": "stick",
     "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
     "slots": [
       {"name": "body", "bone": "root", "region": "body", "pivotX": 10, "pivotY": 10},
       {"name": "arm", "bone": "arm", "region": "arm", "pivotX": 0, "pivotY": 5}
     ],
     "animations": [
       {"name": "spin", "duration": 1, "playTimes": 0,
        "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": 0}, {"time": 1, "rotation": 360}]}]},
       {"name": "once", "duration": 0.5, "playTimes": 1,
        "bones": [{"bone": "arm", "keys": [{"time": 0, "y": 0}, {"time": 0.5, "y": 50}]}]},
       {"name": "right", "duration": 1, "playTimes": 0,
        "bones": [{"bone": "arm", "keys": [{"time": 0, "x": 100}]}]}
     ]}
  ]
})";

const char* const FIGURE_ATLAS = R"({
  "format": "wickfen-atlas", "version": 1, "name": "stick",
  "width": 64, "height": 32,
  "regions": [
    {"name": "body", "x": 0, "y": 0, "width": 20, "height": 20},
    {"name": "arm", "x": 32, "y": 0, "width": 30, "height": 10}
  ]
})";

// The rectangles must cover the atlas regions above: body at (0, 0), 20 x 20, and arm at (32, 0),
// 30 x 10.
const char* const FIGURE_SHEET =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\" viewBox=\"0 0 64 32\">"
    "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
    "<rect x=\"32\" y=\"0\" width=\"30\" height=\"10\" fill=\"#00ff00\"/></svg>";

FigurePaths writeFigure(const TempDir& dir, const std::string& folder) {
  // The order follows the fields of FigurePaths: atlas holds the SVG sheet, textureData the JSON
  // that describes it.
  return {dir.write(folder + "/atlas.svg", FIGURE_SHEET), dir.write(folder + "/atlas.json", FIGURE_ATLAS),
          dir.write(folder + "/skeleton.json", FIGURE_SKELETON)};
}

void CatalogueTest::SetUp() {
  backend = std::make_unique<platform::HeadlessBackend>(1280, 768);
  backend->setFixedDelta(16);
  testsupport::resetFigureStatics();
  savedDataDir = Defines::DATA_DIR;
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
}

void CatalogueTest::TearDown() {
  backend->stage().removeChildren();
  testsupport::clearFigureCaches();
  QBGlobals::DEBUGGER_ENABLED = false;
  QBBasic::SCALE_MULTIPLIER = 1;
  Defines::DATA_DIR = savedDataDir;
  backend.reset();
}

void CatalogueTest::frame(uint32_t ms) {
  // The delta stays in force for frames a test later runs straight on the backend.
  backend->setFixedDelta(ms);
  backend->runFrame();
}

}  // namespace cataloguetest
