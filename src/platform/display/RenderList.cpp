/*
 * Collects a frame's triangles into shared vertex and index arrays, cut into batches that each
 * cover one contiguous run of indices. Each add call first drops geometry outside the visible
 * area, then takes a batch from batchFor and appends to the arrays, so the run it extends is the
 * one at the end. Clip rectangles stay in their list until clear, because batches refer to them by
 * index; the stack only tracks which one is in force.
 */
#include "platform/display/RenderList.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// Shared by all lists. It is raised before use, so the first clear takes pass 1 and pass 0 means a
// list that was never cleared.
uint64_t passes = 0;
}  // namespace

uint64_t RenderList::latestPass() { return passes; }

void RenderList::clear() {
  _pass = ++passes;
  _vertices.clear();
  _indices.clear();
  _batches.clear();
  _clips.clear();
  _clipStack.clear();
}

// Only the last batch is a candidate, which keeps the painting order: textures A, B, A give three
// batches. A new batch starts at the current end of the indices, so the caller must append its
// indices before the next call.
DrawBatch& RenderList::batchFor(const Texture* texture, bool smooth) {
  int clip = _clipStack.empty() ? -1 : _clipStack.back();
  if (!_batches.empty()) {
    DrawBatch& last = _batches.back();
    if (last.texture == texture && last.smooth == smooth && last.clip == clip &&
        last.blend == BlendMode::Normal)
      return last;
  }
  DrawBatch b;
  b.texture = texture;
  b.smooth = smooth;
  b.clip = clip;
  b.firstIndex = static_cast<int>(_indices.size());
  _batches.push_back(b);
  return _batches.back();
}

void RenderList::addQuad(const Texture* texture, bool smooth, const Point corners[4], const float uv[8],
                         const ColorMod& color) {
  if (_culling) {
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
      y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    // Leaving before batchFor means a culled quad neither opens an empty batch nor splits a run.
    if (!isVisible({x0, y0, x1 - x0, y1 - y0})) return;
  }
  DrawBatch& b = batchFor(texture, smooth);
  int base = static_cast<int>(_vertices.size());
  uint8_t r = toByte(color.r), g = toByte(color.g), bl = toByte(color.b), a = toByte(color.a);
  for (int i = 0; i < 4; ++i) {
    _vertices.push_back({static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), r, g, bl, a,
                         uv[i * 2], uv[i * 2 + 1]});
  }
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int q : quad) _indices.push_back(base + q);
  b.indexCount += 6;
  // Tests the rounded byte: alpha 0.999 becomes 255 and counts as opaque, 0.998 becomes 254 and
  // does not.
  if (a < 255) b.translucent = true;
}

void RenderList::addTriangles(const Texture* texture, bool smooth, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
  if (_culling && vertexCount > 0) {
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
      x0 = std::min(x0, vertices[i].x), x1 = std::max(x1, vertices[i].x);
      y0 = std::min(y0, vertices[i].y), y1 = std::max(y1, vertices[i].y);
    }
    if (!isVisible({x0, y0, double(x1) - x0, double(y1) - y0})) return;
  }
  DrawBatch& b = batchFor(texture, smooth);
  int base = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < vertexCount && !b.translucent; ++i)
    if (vertices[i].a < 255) b.translucent = true;
  for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
  b.indexCount += indexCount;
}

// Textures are compared by pointer, so changed pixels inside the same texture go unnoticed. The
// translucent flag needs no test, as it follows from the vertex alphas.
bool RenderList::sameDrawing(const RenderList& o) const {
  if (_vertices.size() != o._vertices.size() || _indices != o._indices ||
      _batches.size() != o._batches.size() || _clips.size() != o._clips.size())
    return false;
  if (!_vertices.empty() &&
      std::memcmp(_vertices.data(), o._vertices.data(), _vertices.size() * sizeof(Vertex)) != 0)
    return false;
  for (size_t i = 0; i < _batches.size(); ++i) {
    const DrawBatch &a = _batches[i], &b = o._batches[i];
    if (a.texture != b.texture || a.smooth != b.smooth || a.blend != b.blend || a.clip != b.clip ||
        a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
      return false;
  }
  for (size_t i = 0; i < _clips.size(); ++i) {
    const Rect &a = _clips[i], &b = o._clips[i];
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) return false;
  }
  return true;
}

void RenderList::pushClip(const Rect& pixels) {
  Rect r = pixels;
  if (!_clipStack.empty()) r = _clips[_clipStack.back()].intersected(r);
  _clips.push_back(r);
  _clipStack.push_back(static_cast<int>(_clips.size()) - 1);
}

void RenderList::popClip() {
  if (!_clipStack.empty()) _clipStack.pop_back();
}

}  // namespace platform
