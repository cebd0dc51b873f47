/*
 * Turns the argument list into an Options in one pass from left to right, stopping at the first
 * bad argument with a message for the user. Built-in flags are matched first and fill their own
 * fields; flags described by the caller are collected in `extra`, where has() and values() look
 * them up by name. The usage text lists both kinds.
 */
#include "platform/backend/Options.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

// Accepts a number only when it fills the whole string: "60x" stops before the end, while an empty
// string or one too big for int sets `ec`.
std::optional<int> parseInt(const std::string& s, int lo, int hi) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

bool Options::has(const std::string& flag) const { return values(flag) != nullptr; }

// The pointer leads into `extra`, so it lasts only as long as that vector is unchanged. A flag
// given without values yields an empty list, not null, which is what has() relies on.
const std::vector<std::string>* Options::values(const std::string& flag) const {
  for (const auto& [name, vals] : extra)
    if (name == flag) return &vals;
  return nullptr;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error,
                                    const std::vector<ExtraFlag>& extras) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--save-dir=a=b" has the value "a=b". Arguments without the
    // two dashes stay whole.
    if (flag.starts_with("--")) {
      if (auto eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    // Taking the next argument moves `i` past it, so a branch must call this at most once for its
    // flag. An inline value leaves `i` alone.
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
    // A missing value already has its message from value(); only a value given as empty, as in
    // "--save-dir=", needs one here.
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
      // The lower bound of 1 keeps 0 free to mean that --frames was not given.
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
      // "800x600" splits at index 3 into 800 and 600. Without an 'x' both stay empty and fail
      // below, as does "800x600x2", whose height part "600x2" is not a whole number.
      if (x != std::string::npos) {
        w = parseInt(v->substr(0, x), MIN_SIZE_WIDTH, MAX_SIZE_WIDTH);
        h = parseInt(v->substr(x + 1), MIN_SIZE_HEIGHT, MAX_SIZE_HEIGHT);
      }
      if (!w || !h) {
        error = "--size wants WIDTHxHEIGHT, width " + std::to_string(MIN_SIZE_WIDTH) + " to " +
                std::to_string(MAX_SIZE_WIDTH) + " and height " + std::to_string(MIN_SIZE_HEIGHT) + " to " +
                std::to_string(MAX_SIZE_HEIGHT) + ", not '" + *v + "'";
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
    } else if (flag == "--demo") {
      if (!noValue()) return std::nullopt;
      o.demo = true;
    } else if (flag == "--debug") {
      if (!noValue()) return std::nullopt;
      o.debug = true;
    } else if (auto ex = std::find_if(extras.begin(), extras.end(),
                                      [&](const ExtraFlag& f) { return f.name == flag; });
               ex != extras.end()) {
      // An extra flag may appear once, so values() has a single entry to find; a repeated built-in
      // flag just overwrites the earlier setting.
      if (o.has(flag)) {
        error = flag + " given twice";
        return std::nullopt;
      }
      std::vector<std::string> vals;
      if (ex->arity == ExtraFlag::Arity::None) {
        if (!noValue()) return std::nullopt;
      } else if (ex->arity == ExtraFlag::Arity::One) {
        std::string v;
        if (!nonEmpty(value(), v)) return std::nullopt;
        vals.push_back(v);
      } else {
        // Takes everything left, even arguments that look like flags, so the outer loop ends after
        // this one. An inline value comes first: "=a b" after the flag gives a, then b.
        if (inlineValue) vals.push_back(*inlineValue);
        while (i + 1 < args.size()) vals.push_back(args[++i]);
      }
      // Stored even with no values, since the entry itself records that the flag was given.
      o.extra.emplace_back(flag, std::move(vals));
    } else {
      error = flag.starts_with("-") ? "unknown flag " + flag : "unexpected argument '" + flag + "'";
      return std::nullopt;
    }
  }
  return o;
}

// The defaults and size limits in this text are written by hand and must be changed together with
// Options, framesToRun() and the size constants.
std::string usage(const std::string& program, const std::vector<ExtraFlag>& extras) {
  std::string text =
      "Usage: " + program +
      " [flags]\n"
      "\n"
      "  --help              show this text and exit\n"
      "  --headless          run without a window (offscreen drawing, virtual clock, no sound)\n"
      "  --frames N          stop after N frames (headless default: 60)\n"
      "  --screenshot FILE   write the last frame as a PNG\n"
      "  --size WxH          window size in points, or headless size in pixels (default 1280x768);\n"
      "                      width 160 to 8192, height 96 to 4915\n"
      "  --save-dir DIR      folder for saved progress (default: the user's data folder)\n"
      "  --data-dir DIR      folder of the game's data (default: found beside the build or install)\n"
      "  --debug             draw collision bounds, click areas and the death line\n"
      "  --demo              show the display demo scene instead of the game\n";
  // Each help line already begins with its flag's name, so only the indent is added.
  for (const auto& f : extras) text += "  " + f.help + "\n";
  return text;
}

}  // namespace platform
