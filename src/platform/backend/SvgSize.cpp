#include "platform/backend/SvgSize.h"

#include <cmath>

#include <cctype>
#include <charconv>
#include <string>

namespace platform {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Parses a number at the front of `s`, advancing past it. Accepts a leading '+', which
// std::from_chars does not.
std::optional<double> takeNumber(std::string_view& s) {
  while (!s.empty() && (isSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc()) return std::nullopt;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return v;
}

// A length in user units; empty for percentages, unknown units and non-positive values.
std::optional<double> parseLength(std::string_view s) {
  auto v = takeNumber(s);
  if (!v) return std::nullopt;
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  double factor = 0;
  if (s.empty() || s == "px")
    factor = 1;
  else if (s == "pt")
    factor = 96.0 / 72;
  else if (s == "pc")
    factor = 96.0 / 6;
  else if (s == "mm")
    factor = 96.0 / 25.4;
  else if (s == "cm")
    factor = 96.0 / 2.54;
  else if (s == "in")
    factor = 96.0;
  if (factor == 0 || *v <= 0) return std::nullopt;
  return *v * factor;
}

// Skips the prolog (XML declaration, comments, doctype) and returns the text of the first
// element's start tag after its name, or empty when that element is not <svg>.
std::optional<std::string_view> rootTag(std::string_view t) {
  size_t i = 0;
  while (true) {
    i = t.find('<', i);
    if (i == std::string_view::npos) return std::nullopt;
    std::string_view rest = t.substr(i);
    size_t end;
    if (rest.starts_with("<?")) {
      end = t.find("?>", i);
    } else if (rest.starts_with("<!--")) {
      end = t.find("-->", i);
    } else if (rest.starts_with("<!")) {
      end = t.find('>', i);
    } else {
      if (!rest.starts_with("<svg") || rest.size() < 5) return std::nullopt;
      char after = rest[4];
      if (!isSpace(after) && after != '>' && after != '/') return std::nullopt;
      // The tag ends at the first '>' outside quotes.
      char quote = 0;
      for (size_t k = 4; k < rest.size(); ++k) {
        char c = rest[k];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          return rest.substr(4, k - 4);
        }
      }
      return std::nullopt;
    }
    if (end == std::string_view::npos) return std::nullopt;
    i = end + 1;
  }
}

// The value of an attribute of a start tag's text, or empty when absent.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/')) ++i;
    size_t nameStart = i;
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '/') ++i;
    std::string_view attrName = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (i == nameStart) ++i;
      continue;
    }
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size()) return std::nullopt;
    char quote = tag[i];
    std::string_view value;
    if (quote == '"' || quote == '\'') {
      size_t close = tag.find(quote, i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = tag.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t start = i;
      while (i < tag.size() && !isSpace(tag[i])) ++i;
      value = tag.substr(start, i - start);
    }
    if (attrName == name) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SvgSize> readSvgSize(std::string_view text) {
  auto tag = rootTag(text);
  if (!tag) return std::nullopt;
  SvgSize size;
  // NaN and infinite lengths count as absent; the viewBox may still give the size.
  auto finite = [](std::optional<double> v) { return v && std::isfinite(*v) ? *v : 0.0; };
  if (auto w = attribute(*tag, "width")) size.width = finite(parseLength(*w));
  if (auto h = attribute(*tag, "height")) size.height = finite(parseLength(*h));
  if (size.width <= 0 || size.height <= 0) {
    if (auto vb = attribute(*tag, "viewBox")) {
      std::string_view s = *vb;
      auto x = takeNumber(s), y = takeNumber(s), w = takeNumber(s), h = takeNumber(s);
      if (x && y && w && h && std::isfinite(*w) && std::isfinite(*h) && *w > 0 && *h > 0) {
        if (size.width <= 0) size.width = *w;
        if (size.height <= 0) size.height = *h;
      }
    }
  }
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0 || size.height <= 0)
    return std::nullopt;
  return size;
}

}  // namespace platform
