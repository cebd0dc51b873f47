#include "platform/backend/Options.h"

#include <charconv>

namespace platform {

namespace {

std::optional<int> parseInt(const std::string& s, int lo, int hi) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (flag.starts_with("--")) {
      if (auto eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      error = flag + " needs a value";
      return std::nullopt;
    };
    auto noValue = [&]() {
      if (!inlineValue) return true;
      error = flag + " takes no value";
      return false;
    };
    auto nonEmpty = [&](std::optional<std::string> v, std::string& out) {
      if (!v) return false;
      if (v->empty()) {
        error = flag + " needs a value";
        return false;
      }
      out = *v;
      return true;
    };

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return std::nullopt;
      o.help = true;
    } else if (flag == "--headless") {
      if (!noValue()) return std::nullopt;
      o.headless = true;
    } else if (flag == "--frames") {
      auto v = value();
      if (!v) return std::nullopt;
      auto n = parseInt(*v, 1, 100'000'000);
      if (!n) {
        error = "--frames wants a whole number of frames, 1 or more, not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = *n;
    } else if (flag == "--size") {
      auto v = value();
      if (!v) return std::nullopt;
      auto x = v->find('x');
      std::optional<int> w, h;
      if (x != std::string::npos) {
        w = parseInt(v->substr(0, x), 1, MAX_WINDOW_SIDE);
        h = parseInt(v->substr(x + 1), 1, MAX_WINDOW_SIDE);
      }
      if (!w || !h) {
        error =
            "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(MAX_WINDOW_SIDE) + ", not '" + *v + "'";
        return std::nullopt;
      }
      o.width = *w;
      o.height = *h;
    } else if (flag == "--screenshot") {
      if (!nonEmpty(value(), o.screenshot)) return std::nullopt;
    } else if (flag == "--save-dir") {
      if (!nonEmpty(value(), o.saveDir)) return std::nullopt;
    } else if (flag == "--data-dir") {
      if (!nonEmpty(value(), o.dataDir)) return std::nullopt;
    } else {
      error = flag.starts_with("-") ? "unknown flag " + flag : "unexpected argument '" + flag + "'";
      return std::nullopt;
    }
  }
  return o;
}

std::string usage(const std::string& program) {
  return "Usage: " + program +
         " [flags]\n"
         "\n"
         "  --help              show this text and exit\n"
         "  --headless          run without a window (offscreen drawing, virtual clock, no sound)\n"
         "  --frames N          stop after N frames (headless default: 60)\n"
         "  --screenshot FILE   write the last frame as a PNG\n"
         "  --size WxH          window size in points, or headless size in pixels (default 1280x768)\n"
         "  --save-dir DIR      folder for saved progress (default: the user's data folder)\n"
         "  --data-dir DIR      folder of the game's data (default: found beside the build or install)\n";
}

}  // namespace platform
