#pragma once
// Shared pieces of the catalogue tests: a small figure written to files (a sheet of two
// coloured parts, its atlas description and a skeleton with a looping, a one-shot and a held
// animation), a one-colour-per-quarter test picture, and a fixture that runs headlessly with
// the factory cache, the picture cache and the animation clock emptied.
#include "platform/backend/HeadlessBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace cataloguetest {

using testsupport::TempDir;

// An SVG of w x h units: four quarters in red (top left), green (top right), blue (bottom
// left) and white (bottom right).
std::string quarterSvg(int w, int h);

// The test figure "stick": armature "stick" with bone "arm"; animations "spin" (loops, 1 s),
// "once" (plays once, 0.5 s), "right" (holds the arm 100 units to the right, 1 s, loops).
extern const char* const FIGURE_SKELETON;
extern const char* const FIGURE_ATLAS;
extern const char* const FIGURE_SHEET;
struct FigurePaths {
  std::string atlas, textureData, skeleton;
};
FigurePaths writeFigure(const TempDir& dir, const std::string& folder = "stick");

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one headless frame of `ms` milliseconds.
  void frame(uint32_t ms = 16);

  std::unique_ptr<platform::HeadlessBackend> backend;
  std::string savedDataDir;
};

}  // namespace cataloguetest
