// Cutting triangles for the software rasterizer: what lies in the box is kept exactly, nothing
// outside is handed on, and the texture follows the cut.
#include "platform/display/TriangleClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::Rect;
using platform::Vertex;

namespace {

Vertex at(float x, float y) { return Vertex{x, y, 255, 255, 255, 255, x / 100, y / 100}; }

double areaOf(const std::vector<Vertex>& v, const std::vector<int>& idx) {
  double sum = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

}  // namespace

TEST(TriangleClipTest, KeepsDropsOrCutsEachTriangleByTheBox) {
  struct Case {
    const char* name;
    std::vector<Vertex> triangle;
    double area;  // of what is kept
    bool shared;  // kept with its own corners, no new vertex
  };
  const Rect box{0, 0, 50, 50};
  const Case cases[] = {
      {"inside", {at(10, 10), at(40, 10), at(10, 40)}, 450, true},
      {"outside", {at(60, 10), at(90, 10), at(60, 40)}, 0, true},
      {"across a corner", {at(0, 0), at(100, 0), at(0, 100)}, 2500, false},
      {"across one edge", {at(10, 10), at(90, 10), at(10, 40)}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vertex> out;
    std::vector<int> idx;
    const int indices[] = {0, 1, 2};
    platform::clipTriangles(c.triangle.data(), 3, indices, 3, box, out, idx);
    if (c.area > 0) {
      EXPECT_NEAR(areaOf(out, idx), c.area, 1e-3);
    }
    if (c.shared) {
      EXPECT_EQ(out.size(), 3u);
    }
    for (int i : idx) {
      EXPECT_GE(out[i].x, box.x - 1e-4);
      EXPECT_LE(out[i].x, box.right() + 1e-4);
      EXPECT_GE(out[i].y, box.y - 1e-4);
      EXPECT_LE(out[i].y, box.bottom() + 1e-4);
      // The texture coordinates were laid as x / 100 and y / 100: a cut corner keeps them.
      EXPECT_NEAR(out[i].u, out[i].x / 100, 1e-5);
      EXPECT_NEAR(out[i].v, out[i].y / 100, 1e-5);
    }
  }
}

TEST(TriangleClipTest, LargeTurnedTrianglesAreSplitAndUprightHalvesAreNot) {
  // A turned triangle of area 5000 and an upright half rectangle of the same area.
  std::vector<Vertex> v{at(0, 0), at(100, 20), at(20, 120), at(200, 0), at(300, 0), at(200, 100)};
  std::vector<int> idx{0, 1, 2, 3, 4, 5};
  const double before = areaOf(v, idx);
  platform::splitLargeTriangles(v, idx, 600);
  EXPECT_NEAR(areaOf(v, idx), before, 1e-2) << "the split covers the same ground";
  int upright = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const double a = areaOf(v, {idx[t], idx[t + 1], idx[t + 2]});
    if (idx[t] >= 3 && idx[t] <= 5 && idx[t + 1] >= 3 && idx[t + 1] <= 5) {
      ++upright;
      continue;
    }
    EXPECT_LE(a, 600);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[idx[t + k]].u, v[idx[t + k]].x / 100, 1e-5);
  }
  EXPECT_EQ(upright, 1) << "the upright half keeps its one triangle";
}
