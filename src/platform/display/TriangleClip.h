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
// `maxArea`, unless it is half of an upright rectangle (both legs of a right angle along the
// axes), at the middle of its longest edge, again and again, until none does; new corners
// take the interpolated colour and texture coordinates. Triangles already small enough keep
// their indices.
void splitLargeTriangles(std::vector<Vertex>& vertices, std::vector<int>& indices, double maxArea);

}  // namespace platform
