#pragma once
// Clipping of textured triangles to a rectangle, for rasterizers that cannot take coordinates
// far outside their target (SDL's software renderer overflows on them and crashes).
#include "platform/display/RenderList.h"

#include <vector>

namespace platform {

// Appends to `outVertices` the `vertexCount` vertices given, then the corners of cut triangles,
// and to `outIndices` the triangles of `indices` (indexCount / 3 triangles into `vertices`) cut
// to `box`: a triangle inside it keeps its corners (so triangles that shared corners still
// share them), one wholly outside is dropped, one across an edge becomes the fan of its
// clipped polygon, its colour and texture coordinates interpolated along the cut edges.
// Output indices count from the start of `outVertices`.
void clipTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const Rect& box, std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

// Splits every triangle of `indices` whose area (in square units of its coordinates) exceeds
// `maxArea` at the middle of its longest edge, again and again, until none does; new corners
// take the interpolated colour and texture coordinates. Triangles already small enough keep
// their indices.
void splitLargeTriangles(std::vector<Vertex>& vertices, std::vector<int>& indices, double maxArea);

// SDL's software renderer (SDL 2) walks a geometry call's triangles in order and draws two in a
// row as a scaled copy of the texture when they share two corners that make an upright
// rectangle in one colour (see isCopiedRectangle); every other triangle goes to its triangle
// rasterizer, which computes in 32-bit integers: it overflows, reading outside the texture,
// on a triangle whose area times its texture's side is too large, and on corners far outside
// its target. These are what may go to it safely.
struct SoftwareLimits {
  Rect target;          // the target's pixels
  double margin = 0;    // triangles are cut to the target widened by this on each side
  double maxArea = 0;   // the largest triangle, in square pixels, for this batch's texture
  int textureWidth = 0;  // 0 without a texture
  int textureHeight = 0;
};

// One batch laid out for the software renderer, in runs that each go as one geometry call (so
// that SDL's walk pairs exactly the rectangles meant, and only them).
struct SoftwareBatch {
  struct Run {
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from the run's first vertex
  };
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Run> runs;
};

// Whether SDL's software renderer, having kept triangle `prev` unpaired, draws it and `cur`
// together as a copy: they share exactly two corners, the two others make an upright
// rectangle with them in one colour, and (with a texture) the texture coordinates lie in
// 0..1. `a` and `b` receive the rectangle's two corners SDL copies between (its "top left"
// and "bottom right", as it finds them).
bool isCopiedRectangle(const Vertex* vertices, const int prev[3], const int cur[3], bool textured, int& a, int& b);

// Walks a batch's triangles in order as SDL's software renderer does: each pair it draws as a
// copy goes to `rectangle(prev, cur, a, b)` (the two triangles and the corners it copies
// between, as isCopiedRectangle gives them), every other triangle to `triangle(corners)`.
// Triangles that name a vertex outside 0..vertexCount - 1 are skipped, as SDL never sees them.
template <class OnRectangle, class OnTriangle>
void walkAsSoftware(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, bool textured,
                    OnRectangle&& rectangle, OnTriangle&& triangle) {
  int prev[3] = {-1, -1, -1};
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const int cur[3] = {indices[t], indices[t + 1], indices[t + 2]};
    bool valid = true;
    for (int k : cur) valid = valid && k >= 0 && k < vertexCount;
    if (!valid) continue;
    // A triangle waits for the next, which may make a rectangle with it.
    if (prev[0] < 0) {
      for (int k = 0; k < 3; ++k) prev[k] = cur[k];
      continue;
    }
    int a = -1, b = -1;
    if (isCopiedRectangle(vertices, prev, cur, textured, a, b)) {
      rectangle(static_cast<const int*>(prev), cur, a, b);
      prev[0] = -1;
      continue;
    }
    triangle(static_cast<const int*>(prev));
    for (int k = 0; k < 3; ++k) prev[k] = cur[k];
  }
  if (prev[0] >= 0) triangle(static_cast<const int*>(prev));
}

// Lays out the batch's triangles (`indexCount` / 3 of them into `vertices`) for SDL's
// software renderer, in their order: a rectangle it copies stays as it is when it lies inside
// the widened target, and is cut as a rectangle (at texel edges, so the visible part is the
// same picture) when it reaches past it; any other triangle is cut to the widened target,
// split until none is larger than `maxArea`, and goes in a run with no shared corners, which
// SDL draws as triangles. Triangles with a coordinate that is not a finite number are
// dropped; texture coordinates are kept within 0..1, which SDL requires of every vertex.
void layForSoftware(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    const SoftwareLimits& limits, SoftwareBatch& out);

}  // namespace platform
