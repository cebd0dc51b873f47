#pragma once
// A vector drawing: filled rectangles and circles, outlines and lines, for debug drawings and
// invisible hit areas. Drawn as plain coloured triangles.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  void clear();
  // Colours are 0xRRGGBB; alpha 0..1. A fill or line style holds for the shapes drawn after it.
  void beginFill(uint32_t color, double alpha = 1);
  void endFill();
  // Thickness 0 or below: no outline.
  void lineStyle(double thickness = 0, uint32_t color = 0, double alpha = 1);
  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  void moveTo(double x, double y);
  void lineTo(double x, double y);

  bool empty() const { return _prims.empty(); }
  Rect contentBounds() const override;
  // Inside a filled rectangle or circle (an invisible fill with alpha 0 still counts).
  bool hitTestContent(Point local) const override;

 protected:
  void renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const override;

 private:
  enum class Kind { Rect, Circle, Line };
  struct Prim {
    Kind kind;
    double x, y, w, h;  // Rect: x, y, w, h; Circle: centre x, y and radius w; Line: x,y to w,h
    bool filled;
    uint32_t fillColor;
    double fillAlpha;
    double lineThickness;
    uint32_t lineColor;
    double lineAlpha;
  };
  void tessellate() const;

  std::vector<Prim> _prims;
  bool _filling = false;
  uint32_t _fillColor = 0;
  double _fillAlpha = 1;
  double _lineThickness = 0;
  uint32_t _lineColor = 0;
  double _lineAlpha = 1;
  double _penX = 0, _penY = 0;
  // Triangles in local space, rebuilt after a change.
  mutable bool _dirty = true;
  mutable std::vector<Vertex> _local;
  mutable std::vector<int> _indices;
  mutable std::vector<Vertex> _scratch;
};

}  // namespace platform
