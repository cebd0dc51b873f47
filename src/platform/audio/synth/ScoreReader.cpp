/*
 * Turns the JSON text of a sound source into a checked Score. The text is parsed under size and
 * depth limits, then one pass over the tree reads the global settings, the instruments, the tracks
 * and the events, in that order, since each step relies on values from earlier ones. Tracks and
 * events both append to the same note list, which is sorted by start time before the length is
 * worked out. The first bad field ends the reading with a ScoreError that names the source and the
 * field's path, so a half-filled Score is never returned.
 */
#include "platform/audio/synth/ScoreReader.h"

#include "platform/DataFile.h"
#include "platform/JsonLimits.h"
#include "platform/audio/synth/NotePattern.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

namespace platform::synth {

namespace {

using nlohmann::json;

// The messages in readScore spell out this limit and the depth below as "1 MiB" and "8 levels";
// change them together.
constexpr size_t MAX_FILE_BYTES = 1 << 20;
// Nothing lies inside more than 8 objects or arrays: every value, keys included, stands at
// level 9 at most (the top value at level 1), so an object or array at level 9 can only be empty.
constexpr JsonLimits LIMITS{.maxBytes = MAX_FILE_BYTES, .maxDepth = 9, .limitsEveryValue = true};
constexpr size_t MAX_NOTES = 200000;
// Bounds an event's times and the score's length; the tail comes on top. The message in score()
// spells out the 120.
constexpr double MAX_SECONDS = 120;

// Uniform in [-1, 1), a function of `key` and `salt` alone.
double unitNoise(uint64_t key, uint64_t salt) {
  // Unsigned arithmetic wraps on overflow by definition, so the same key and salt give the same
  // bits on every platform.
  uint64_t z = key * 0x9E3779B97F4A7C15ull + salt * 0xD1B54A32D192ED03ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly. Scaled by 2 / 2^53 they span 0 up to just under 2, so
  // the result reaches -1 but never 1.
  return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

std::string num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Holds nothing but the source name for messages; all that is read travels through return values
// or the Score passed in. The `path` arguments are the dotted position of the object being read,
// empty at the top level.
class Reader {
 public:
  explicit Reader(const std::string& source) : _source(source) {}

  // Being [[noreturn]], this lets callers use a value right after its check, and lets vowel() end
  // without a return.
  [[noreturn]] void fail(const std::string& path, const std::string& message) const {
    throw ScoreError(_source + ": " + path + ": " + message);
  }

  // Every key of `obj` must be one of `keys` (or "comment"): a misspelt field is an error,
  // not a silently ignored setting.
  void onlyKeys(const json& obj, const std::string& path, std::initializer_list<const char*> keys) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (it.key() == "comment") continue;
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        fail(join(path, it.key()), "unknown field");
    }
  }

  // The key must exist: at() would otherwise throw the JSON library's own exception instead of a
  // ScoreError, so callers test contains() first. The reference points into `parent`.
  const json& object(const json& parent, const char* key, const std::string& path) const {
    const json& v = parent.at(key);
    if (!v.is_object()) fail(join(path, key), "must be an object");
    return v;
  }

  // A missing key returns `fallback` without testing it against the range, which lets the tempo
  // use 0 for "not given" although its range starts at 20. Both bounds are themselves allowed.
  double number(const json& obj, const char* key, const std::string& path, double fallback, double lo,
                double hi) const {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // A key that is present with null or a quoted number is an error; it does not take the
    // fallback.
    if (!it->is_number()) fail(join(path, key), "must be a number");
    double v = it->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi)
      fail(join(path, key), "must be from " + num(lo) + " to " + num(hi) + ", not " + num(v));
    return v;
  }

  double required(const json& obj, const char* key, const std::string& path, double lo, double hi) const {
    if (!obj.contains(key)) fail(join(path, key), "is missing");
    // The 0 is never returned, because the key is known to be there.
    return number(obj, key, path, 0, lo, hi);
  }

  bool boolean(const json& obj, const char* key, const std::string& path, bool fallback) const {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) fail(join(path, key), "must be true or false");
    return it->get<bool>();
  }

  // Has no fallback: for an optional field the caller tests contains() first.
  std::string string(const json& obj, const char* key, const std::string& path) const {
    auto it = obj.find(key);
    if (it == obj.end()) fail(join(path, key), "is missing");
    if (!it->is_string()) fail(join(path, key), "must be a string");
    return it->get<std::string>();
  }

  // A pitch: a frequency in Hz or a note name ("A4").
  double pitch(const json& obj, const char* key, const std::string& path) const {
    auto it = obj.find(key);
    if (it == obj.end()) fail(join(path, key), "is missing");
    if (it->is_string()) {
      int midi = parseNoteName(it->get<std::string>());
      if (midi < 0) fail(join(path, key), "'" + it->get<std::string>() + "' is not a note name");
      // MIDI 69 is A4 at 440 Hz and twelve semitones double the frequency, so C4 (60) gives 440 ×
      // 2^(-9/12), about 261.6 Hz.
      return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }
    return number(obj, key, path, 0, 1, 20000);
  }

  static std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }

  Envelope envelope(const json& j, const std::string& path) const {
    onlyKeys(j, path, {"attack", "decay", "sustain", "release"});
    // The struct's own defaults serve as fallbacks, so a partial "env" changes just the fields it
    // names.
    Envelope e;
    // A minimum attack and release keep every note free of clicks at its edges.
    e.attack = number(j, "attack", path, e.attack, 0.001, 30);
    e.decay = number(j, "decay", path, e.decay, 0.001, 30);
    e.sustain = number(j, "sustain", path, e.sustain, 0, 1);
    e.release = number(j, "release", path, e.release, 0.002, 30);
    return e;
  }

  Filter filter(const json& j, const std::string& path) const {
    onlyKeys(j, path, {"type", "cutoff", "to", "time", "q", "keytrack"});
    Filter f;
    std::string type = string(j, "type", path);
    if (type == "lowpass")
      f.type = FilterType::Lowpass;
    else if (type == "highpass")
      f.type = FilterType::Highpass;
    else if (type == "bandpass")
      f.type = FilterType::Bandpass;
    else
      fail(join(path, "type"), "must be lowpass, highpass or bandpass, not '" + type + "'");
    f.cutoff = required(j, "cutoff", path, 20, 20000);
    // Falls back to the cutoff read just above, which means no sweep, so the cutoff has to be read
    // first.
    f.to = number(j, "to", path, f.cutoff, 20, 20000);
    f.time = number(j, "time", path, 0, 0, 60);
    f.q = number(j, "q", path, f.q, 0.3, 20);
    f.keytrack = number(j, "keytrack", path, 0, 0, 1);
    return f;
  }

  Instrument instrument(const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "must be an object");
    onlyKeys(j, path,
             {"wave", "pulseWidth", "voices", "detune", "spread", "noise", "gain", "note", "env", "filter",
              "pitch", "vibrato", "tremolo", "fm", "formant"});
    Instrument in;
    std::string wave = j.contains("wave") ? string(j, "wave", path) : "sine";
    if (wave == "sine")
      in.wave = Wave::Sine;
    else if (wave == "triangle")
      in.wave = Wave::Triangle;
    else if (wave == "saw")
      in.wave = Wave::Saw;
    else if (wave == "square")
      in.wave = Wave::Square;
    else if (wave == "noise")
      in.wave = Wave::Noise;
    else
      fail(join(path, "wave"), "must be sine, triangle, saw, square or noise, not '" + wave + "'");
    in.pulseWidth = number(j, "pulseWidth", path, 0.5, 0.05, 0.95);
    // The cast cuts 2.5 down to 2; the comparison below then sees that the written value differs
    // and refuses it.
    in.voices = static_cast<int>(number(j, "voices", path, 1, 1, 8));
    if (j.contains("voices") && j["voices"].get<double>() != in.voices)
      fail(join(path, "voices"), "must be a whole number");
    in.detune = number(j, "detune", path, 0, 0, 100);
    in.spread = number(j, "spread", path, 0, 0, 1);
    in.noise = number(j, "noise", path, 0, 0, 1);
    in.gain = number(j, "gain", path, 1, 0, 4);
    if (j.contains("note")) {
      const json& n = j["note"];
      // Only names are accepted here: a plain number such as 60 ends up as -1 and is refused like
      // a bad name.
      int midi = n.is_string() ? parseNoteName(n.get<std::string>()) : -1;
      if (midi < 0) fail(join(path, "note"), "must be a note name such as \"C4\"");
      in.note = midi;
    }
    if (j.contains("env")) in.env = envelope(object(j, "env", path), join(path, "env"));
    if (j.contains("filter")) in.filter = filter(object(j, "filter", path), join(path, "filter"));
    if (j.contains("pitch")) {
      std::string p = join(path, "pitch");
      const json& g = object(j, "pitch", path);
      onlyKeys(g, p, {"from", "time"});
      // pitch.to keeps its default of 0, and "to" is not an accepted key. A "from" of 12 starts an
      // octave above the note and slides down to it.
      in.pitch.from = required(g, "from", p, -96, 96);
      in.pitch.time = required(g, "time", p, 0.001, 30);
    }
    if (j.contains("vibrato")) {
      std::string p = join(path, "vibrato");
      const json& v = object(j, "vibrato", path);
      onlyKeys(v, p, {"rate", "depth", "delay"});
      in.vibratoRate = required(v, "rate", p, 0.1, 40);
      in.vibratoDepth = required(v, "depth", p, 0, 1200);
      in.vibratoDelay = number(v, "delay", p, 0, 0, 30);
    }
    if (j.contains("tremolo")) {
      std::string p = join(path, "tremolo");
      const json& v = object(j, "tremolo", path);
      onlyKeys(v, p, {"rate", "depth"});
      in.tremoloRate = required(v, "rate", p, 0.1, 200);
      in.tremoloDepth = required(v, "depth", p, 0, 1);
    }
    if (j.contains("fm")) {
      std::string p = join(path, "fm");
      const json& v = object(j, "fm", path);
      onlyKeys(v, p, {"ratio", "index", "to", "time"});
      // Relies on the wave having been read above; an instrument without "wave" counts as sine and
      // passes.
      if (in.wave != Wave::Sine) fail(p, "needs a sine wave");
      in.fm = true;
      in.fmRatio = required(v, "ratio", p, 0.01, 32);
      in.fmIndex.from = required(v, "index", p, 0, 50);
      // Without "to" the index stays at its starting value for the whole note.
      in.fmIndex.to = number(v, "to", p, in.fmIndex.from, 0, 50);
      in.fmIndex.time = number(v, "time", p, 0, 0, 60);
    }
    if (j.contains("formant")) {
      std::string p = join(path, "formant");
      const json& v = object(j, "formant", path);
      onlyKeys(v, p, {"vowel", "to", "time"});
      in.formant.on = true;
      in.formant.from = vowel(v, "vowel", p);
      in.formant.to = v.contains("to") ? vowel(v, "to", p) : in.formant.from;
      in.formant.time = number(v, "time", p, 0, 0, 60);
    }
    return in;
  }

  Vowel vowel(const json& j, const char* key, const std::string& path) const {
    const std::string v = string(j, key, path);
    static const std::pair<const char*, Vowel> vowels[] = {
        {"a", Vowel::A}, {"e", Vowel::E}, {"i", Vowel::I}, {"o", Vowel::O}, {"u", Vowel::U}};
    for (const auto& [name, value] : vowels)
      if (v == name) return value;
    fail(join(path, key), "must be a, e, i, o or u, not '" + v + "'");
  }

  // Looks the name up in the index built from "instruments", so that section must be complete
  // before any track or event is read. The result is a valid position in Score::instruments.
  int instrumentRef(const Score& s, const json& j, const std::string& path) const {
    std::string name = string(j, "instrument", path);
    auto it = s.instrumentIndex.find(name);
    if (it == s.instrumentIndex.end()) fail(join(path, "instrument"), "no instrument named '" + name + "'");
    return it->second;
  }

  // Fills the mix fields that tracks and events share. The mono check looks at whether "pan" is
  // present, not at its value, so even a pan of 0 is refused there.
  void sends(const Score& s, const json& j, const std::string& path, Note& n) const {
    n.volume = number(j, "volume", path, 1, 0, 4);
    n.pan = number(j, "pan", path, 0, -1, 1);
    // A pan in a mono source would do nothing, which is a mistake, not a setting.
    if (j.contains("pan") && s.channels == 1)
      fail(join(path, "pan"), "needs a stereo source (\"channels\": 2)");
    n.echoSend = number(j, "echo", path, 0, 0, 1);
    n.reverbSend = number(j, "reverb", path, 0, 0, 1);
  }

  // Turns one pattern into timed notes appended to the score, converting beats to seconds. A
  // `pieceBeats` of 0 means that no bars were given, and the pattern may then have any length.
  // `seed` and `trackIndex` only feed the humanize offsets.
  void track(Score& s, const json& j, const std::string& path, double tempo, double beatsPerBar,
             double pieceBeats, uint64_t seed, uint64_t trackIndex) const {
    if (!j.is_object()) fail(path, "must be an object");
    onlyKeys(
        j, path,
        {"instrument", "notes", "volume", "pan", "echo", "reverb", "transpose", "gate", "swing", "start",
         "humanize"});
    // Carries the settings common to the whole track; each note starts as a copy of it.
    Note proto;
    proto.instrument = instrumentRef(s, j, path);
    sends(s, j, path, proto);
    double transpose = number(j, "transpose", path, 0, -48, 48);
    if (transpose != std::round(transpose))
      fail(join(path, "transpose"), "must be a whole number of semitones");
    // Shortens the sounding time without moving the next note: one beat at tempo 120 with a gate
    // of 0.5 sounds for 0.25 s and still takes up 0.5 s.
    double gate = number(j, "gate", path, 1, 0.01, 1);
    double swing = number(j, "swing", path, 0, 0, 0.25);
    double startBeat = number(j, "start", path, 0, 0, 4096);
    double timing = 0, loudness = 0;
    if (j.contains("humanize")) {
      std::string p = join(path, "humanize");
      const json& h = object(j, "humanize", path);
      onlyKeys(h, p, {"timing", "velocity"});
      timing = number(h, "timing", p, 0, 0, 0.05);
      loudness = number(h, "velocity", p, 0, 0, 0.5);
    }
    std::string text = string(j, "notes", path);
    Pattern pattern;
    // The parser knows only the column within the pattern; rethrowing through fail() adds the
    // source and the track.
    try {
      pattern = parsePattern(text, beatsPerBar);
    } catch (const PatternError& e) {
      fail(join(path, "notes"), "column " + std::to_string(e.column) + ": " + e.what());
    }
    // pattern.beats includes rests, so trailing rests count too. The small tolerance absorbs
    // rounding in sums of fractional lengths such as thirds.
    if (pieceBeats > 0 && startBeat + pattern.beats > pieceBeats + 1e-6)
      fail(join(path, "notes"), num(startBeat + pattern.beats) + " beats, longer than the piece's " +
                                    num(pieceBeats) + " (bars × beatsPerBar)");
    const Instrument& ins = s.instruments[proto.instrument];
    double spb = 60.0 / tempo;
    for (const PatternNote& pn : pattern.notes) {
      Note n = proto;
      double beat = startBeat + pn.beat;
      // Swing delays the off-beat eighths, those with an odd count. With a swing of 0.1, beat 1.5
      // is eighth 3 and moves to 1.6, while beat 1 is eighth 2 and stays, as does beat 1.25, which
      // is no whole eighth. The count includes the track's start beat, so the grid is the piece's
      // and not the pattern's.
      double eighth = beat * 2;
      if (swing > 0 && std::fabs(eighth - std::round(eighth)) < 1e-6 &&
          static_cast<long>(std::round(eighth)) % 2)
        beat += swing;
      // A pitch of -1 stands for `x` and takes the instrument's own note; the transposition
      // applies to both kinds.
      double midi = (pn.midi < 0 ? ins.note : pn.midi) + transpose;
      n.start = beat * spb;
      n.length = pn.length * spb * gate;
      n.freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
      n.velocity = pn.velocity;
      if (timing > 0 || loudness > 0) {
        // A player's hand: each note a little off the grid and off its written level, the
        // same at every render (seeded by the piece, the track and the note).
        const uint64_t key = (seed * 1000003ull + trackIndex) * 1000003ull + s.notes.size();
        // The key holds the number of notes so far in the whole score, so the notes of a chord
        // differ, and adding a note to an earlier track changes the offsets of later ones. Salts 1
        // and 2 give timing and loudness separate draws. The floor of 0 keeps an early draw on the
        // first note from starting before the sound does.
        n.start = std::max(0.0, n.start + timing * unitNoise(key, 1));
        // A level of 0.8 with loudness 0.5 and a draw of -0.5 becomes 0.8 × 0.75 = 0.6. The clamp
        // keeps the result within 0.01 to 1.
        n.velocity = std::clamp(n.velocity * (1 + loudness * unitNoise(key, 2)), 0.01, 1.0);
      }
      if (n.freq > 20000) fail(join(path, "notes"), "a note above 20 kHz after transposing");
      s.notes.push_back(n);
    }
    // Counts the notes of earlier tracks as well, and is tested once this track's notes have been
    // added.
    if (s.notes.size() > MAX_NOTES)
      fail(join(path, "notes"), "more than " + std::to_string(MAX_NOTES) + " notes");
  }

  // Appends one note, or a series with "repeat". Times are in seconds throughout, so tempo and
  // swing have no effect here.
  void event(Score& s, const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "must be an object");
    onlyKeys(j, path,
             {"at", "instrument", "length", "freq", "to", "time", "velocity", "volume", "pan", "echo",
              "reverb", "repeat"});
    Note n;
    n.instrument = instrumentRef(s, j, path);
    sends(s, j, path, n);
    n.start = number(j, "at", path, 0, 0, MAX_SECONDS);
    n.length = required(j, "length", path, 0.001, MAX_SECONDS);
    n.freq = pitch(j, "freq", path);
    // 0 is Note's mark for "no sweep", and it stays 0 when a repeat multiplies it by its pitch
    // ratio.
    n.freqTo = j.contains("to") ? pitch(j, "to", path) : 0;
    // Without "time" the sweep lasts the whole note, so the length has to be read before this.
    n.freqTime = number(j, "time", path, n.length, 0.001, MAX_SECONDS);
    n.velocity = number(j, "velocity", path, 1, 0, 1);
    // These defaults make the loop below run once with a ratio of 1 and an unchanged velocity, so
    // a plain event needs no separate path.
    int count = 1;
    double every = 0, step = 0, fade = 1;
    if (j.contains("repeat")) {
      std::string p = join(path, "repeat");
      const json& r = object(j, "repeat", path);
      onlyKeys(r, p, {"count", "every", "step", "fade"});
      double c = required(r, "count", p, 1, 64);
      if (c != std::round(c)) fail(join(p, "count"), "must be a whole number");
      count = static_cast<int>(c);
      every = required(r, "every", p, 0.001, 10);
      step = number(r, "step", p, 0, -24, 24);
      fade = number(r, "fade", p, 1, 0.05, 2);
    }
    for (int k = 0; k < count; ++k) {
      Note m = n;
      // With a step of 12, an event at 440 Hz repeats at 880 and then 1760 Hz. A fade of 0.5 gives
      // levels of 1, 0.5 and 0.25; a fade above 1 grows instead, hence the cap on the velocity.
      double ratio = std::pow(2.0, k * step / 12.0);
      m.start = n.start + k * every;
      m.freq = n.freq * ratio;
      m.freqTo = n.freqTo * ratio;
      m.velocity = std::min(1.0, n.velocity * std::pow(fade, k));
      if (m.freq > 20000 || m.freqTo > 20000) fail(join(path, "repeat"), "steps a pitch above 20 kHz");
      s.notes.push_back(m);
    }
  }

  // Reads the whole source in dependency order: echo beats need the tempo, the stereo checks need
  // the channel count, and tracks and events need the instruments.
  Score score(const json& root) const {
    if (!root.is_object()) fail("(top)", "a source is a JSON object");
    onlyKeys(root, "",
             {"name", "tempo", "beatsPerBar", "bars", "loop", "peak", "channels", "tail", "echo", "reverb",
              "instruments", "tracks", "events", "seed"});
    Score s;
    s.source = _source;
    // Only checks that the name is a string; the value is not kept.
    if (root.contains("name")) string(root, "name", "");
    s.loop = boolean(root, "loop", "", false);
    s.peakDb = number(root, "peak", "", -3, -40, -1);
    double ch = number(root, "channels", "", 1, 1, 2);
    // The range test lets 1.5 through, so fractions are refused here.
    if (ch != 1 && ch != 2) fail("channels", "must be 1 or 2");
    s.channels = static_cast<int>(ch);
    s.tail = number(root, "tail", "", 0, 0, 30);
    const double seedValue = number(root, "seed", "", 1, 0, 1e9);
    if (seedValue != std::round(seedValue)) fail("seed", "must be a whole number");
    const auto seed = static_cast<uint64_t>(seedValue);
    bool hasTracks = root.contains("tracks");
    // 0 stands for "no tempo". Tracks and bars make it compulsory, so wherever pieceBeats is above
    // 0 the tempo is at least 20 and can be divided by.
    double tempo = 0;
    if (hasTracks || root.contains("bars"))
      tempo = required(root, "tempo", "", 20, 400);
    else
      tempo = number(root, "tempo", "", 0, 20, 400);
    double beatsPerBar = number(root, "beatsPerBar", "", 4, 1, 16);
    double bars = 0;
    if (s.loop && !root.contains("bars")) fail("bars", "is missing (a loop lasts a whole number of bars)");
    if (root.contains("bars")) {
      bars = number(root, "bars", "", 0, 1, 1024);
      if (bars != std::round(bars)) fail("bars", "must be a whole number");
    }
    // Stays 0 without "bars"; track() and the length below both read that as "no fixed length".
    double pieceBeats = bars * beatsPerBar;

    if (root.contains("echo")) {
      const json& e = object(root, "echo", "");
      onlyKeys(e, "echo", {"time", "beats", "feedback", "damp", "mix", "spread"});
      if (e.contains("beats")) {
        if (tempo <= 0) fail("echo.beats", "needs a tempo");
        if (e.contains("time")) fail("echo", "give time or beats, not both");
        // Half a beat at tempo 120 gives 0.5 × 60 / 120 = 0.25 s.
        s.echo.time = number(e, "beats", "echo", 0, 0.01, 16) * 60 / tempo;
      } else {
        s.echo.time = required(e, "time", "echo", 0.01, 4);
      }
      s.echo.feedback = number(e, "feedback", "echo", s.echo.feedback, 0, 0.9);
      s.echo.damp = number(e, "damp", "echo", s.echo.damp, 200, 20000);
      s.echo.mix = number(e, "mix", "echo", s.echo.mix, 0, 2);
      s.echo.spread = number(e, "spread", "echo", 0, 0, 1);
      if (e.contains("spread") && s.channels == 1) fail("echo.spread", "needs a stereo source (\"channels\": 2)");
    }
    if (root.contains("reverb")) {
      const json& r = object(root, "reverb", "");
      onlyKeys(r, "reverb", {"size", "damp", "mix"});
      s.reverb.size = required(r, "size", "reverb", 0, 1);
      s.reverb.damp = number(r, "damp", "reverb", s.reverb.damp, 0, 1);
      // The fallback is 1 although ReverbSettings starts at 0: naming a reverb at all turns it on.
      s.reverb.mix = number(r, "mix", "reverb", 1, 0, 2);
    }

    if (!root.contains("instruments")) fail("instruments", "is missing");
    const json& ins = object(root, "instruments", "");
    for (auto it = ins.begin(); it != ins.end(); ++it) {
      // "comment" is skipped at this level too, so no instrument can bear that name.
      if (it.key() == "comment") continue;
      // The size before the push is the position the new instrument will get, so this line must
      // come first.
      s.instrumentIndex[it.key()] = static_cast<int>(s.instruments.size());
      s.instruments.push_back(instrument(it.value(), "instruments." + it.key()));
    }
    if (s.instruments.empty()) fail("instruments", "names no instrument");
    // Checked here because instrument() does not know the channel count. Unlike pan, the value
    // decides: a spread of 0 is accepted in a mono source.
    for (const auto& [name, index] : s.instrumentIndex)
      if (s.instruments[static_cast<size_t>(index)].spread > 0 && s.channels == 1)
        fail("instruments." + name + ".spread", "needs a stereo source (\"channels\": 2)");

    if (hasTracks) {
      const json& tracks = root["tracks"];
      if (!tracks.is_array()) fail("tracks", "must be an array");
      // The track's position also feeds its humanize offsets, so reordering tracks changes them.
      for (size_t i = 0; i < tracks.size(); ++i)
        track(s, tracks[i], "tracks[" + std::to_string(i) + "]", tempo, beatsPerBar, pieceBeats, seed, i);
    }
    if (root.contains("events")) {
      const json& events = root["events"];
      if (!events.is_array()) fail("events", "must be an array");
      for (size_t i = 0; i < events.size(); ++i) event(s, events[i], "events[" + std::to_string(i) + "]");
    }
    // Also catches tracks that hold nothing but rests.
    if (s.notes.empty()) fail(hasTracks ? "tracks" : "events", "the source plays no note");

    // Stable, so notes that start together keep the order in which they were read, tracks before
    // events. It must follow the last append, and the loop check below needs the earliest note in
    // front.
    std::stable_sort(s.notes.begin(), s.notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    double lastEnd = 0;
    // Sorted by start, not by end: a long early note can outlast the last one, so all of them are
    // compared.
    for (const Note& n : s.notes) lastEnd = std::max(lastEnd, n.start + n.length);
    // Given bars fix the length for one-shots too: 8 bars of 4 beats at tempo 120 last 16 s,
    // whatever the notes do. Otherwise the last gate end counts, without its release.
    s.length = pieceBeats > 0 ? pieceBeats * 60 / tempo : lastEnd;
    if (s.length > MAX_SECONDS) fail(pieceBeats > 0 ? "bars" : "events", "the sound is longer than 120 s");
    if (s.loop) {
      double firstStart = s.notes.front().start;
      if (firstStart >= s.length) fail("tracks", "every note starts after the loop's end");
    }
    return s;
  }

 private:
  // A reference, not a copy: the string given to the constructor must outlive the Reader.
  const std::string& _source;
};

}  // namespace

// `sourceName` is used for messages and kept as Score::source. The fault kinds with a message of
// their own are tested first; whatever remains is reported as a syntax error.
Score readScore(std::string_view text, const std::string& sourceName) {
  Reader reader(sourceName);
  json root;
  const JsonFault fault = parseLimitedJson(text, LIMITS, root);
  if (fault.kind == JsonFault::Kind::TooLarge) reader.fail("(file)", "larger than 1 MiB");
  if (fault.kind == JsonFault::Kind::TooDeep) reader.fail("(file)", "nested deeper than 8 levels");
  if (fault.kind == JsonFault::Kind::Number) {
    size_t line = 1 + static_cast<size_t>(
                          std::count(text.begin(), text.begin() + std::min(fault.byte, text.size()), '\n'));
    reader.fail("(number)", fault.message + " (line " + std::to_string(line) + ")");
  }
  if (fault) {
    size_t line = 1 + static_cast<size_t>(
                          std::count(text.begin(), text.begin() + std::min(fault.byte, text.size()), '\n'));
    reader.fail("(syntax)", "not valid JSON near line " + std::to_string(line));
  }
  return reader.score(root);
}

// The path doubles as the source name. A file that cannot be read is reported as a ScoreError as
// well, in the same form as a bad field.
Score readScoreFile(const std::string& path) {
  std::string text;
  if (FileFault fault = readDataFile(path, MAX_FILE_BYTES, text))
    throw ScoreError(path + ": (file): " + fault.what);
  return readScore(text, path);
}

}  // namespace platform::synth
