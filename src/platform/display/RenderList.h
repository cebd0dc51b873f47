#pragma once
// What a frame draws: textured triangles in window pixels, grouped into batches that share a
// texture, a smoothing mode, a blend mode and a clip rectangle. The display tree fills it;
// a backend submits each batch with one geometry call.
#include <cstdint>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

class Texture;

// Same memory layout as SDL_Vertex, so a backend can hand the array over as it is.
struct Vertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

// Multiplier of a vertex's colour, each channel 0..1.
struct ColorMod {
  float r = 1, g = 1, b = 1, a = 1;
};

enum class BlendMode { Normal, Add };

struct DrawBatch {
  const Texture* texture = nullptr;  // none: plain coloured triangles
  bool smooth = true;
  BlendMode blend = BlendMode::Normal;
  int clip = -1;             // index into clips(), or -1 for none
  bool translucent = false;  // some vertex has alpha below 255
  int firstIndex = 0;
  int indexCount = 0;
};

class RenderList {
 public:
  // Starts a new frame's list: empties it and takes the next pass number.
  void clear();

  // The window's pixels that are seen. Once set, quads and triangles wholly outside it are
  // left out, and so are subtrees whose declared bounds lie outside it; unset, everything is
  // kept (clear() keeps the setting).
  void setVisibleArea(const Rect& pixels) {
    _visible = pixels;
    _culling = true;
  }
  void clearVisibleArea() { _culling = false; }
  bool culling() const { return _culling; }
  // Whether a rectangle in pixels touches the visible area (always, without one).
  bool isVisible(const Rect& pixels) const {
    return !_culling || (pixels.right() >= _visible.x && pixels.x <= _visible.right() &&
                         pixels.bottom() >= _visible.y && pixels.y <= _visible.bottom());
  }
  // The number of this list's current pass, and of the latest pass of any list: a node culled
  // in the latest pass is off screen now.
  uint64_t pass() const { return _pass; }
  static uint64_t latestPass();

  // A quad with corners in the order top-left, top-right, bottom-right, bottom-left, in
  // pixels; uv holds the matching texture coordinates (0..1).
  void addQuad(const Texture* texture, bool smooth, const Point corners[4], const float uv[8],
               const ColorMod& color);
  // Triangles in pixels; indices refer to the given vertices.
  void addTriangles(const Texture* texture, bool smooth, const Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount);

  // Clip rectangles nest: a pushed one is intersected with the one in force.
  void pushClip(const Rect& pixels);
  void popClip();

  const std::vector<Vertex>& vertices() const { return _vertices; }
  const std::vector<int>& indices() const { return _indices; }
  const std::vector<DrawBatch>& batches() const { return _batches; }
  const std::vector<Rect>& clips() const { return _clips; }

  // Whether the two lists draw exactly the same (same triangles, textures, batches, clips).
  bool sameDrawing(const RenderList& other) const;

 private:
  DrawBatch& batchFor(const Texture* texture, bool smooth);

  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<DrawBatch> _batches;
  std::vector<Rect> _clips;
  std::vector<int> _clipStack;
  Rect _visible;
  bool _culling = false;
  uint64_t _pass = 0;
};

// Converts a channel multiplier and a 0..255 colour channel into a vertex byte.
inline uint8_t toByte(float v) { return v <= 0 ? 0 : v >= 1 ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f); }

}  // namespace platform
