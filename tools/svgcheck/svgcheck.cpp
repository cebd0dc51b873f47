// svgcheck: renders SVG pictures with the game's rasterizer (SDL2_image) and saves each as PNG,
// so that every picture can be looked at exactly as the game will draw it.
//
//   g++ -std=c++20 tools/svgcheck/svgcheck.cpp -o /tmp/svgcheck
//       $(pkg-config --cflags --libs sdl2 SDL2_image)   (all on one line)
//   /tmp/svgcheck [--scale S] [--out DIR] file.svg...
//
// For each file it prints "name WxH" (the intrinsic size in stage units) and writes
// DIR/name.png rendered at S times that size (default 2, DIR default /tmp/svgcheck-out).
// It also lints the text for what the rasterizer ignores (<use>, <text>, filters, masks, clip
// paths), for a missing or mismatched width/height/viewBox, and for a picture that renders
// fully transparent. Exit status 1 when any file failed or drew a warning.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Returns warnings about the parts of the text that the rasterizer would not draw as written.
std::vector<std::string> lint(const std::string& text) {
  std::vector<std::string> w;
  for (const char* tag : {"<use", "<text", "<filter", "<mask", "<clipPath", "<pattern", "<image"}) {
    if (text.find(tag) != std::string::npos) w.push_back(std::string("unsupported element ") + tag + ">");
  }
  // Seen with SDL2_image 2.6: a file with a dashed stroke gets stray straight lines across
  // other strokes.
  if (text.find("stroke-dasharray") != std::string::npos) w.push_back("stroke-dasharray draws stray lines");
  std::smatch m;
  std::regex root("<svg[^>]*>");
  if (!std::regex_search(text, m, root)) {
    w.push_back("no <svg> root");
    return w;
  }
  std::string tag = m.str();
  std::smatch a, b, c;
  bool hasW = std::regex_search(tag, a, std::regex("\\swidth=\"([0-9.]+)\""));
  bool hasH = std::regex_search(tag, b, std::regex("\\sheight=\"([0-9.]+)\""));
  bool hasV = std::regex_search(tag, c, std::regex(
      "viewBox=\"\\s*([-0-9.]+)[ ,]+([-0-9.]+)[ ,]+([0-9.]+)[ ,]+([0-9.]+)\\s*\""));
  if (!hasW || !hasH || !hasV) {
    w.push_back("root needs width, height and viewBox");
  } else if (std::stod(a[1]) != std::stod(c[3]) || std::stod(b[1]) != std::stod(c[4]) ||
             std::stod(c[1]) != 0 || std::stod(c[2]) != 0) {
    w.push_back("viewBox does not match width and height");
  }
  // Gradients in bounding-box units with bare fractions draw wrongly in this rasterizer.
  std::regex grad("<(linear|radial)Gradient[^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), grad); it != std::sregex_iterator(); ++it) {
    std::string g = it->str();
    if (g.find("userSpaceOnUse") != std::string::npos) continue;
    if (std::regex_search(g, std::regex("\\s(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"[-0-9.]+\""))) {
      w.push_back("gradient with bare fraction coordinates: " + g.substr(0, 60));
    }
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 2;
  std::string out = "/tmp/svgcheck-out";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) scale = std::strtod(argv[++i], nullptr);
    else if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else files.push_back(arg);
  }
  if (!(scale > 0 && scale <= 16)) {
    std::fprintf(stderr, "svgcheck: --scale wants a number above 0, at most 16\n");
    return 2;
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: svgcheck [--scale S] [--out DIR] file.svg...\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "SDL start-up failed: %s\n", SDL_GetError());
    return 2;
  }
  // The folder is made directly: the name never passes through a shell.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "cannot make the folder %s: %s\n", out.c_str(), ec.message().c_str());
    return 2;
  }
  int bad = 0;
  for (const std::string& path : files) {
    std::error_code notFile;
    if (!std::filesystem::is_regular_file(path, notFile)) {
      std::printf("%s FAILED: not a regular file\n", path.c_str());
      ++bad;
      continue;
    }
    std::string text = readText(path);
    std::vector<std::string> warnings = lint(text);
    SDL_Surface* natural = IMG_Load(path.c_str());
    if (!natural) {
      std::printf("%s FAILED: %s\n", path.c_str(), IMG_GetError());
      ++bad;
      continue;
    }
    int w = natural->w, h = natural->h;
    SDL_FreeSurface(natural);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(w * scale)),
                                           static_cast<int>(std::lround(h * scale)));
    SDL_RWclose(rw);
    if (!img) {
      std::printf("%s FAILED at scale %g: %s\n", path.c_str(), scale, IMG_GetError());
      ++bad;
      continue;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    long long alpha = 0;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) alpha += row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    double coverage = alpha / (255.0 * rgba->w * rgba->h);
    if (alpha == 0) warnings.push_back("renders fully transparent");
    std::string png = out + "/" + baseName(path) + ".png";
    if (IMG_SavePNG(rgba, png.c_str()) != 0) warnings.push_back(std::string("PNG not saved: ") + IMG_GetError());
    SDL_FreeSurface(rgba);
    std::printf("%s %dx%d size=%zuB coverage=%.0f%%%s\n", baseName(path).c_str(), w, h, text.size(),
                coverage * 100, warnings.empty() ? "" : " WARN");
    for (const std::string& m : warnings) std::printf("    %s\n", m.c_str());
    if (!warnings.empty()) ++bad;
  }
  IMG_Quit();
  SDL_Quit();
  return bad ? 1 : 0;
}
