// Cutting triangles for the software rasterizer: what lies in the box is kept exactly, nothing
// outside is handed on, and the texture follows the cut.
#include "platform/display/TriangleClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

TEST(TriangleClipTest, LargeTrianglesAreSplitUntilNoneIsLargerThanAsked) {
  // A turned triangle of area 5000 and an upright half rectangle of the same area.
  std::vector<Vertex> v{at(0, 0), at(100, 20), at(20, 120), at(200, 0), at(300, 0), at(200, 100)};
  std::vector<int> idx{0, 1, 2, 3, 4, 5};
  const double before = areaOf(v, idx);
  platform::splitLargeTriangles(v, idx, 600);
  EXPECT_NEAR(areaOf(v, idx), before, 1e-2) << "the split covers the same ground";
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    EXPECT_LE(areaOf(v, {idx[t], idx[t + 1], idx[t + 2]}), 600);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[idx[t + k]].u, v[idx[t + k]].x / 100, 1e-5);
  }
}

namespace {

using platform::SoftwareBatch;
using platform::SoftwareLimits;

// What SDL's software renderer does with a laid-out batch, walking each run as it walks a
// geometry call: the rectangles it copies and the triangles it rasterizes.
struct SdlWalk {
  std::vector<std::array<Vertex, 2>> copies;     // corners a and b of each
  std::vector<std::array<Vertex, 3>> triangles;
};

SdlWalk walk(const SoftwareBatch& out, bool textured) {
  SdlWalk w;
  for (const SoftwareBatch::Run& run : out.runs) {
    const Vertex* v = out.vertices.data() + run.firstVertex;
    const int* idx = out.indices.data() + run.firstIndex;
    int prev[3] = {-1, -1, -1};
    auto rasterize = [&](const int t[3]) { w.triangles.push_back({v[t[0]], v[t[1]], v[t[2]]}); };
    for (int t = 0; t + 2 < run.indexCount; t += 3) {
      const int cur[3] = {idx[t], idx[t + 1], idx[t + 2]};
      for (int k : cur) EXPECT_TRUE(k >= 0 && k < run.vertexCount);
      if (prev[0] < 0) {
        std::copy(cur, cur + 3, prev);
        continue;
      }
      int a = -1, b = -1;
      if (platform::isCopiedRectangle(v, prev, cur, textured, a, b)) {
        w.copies.push_back({v[a], v[b]});
        prev[0] = -1;
        continue;
      }
      rasterize(prev);
      std::copy(cur, cur + 3, prev);
    }
    if (prev[0] >= 0) rasterize(prev);
  }
  return w;
}

double triangleArea(const std::array<Vertex, 3>& t) {
  return std::abs((double(t[1].x) - t[0].x) * (double(t[2].y) - t[0].y) -
                  (double(t[1].y) - t[0].y) * (double(t[2].x) - t[0].x)) /
         2;
}

// An upright rectangle as the display tree draws a picture: corners 0 1 2 3 clockwise from the
// top left, triangles 0 1 2 and 0 2 3, the whole texture on it.
void quad(std::vector<Vertex>& v, std::vector<int>& idx, float x0, float y0, float x1, float y1) {
  const int n = static_cast<int>(v.size());
  v.push_back(Vertex{x0, y0, 255, 255, 255, 255, 0, 0});
  v.push_back(Vertex{x1, y0, 255, 255, 255, 255, 1, 0});
  v.push_back(Vertex{x1, y1, 255, 255, 255, 255, 1, 1});
  v.push_back(Vertex{x0, y1, 255, 255, 255, 255, 0, 1});
  idx.insert(idx.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
}

}  // namespace

// Whatever a batch holds, SDL gets from it only triangles it can rasterize (small enough for the
// texture, inside the widened target, finite, texture coordinates within 0..1) and rectangles
// it copies no larger than the widened target, showing the same part of the texture.
TEST(TriangleClipTest, TheSoftwareRendererGetsOnlyWhatItCanDrawOfAnyBatch) {
  SoftwareLimits limits;
  limits.target = Rect{0, 0, 1280, 768};
  limits.margin = 2048;
  limits.textureWidth = 662;
  limits.textureHeight = 5809;
  limits.maxArea = double(1 << 30) / (8.0 * 5809);
  const Rect box{-2048, -2048, 1280 + 4096, 768 + 4096};
  struct Case {
    const char* name;
    std::function<void(std::vector<Vertex>&, std::vector<int>&)> make;
    int copies;        // rectangles SDL copies
    bool rasterizes;   // whether any triangle goes to its rasterizer
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      // The credits' text: a tall picture whose lower part reaches past the widened target.
      {"a tall picture past the widened target", [](auto& v, auto& i) { quad(v, i, 600, 638, 1262, 10112); }, 1,
       false},
      {"a picture inside it", [](auto& v, auto& i) { quad(v, i, -300, -200, 1500, 900); }, 1, false},
      {"a picture wholly outside it", [](auto& v, auto& i) { quad(v, i, 4000, 0, 5000, 500); }, 0, false},
      {"a picture far off on both axes", [](auto& v, auto& i) { quad(v, i, -1e7f, -1e7f, 1e7f, 1e7f); }, 1,
       false},
      {"one half of an upright picture, alone",
       [](auto& v, auto& i) {
         quad(v, i, 0, 0, 1200, 700);
         i.resize(3);
       },
       0, true},
      {"two halves that share no corner",
       [](auto& v, auto& i) {
         quad(v, i, 0, 0, 1200, 700);
         v.push_back(v[0]);
         i[3] = 4;  // the second half's first corner is a copy of the first's
       },
       0, true},
      {"a large turned picture",
       [](auto& v, auto& i) {
         v = {Vertex{640, -400, 255, 255, 255, 255, 0, 0}, Vertex{1800, 384, 255, 255, 255, 255, 1, 0},
              Vertex{640, 1168, 255, 255, 255, 255, 1, 1}, Vertex{-520, 384, 255, 255, 255, 255, 0, 1}};
         i = {0, 1, 2, 0, 2, 3};
       },
       0, true},
      {"a picture in two colours (a gradient)",
       [](auto& v, auto& i) {
         quad(v, i, 0, 0, 1200, 700);
         v[2].r = 0;
       },
       0, true},
      {"a corner that is not a number (the half without it is drawn)",
       [nan](auto& v, auto& i) {
         quad(v, i, 0, 0, 1200, 700);
         v[1].x = nan;
       },
       0, true},
      {"texture coordinates a hair past 1",
       [](auto& v, auto& i) {
         quad(v, i, 0, 0, 100, 100);
         v[2].u = 1.0000001f;
         v[1].u = 1.0000001f;
       },
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vertex> v;
    std::vector<int> idx;
    c.make(v, idx);
    SoftwareBatch out;
    platform::layForSoftware(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), limits,
                             out);
    for (const Vertex& p : out.vertices) {
      EXPECT_TRUE(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1) << p.u << " " << p.v;
    }
    const SdlWalk w = walk(out, true);
    EXPECT_EQ(static_cast<int>(w.copies.size()), c.copies);
    EXPECT_EQ(!w.triangles.empty(), c.rasterizes);
    for (const auto& t : w.triangles) {
      EXPECT_LE(triangleArea(t), limits.maxArea);
      for (const Vertex& p : t) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(p.x >= box.x - 1e-3 && p.x <= box.right() + 1e-3 && p.y >= box.y - 1e-3 &&
                    p.y <= box.bottom() + 1e-3);
      }
    }
    for (const auto& r : w.copies) {
      for (const Vertex& p : r)
        EXPECT_TRUE(p.x >= box.x && p.x <= box.right() && p.y >= box.y && p.y <= box.bottom()) << p.x << "," << p.y;
      // The copy maps each axis linearly from a to b; where the original rectangle was cut, the
      // cut lies on a texel edge and its texture coordinate is the original's there.
      const Vertex& a = r[0];
      const Vertex& b = r[1];
      if (v.size() == 4 && v[0].x == 600) {
        EXPECT_FLOAT_EQ(a.y, 638);
        EXPECT_GE(b.y, 768);
        EXPECT_LE(b.y, 768 + 2 + (10112 - 638) / 5809.0 + 1e-3) << "cut past the target by a texel at most";
        const double texel = b.v * 5809;
        EXPECT_NEAR(texel, std::round(texel), 1e-2) << "on a texel edge";
        EXPECT_NEAR(b.v, (b.y - 638) / (10112 - 638), 1e-5) << "the same texture row as before the cut";
      }
    }
  }
}
