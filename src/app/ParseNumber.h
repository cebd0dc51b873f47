#pragma once
// Whole numbers in the text of flags and session logs: the full text, in range, no sign '+'.
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

template <class T>
std::optional<T> parseWhole(std::string_view s, T lo, T hi) {
  T v{};
  if (s.empty() || s.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}
