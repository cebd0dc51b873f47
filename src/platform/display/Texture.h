#pragma once
// A picture in video memory (or only its size, where no renderer exists). Backends subclass
// it to hold their own handle.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

class Texture {
 public:
  Texture(int pixelWidth, int pixelHeight) : _width(pixelWidth), _height(pixelHeight) {}
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  // Whether every pixel is fully opaque: drawn at full opacity, it needs no blending.
  bool opaque() const { return _opaque; }
  void setOpaque(bool o) { _opaque = o; }
  // The longest run of rows, first to last, whose every pixel is fully opaque (none: first >
  // last). What such a band covers at full opacity need not be drawn below it.
  struct Rows {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
  };
  Rows opaqueRows() const { return _opaque ? Rows{0, _height - 1} : _opaqueRows; }
  void setOpaqueRows(Rows rows) { _opaqueRows = rows; }
  // The rows of R, G, B, A pixels, width x height, row after row, that form the longest
  // fully opaque band.
  static Rows findOpaqueRows(const uint8_t* rgba, int width, int height);
  // The radius, in pixels, of the largest disc around the picture's centre whose every pixel
  // is fully opaque (0: none), as a round picture such as a planet has; painted at full
  // opacity, what it covers need not be drawn below it, however the picture is turned.
  double opaqueRadius() const { return _opaqueRadius; }
  void setOpaqueRadius(double r) { _opaqueRadius = r; }
  static double findOpaqueRadius(const uint8_t* rgba, int width, int height);
  // Where the picture shows anything: which tiles of TILE x TILE pixels hold a pixel that is
  // not fully transparent. Drawn normally or added, the rest changes nothing and need not be
  // drawn. Unknown (every tile counts as showing) until set; findShownTiles reads pixels.
  static constexpr int TILE = 16;
  struct ShownTiles {
    int columns = 0, rows = 0;
    // Tiles that show, summed over the rectangle from tile (0, 0) to before (c, r), at
    // [r * (columns + 1) + c]: a box of tiles is answered at once.
    std::vector<int> sums;
    // The same for the tiles whose every pixel is fully opaque.
    std::vector<int> opaqueSums;
    bool known() const { return columns > 0; }
  };
  static ShownTiles findShownTiles(const uint8_t* rgba, int width, int height);
  void setShownTiles(ShownTiles tiles) { _shown = std::move(tiles); }
  const ShownTiles& shownTiles() const { return _shown; }
  // Whether any pixel of the box x0..x1, y0..y1 (pixels, bounds included, cut to the picture)
  // may show; true when it is not known.
  bool mayShow(int x0, int y0, int x1, int y1) const;
  // Whether every pixel of the box (pixels, bounds included) lies in the picture and is fully
  // opaque, by whole tiles; false when it is not known. Drawn at full opacity and blended
  // normally, such pixels hide whatever is below them.
  bool allOpaque(int x0, int y0, int x1, int y1) const;

 private:
  int _width;
  int _height;
  bool _opaque = false;
  Rows _opaqueRows;
  double _opaqueRadius = 0;
  ShownTiles _shown;
};

// A region of a texture shown at a size in stage units. Pictures rasterized at a pixel scale
// s have a region s times their stage size.
struct BitmapData {
  std::shared_ptr<Texture> texture;
  Rect region;       // in texture pixels
  double width = 0;  // stage units
  double height = 0;
  // Where in the width x height box the region is shown, stage units; empty: the whole box.
  // Set when the picture's fully transparent margins were left out of the texture.
  Rect drawn;

  static std::shared_ptr<BitmapData> whole(std::shared_ptr<Texture> texture, double pixelScale);
};

}  // namespace platform
