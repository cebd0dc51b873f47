/*
 * Parses a text notation into timed notes. The text is cut into tokens, and a Reader walks them
 * with a running beat, calling itself for bracketed groups and appending notes as it goes. Current
 * beat and note length are shared by all nesting levels, so what a group changes carries on after
 * it. Errors are thrown as PatternError with the column of the token at fault.
 */
#include "platform/audio/synth/NotePattern.h"

#include <charconv>
#include <cmath>

namespace platform::synth {

namespace {

constexpr size_t MAX_NOTES = 100000;  // after repeats; far above any real track
constexpr int MAX_REPEAT = 256;
constexpr double EPS = 1e-9;

// The text is a view into the caller's string, which must outlive the parsing.
struct Token {
  std::string_view text;
  size_t column;  // from 1
};

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
      ++i;
    } else if (c == '|' || c == '[') {
      out.push_back({s.substr(i, 1), i + 1});
      ++i;
    } else {
      size_t j = i + 1;
      // A closing bracket ends the token before it but starts one of its own, so "C4]x2" becomes
      // "C4" and "]x2", with the repeat count attached.
      while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r' && s[j] != ',' &&
             s[j] != '|' && s[j] != '[' && s[j] != ']')
        ++j;
      out.push_back({s.substr(i, j - i), i + 1});
      i = j;
    }
  }
  return out;
}

bool parseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "1.5x" fails. The finite check is needed because from_chars
  // also accepts "inf" and "nan".
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// "1", "0.5", "3/4".
bool parseLength(std::string_view s, double& out) {
  size_t slash = s.find('/');
  if (slash == std::string_view::npos) return parseNumber(s, out);
  double a = 0, b = 0;
  if (!parseNumber(s.substr(0, slash), a) || !parseNumber(s.substr(slash + 1), b) || b == 0) return false;
  out = a / b;
  return true;
}

class Reader {
 public:
  Reader(std::vector<Token> tokens, double beatsPerBar) : _tokens(std::move(tokens)), _bar(beatsPerBar) {}

  Pattern run() {
    size_t end = walk(0, false);
    if (end != _tokens.size()) throw PatternError("']' without a matching '['", _tokens[end].column);
    _out.beats = _beat;
    return std::move(_out);
  }

 private:
  // Reads tokens from `i` until the end or (inside a group) the closing ']'; returns the
  // index of the closing token or the end.
  size_t walk(size_t i, bool inGroup) {
    while (i < _tokens.size()) {
      const Token& t = _tokens[i];
      if (t.text == "|") {
        // Lengths such as 1/3 do not add up exactly, so a bar line may be off by a millionth of a
        // bar. With 4 beats per bar, beat 8 passes and beat 7.5 (1.875 bars) throws.
        double bars = _beat / _bar;
        if (std::fabs(bars - std::round(bars)) > EPS * 1000)
          throw PatternError(
              "bar line at beat " + fmt(_beat) + ", not on a whole bar of " + fmt(_bar) + " beats", t.column);
        ++i;
      } else if (t.text == "[") {
        // The first walk both plays the group and finds its end, since the repeat count stands
        // after it.
        size_t close = walk(i + 1, true);
        if (close >= _tokens.size()) throw PatternError("'[' is never closed", t.column);
        int count = repeatCount(_tokens[close]);
        // Repeats read the tokens again from the current beat, and the note length is not
        // restored: in "[C4 E4:2]x2" the second C4 lasts 2 beats.
        for (int k = 1; k < count; ++k) walk(i + 1, true);
        i = close + 1;
      } else if (t.text[0] == ']') {
        if (!inGroup) throw PatternError("']' without a matching '['", t.column);
        return i;
      } else {
        note(t);
        ++i;
      }
    }
    return i;
  }

  static int repeatCount(const Token& t) {
    std::string_view s = t.text.substr(1);
    if (s.empty()) return 1;
    int n = 0;
    // Accepts "]x4" and "]*4"; "]x" without a number falls through to the error.
    if ((s[0] == 'x' || s[0] == '*') && s.size() > 1) {
      auto [p, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), n);
      if (ec == std::errc() && p == s.data() + s.size() && n >= 1 && n <= MAX_REPEAT) return n;
    }
    throw PatternError("a group closes with ']' or ']xN' (N from 1 to " + std::to_string(MAX_REPEAT) +
                           "), not '" + std::string(t.text) + "'",
                       t.column);
  }

  void note(const Token& t) {
    std::string_view s = t.text;
    std::string_view pitches = s, len, vel;
    size_t at = s.find('@');
    if (at != std::string_view::npos) {
      vel = s.substr(at + 1);
      pitches = s.substr(0, at);
    }
    size_t colon = pitches.find(':');
    if (colon != std::string_view::npos) {
      len = pitches.substr(colon + 1);
      pitches = pitches.substr(0, colon);
    }
    if (colon != std::string_view::npos) {
      double l = 0;
      if (!parseLength(len, l) || l <= 0 || l > 1024)
        throw PatternError("length '" + std::string(len) + "' is not a number of beats above 0", t.column);
      // The length stays for the tokens that follow, while the velocity goes back to 1 for each.
      // "C4:0.5 D4 E4:2" starts notes at beats 0, 0.5 and 1 and ends at 3.
      _length = l;
    }
    double velocity = 1;
    if (at != std::string_view::npos) {
      if (!parseNumber(vel, velocity) || velocity <= 0 || velocity > 1)
        throw PatternError("velocity '" + std::string(vel) + "' is not a number in (0, 1]", t.column);
    }
    if (pitches.empty()) throw PatternError("'" + std::string(s) + "' names no note", t.column);
    // A rest adds no note but still moves the beat on below.
    if (pitches != "r") {
      size_t start = 0;
      // Allowing start to equal the size gives "C4+" an empty last name, which is then refused
      // instead of ignored.
      while (start <= pitches.size()) {
        size_t plus = pitches.find('+', start);
        std::string_view one = pitches.substr(start, plus == std::string_view::npos ? plus : plus - start);
        // An "x" is stored with midi -1, the same value that marks a bad name, so the check below
        // must tell them apart by the text.
        int midi = one == "x" ? -1 : parseNoteName(one);
        if (midi < 0 && one != "x")
          throw PatternError("'" + std::string(one) + "' is not a note (C4, F#3, Bb2, x or r)", t.column);
        if (_out.notes.size() >= MAX_NOTES) throw PatternError("more than 100000 notes", t.column);
        _out.notes.push_back({_beat, _length, midi, velocity});
        if (plus == std::string_view::npos) break;
        start = plus + 1;
      }
    }
    // The beat moves once per token, so the notes of a chord start together.
    _beat += _length;
  }

  static std::string fmt(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
  }

  std::vector<Token> _tokens;
  double _bar;
  double _beat = 0;
  double _length = 1;
  Pattern _out;
};

}  // namespace

// Returns the MIDI number, or -1 if the name is malformed or out of range. "C4" gives 12 × 5 + 0 =
// 60 and "Bb2" gives 12 × 3 + 10 = 46.
int parseNoteName(std::string_view name) {
  if (name.size() < 2) return -1;
  static constexpr int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return -1;
  int semitone = SEMITONE[letter - 'A'];
  size_t i = 1;
  // A sharp or flat may leave the octave's 0 to 11: "Cb4" gives 59, the same as "B3". The range
  // check at the end covers the extremes.
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  int octave = 0;
  auto [p, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  if (ec != std::errc() || p != name.data() + name.size() || i == name.size()) return -1;
  int midi = 12 * (octave + 1) + semitone;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

Pattern parsePattern(std::string_view text, double beatsPerBar) {
  return Reader(tokenize(text), beatsPerBar).run();
}

}  // namespace platform::synth
