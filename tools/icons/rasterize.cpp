// Draws an SVG picture as a square PNG of a given size with the game's own rasterizer
// (SDL2_image), so the installed icons look as the game draws its art:
//   wickfen-rasterize in.svg SIZE out.png
// Exits 1 naming the file when the picture cannot be read or the PNG cannot be written.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s in.svg SIZE out.png\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "%s: size '%s' is not 1 to 4096 pixels\n", argv[0], argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "%s: cannot draw %s: %s\n", argv[0], argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[3]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
