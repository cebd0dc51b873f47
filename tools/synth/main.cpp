// wickfen-synth: renders the game's sound sources (docs/sound-format.md) to WAV files.
//
//   wickfen-synth [-v] IN.json OUT.wav
//   wickfen-synth [-v] --dir IN_DIR OUT_DIR     every IN_DIR/*.json to OUT_DIR/<name>.wav
//   wickfen-synth --measure IN_DIR              a table of how loud each sound is heard
//   wickfen-synth --mix SOUNDS.log IN_DIR OUT.wav [FROM TO]
//                                               a session's sounds (wickfen --sound-log) as one WAV,
//                                               whole or from FROM to TO s, and how loud its parts are
//
// -v prints each sound's length, peak and RMS level and, for loops, the jump across the seam.
// Exits 1 with a message naming the file and the field when a source is bad.
#include "platform/audio/Limiter.h"
#include "platform/audio/SoundLog.h"
#include "platform/audio/synth/Loudness.h"
#include "platform/audio/synth/ScoreReader.h"
#include "platform/audio/synth/SessionMix.h"
#include "platform/audio/synth/Synthesizer.h"
#include "platform/audio/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace synth = platform::synth;

// Takes a level on the 16-bit sample scale, where 32768 is 0 dBFS: 16384 gives 20 * log10(0.5),
// about -6.0. Zero has no logarithm, so silence prints as -999.
double dbfs(double v) { return v > 0 ? 20 * std::log10(v / 32768.0) : -999; }

// One pass over the interleaved samples gathers the peak, the sum of squares and the sum of steps.
// Peak and RMS pool all channels, so a stereo sound gets one figure for both.
void report(const std::string& name, const synth::PcmSound& pcm) {
  double peak = 0, sum = 0, stepSum = 0;
  const auto& s = pcm.samples;
  const size_t ch = static_cast<size_t>(pcm.channels);
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(s[i])));
    sum += static_cast<double>(s[i]) * s[i];
    // A step is the change within one channel from one frame to the next, so the sample to compare
    // with lies ch places back. The first frame has no predecessor and is skipped.
    if (i >= ch) stepSum += std::fabs(static_cast<double>(s[i]) - s[i - ch]);
  }
  // An empty sound would divide by zero here; it gets 0, which dbfs() turns into -999.
  double rms = s.empty() ? 0 : std::sqrt(sum / s.size());
  std::printf("%-16s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS", name.c_str(), pcm.seconds(), dbfs(peak),
              dbfs(rms));
  // Needing more than two frames keeps the unsigned s.size() - ch above zero, both as an index and
  // as a divisor.
  if (pcm.loops && s.size() > 2 * ch) {
    // When a loop wraps, the last frame is followed by the first. The jump is taken on the first
    // channel only, and the mean step beside it gives the scale: a seam near the mean step is no
    // bigger than the sound's ordinary movement.
    double seam = std::fabs(static_cast<double>(s[0]) - s[s.size() - ch]);
    std::printf("  seam %.0f (mean step %.1f)", seam, stepSum / (s.size() - ch));
  }
  std::printf("\n");
}

// Errors from reading, rendering or writing are left to main(), which prints them and exits 1. The
// report comes after the write, so a printed line means writeWavFile() returned.
void renderOne(const fs::path& in, const fs::path& out, bool verbose) {
  synth::PcmSound pcm = synth::render(synth::readScoreFile(in.string()));
  synth::writeWavFile(out.string(), pcm);
  if (verbose) report(in.stem().string(), pcm);
}

// Returns 2, so a wrong command line can be told from a failed run, which exits 1. The help flags
// print the same text but discard this value and exit 0.
int usage() {
  std::cerr << "usage: wickfen-synth [-v] IN.json OUT.wav\n"
               "       wickfen-synth [-v] --dir IN_DIR OUT_DIR\n"
               "       wickfen-synth --measure IN_DIR\n"
               "       wickfen-synth --mix SOUNDS.log IN_DIR OUT.wav [FROM TO]\n";
  return 2;
}

// Looks at the directory itself, not its subdirectories, and matches the extension exactly, so
// "a.JSON" is passed over.
std::vector<fs::path> sourcesIn(const fs::path& dir) {
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") sources.push_back(e.path());
  // directory_iterator gives no fixed order; sorting keeps tables and batch runs in the same order
  // each time.
  std::sort(sources.begin(), sources.end());
  if (sources.empty()) throw std::runtime_error(dir.string() + ": no .json sources");
  return sources;
}

// How each sound is heard: integrated loudness, its loudest 50 ms and 3 s, its loudness on a
// phone (below 200 Hz lost, a 4th-order high-pass) and its energy below 60 Hz (4th-order low-pass).
int measure(const fs::path& dir) {
  // The column widths here must match those of the row format below, or the table goes out of
  // line.
  std::printf("%-16s %7s %7s %7s %7s %7s %7s %6s %3s\n", "sound", "s", "peak", "LUFS", "50ms", "3s", "phone",
              "<60Hz", "ch");
  for (const fs::path& src : sourcesIn(dir)) {
    synth::PcmSound pcm = synth::render(synth::readScoreFile(src.string()));
    auto ch = synth::toChannels(pcm);
    // These are float samples with full scale at 1.0, so the peak needs no division by 32768 as in
    // dbfs(). The 1e-9 floor applied when printing shows silence as -180 dB.
    double peak = 0;
    for (const auto& x : ch)
      for (float v : x) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    synth::LoudnessTrace trace(ch, pcm.sampleRate, pcm.loops);
    std::vector<std::vector<float>> phone = synth::throughSmallSpeaker(ch, pcm.sampleRate);
    double lowShare = 100 * synth::energyBelow(ch, pcm.sampleRate, 60);
    std::printf("%-16s %7.2f %7.1f %7.1f %7.1f %7.1f %7.1f %5.0f%% %3d\n", src.stem().string().c_str(),
                pcm.seconds(), 20 * std::log10(std::max(peak, 1e-9)), trace.integrated(), trace.loudest(0.05),
                trace.loudest(3), synth::LoudnessTrace(phone, pcm.sampleRate, pcm.loops).integrated(),
                lowShare, pcm.channels);
  }
  return 0;
}

// Renders a session's sounds from their sources into one WAV and says how loud its parts are.
// The part of a mix from `from` to `to` s.
std::vector<std::vector<float>> slice(std::vector<std::vector<float>> m, double from, double to, int rate) {
  for (auto& x : m) {
    // Both ends are clamped to the channel, and b is never less than a, so a reversed or late
    // range gives an empty channel. With 2 s at 44100 Hz, 1.5 to 3 s gives a = 66150 and b =
    // 88200, the last half second.
    size_t a = std::min(x.size(), static_cast<size_t>(std::max(0.0, from) * rate));
    size_t b = std::min(x.size(), std::max(a, static_cast<size_t>(std::max(0.0, to) * rate)));
    // The new vector is built in full from x before it replaces x, so the iterators stay valid
    // while they are read.
    x = std::vector<float>(x.begin() + static_cast<std::ptrdiff_t>(a),
                           x.begin() + static_cast<std::ptrdiff_t>(b));
  }
  return m;
}

// Renders each played sound, mixes the whole session, limits it, and only then cuts out the part
// to write and measure.
int mix(const std::string& logPath, const fs::path& dir, const std::string& out, double from, double to) {
  std::string error;
  auto log = platform::readSoundLog(logPath, error);
  if (!log) throw std::runtime_error(error);
  // Keyed by name, so a sound played many times is rendered once. The lookups below hand out
  // pointers into this map, so it must not change while a mix is being made.
  std::map<std::string, synth::PcmSound> rendered;
  for (const auto& e : log->events)
    if (e.kind == platform::NullAudioBackend::Event::Kind::Play && !rendered.count(e.name)) {
      fs::path src = dir / (e.name + ".json");
      if (fs::exists(src))
        rendered.emplace(e.name, synth::render(synth::readScoreFile(src.string())));
      else
        std::cerr << "wickfen-synth: no source for '" << e.name << "'; its plays are left out\n";
    }
  // Builds a lookup for one half of the session: names starting with "music-" or the rest. A null
  // result leaves a name out, so "music-a" is null when music is false. The flag is captured by
  // value because the inner lambda outlives this call's parameter.
  auto only = [&](bool music) {
    return [&rendered, music](const std::string& name) -> const synth::PcmSound* {
      if ((name.rfind("music-", 0) == 0) != music) return nullptr;
      auto it = rendered.find(name);
      return it == rendered.end() ? nullptr : &it->second;
    };
  };
  auto all = [&rendered](const std::string& name) -> const synth::PcmSound* {
    auto it = rendered.find(name);
    return it == rendered.end() ? nullptr : &it->second;
  };
  const int rate = 44100;
  // Without a range main() passes 1e9 as the end, which becomes the session's length here.
  to = std::min(to, log->length);
  // Through the output's limiter, as the game plays it.
  auto whole = synth::mixSession(*log, all, rate);
  // Taken before limitRecording() changes the mix in place. slice() works on a copy here, as the
  // full mix is still needed.
  double rawPeak = 0;
  for (const auto& x : slice(whole, from, to, rate))
    for (float v : x) rawPeak = std::max(rawPeak, static_cast<double>(std::fabs(v)));
  // The limiter runs over the whole session before the cut, so a part is written with the same
  // gain it has in the full mix.
  const double lowestGain = platform::limitRecording(whole, rate);
  whole = slice(std::move(whole), from, to, rate);
  size_t clipped = 0;
  synth::PcmSound pcm = synth::toPcm(whole, rate, clipped);
  synth::writeWavFile(out, pcm);
  // The whole mix is measured after the limiter, but music and effects are mixed again on their
  // own without it, so their figures need not add up to the first. The false marks them as not
  // looping.
  synth::LoudnessTrace mixTrace(whole, rate, false),
      music(slice(synth::mixSession(*log, only(true), rate), from, to, rate), rate, false),
      effects(slice(synth::mixSession(*log, only(false), rate), from, to, rate), rate, false);
  double peak = 0;
  for (const auto& x : whole)
    for (float v : x) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  // The limiter's gain is a factor, printed as a positive reduction: 0.5 shows as 6.0 dB.
  std::printf("%s: %.1f s from %.1f s, %zu sounds started, peak %.1f dBFS (%.1f before the limiter, "
              "which took %.1f dB at most), %zu samples clipped\n",
              out.c_str(), to - from, from,
              static_cast<size_t>(std::count_if(
                  log->events.begin(), log->events.end(),
                  [](const auto& e) { return e.kind == platform::NullAudioBackend::Event::Kind::Play; })),
              20 * std::log10(std::max(peak, 1e-9)), 20 * std::log10(std::max(rawPeak, 1e-9)),
              -20 * std::log10(lowestGain), clipped);
  std::printf(
      "  whole mix %6.1f LUFS   music %6.1f LUFS (loudest 3 s %6.1f)   effects %6.1f LUFS (loudest 50 ms "
      "%6.1f)\n",
      mixTrace.integrated(), music.integrated(), music.loudest(3), effects.integrated(),
      effects.loudest(0.05));
  return 0;
}

}  // namespace

// The measure and mix modes are picked first, by their leading word and exact argument count;
// other command lines go on to the flag loop and the render modes.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "--measure") return measure(args[1]);
    if (args.size() == 4 && args[0] == "--mix") return mix(args[1], args[2], args[3], 0, 1e9);
    // std::stod throws on text that is not a number, so it sits inside the try and ends in exit 1.
    if (args.size() == 6 && args[0] == "--mix")
      return mix(args[1], args[2], args[3], std::stod(args[4]), std::stod(args[5]));
  } catch (const std::exception& e) {
    std::cerr << "wickfen-synth: " << e.what() << '\n';
    return 1;
  }
  bool verbose = false, dir = false;
  std::vector<std::string> paths;
  // Flags may stand anywhere among the paths; what matters is the order of the two paths, input
  // then output.
  for (const std::string& a : args) {
    if (a == "-v")
      verbose = true;
    else if (a == "--dir")
      dir = true;
    else if (a == "-h" || a == "--help")
      return usage(), 0;
    else
      paths.push_back(a);
  }
  if (paths.size() != 2) return usage();
  try {
    if (!dir) {
      renderOne(paths[0], paths[1], verbose);
      return 0;
    }
    // Listed before the output directory is made, so an input directory without sources fails
    // without leaving a new one behind.
    std::vector<fs::path> sources = sourcesIn(paths[0]);
    fs::create_directories(paths[1]);
    // The first bad source ends the run; WAV files already written for earlier names stay.
    for (const fs::path& src : sources)
      renderOne(src, fs::path(paths[1]) / (src.stem().string() + ".wav"), verbose);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "wickfen-synth: " << e.what() << '\n';
    return 1;
  }
}
