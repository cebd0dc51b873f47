// wickfen-synth: renders the game's sound sources (docs/sound-format.md) to WAV files.
//
//   wickfen-synth [-v] IN.json OUT.wav
//   wickfen-synth [-v] --dir IN_DIR OUT_DIR     every IN_DIR/*.json to OUT_DIR/<name>.wav
//
// -v prints each sound's length, peak and RMS level and, for loops, the jump across the seam.
// Exits 1 with a message naming the file and the field when a source is bad.
#include "platform/audio/synth/ScoreReader.h"
#include "platform/audio/synth/Synthesizer.h"
#include "platform/audio/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace synth = platform::synth;

double dbfs(double v) { return v > 0 ? 20 * std::log10(v / 32768.0) : -999; }

void report(const std::string& name, const synth::PcmSound& pcm) {
  double peak = 0, sum = 0, stepSum = 0;
  const auto& s = pcm.samples;
  const size_t ch = static_cast<size_t>(pcm.channels);
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(s[i])));
    sum += static_cast<double>(s[i]) * s[i];
    if (i >= ch) stepSum += std::fabs(static_cast<double>(s[i]) - s[i - ch]);
  }
  double rms = s.empty() ? 0 : std::sqrt(sum / s.size());
  std::printf("%-16s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS", name.c_str(), pcm.seconds(), dbfs(peak),
              dbfs(rms));
  if (pcm.loops && s.size() > 2 * ch) {
    double seam = std::fabs(static_cast<double>(s[0]) - s[s.size() - ch]);
    std::printf("  seam %.0f (mean step %.1f)", seam, stepSum / (s.size() - ch));
  }
  std::printf("\n");
}

void renderOne(const fs::path& in, const fs::path& out, bool verbose) {
  synth::PcmSound pcm = synth::render(synth::readScoreFile(in.string()));
  synth::writeWavFile(out.string(), pcm);
  if (verbose) report(in.stem().string(), pcm);
}

int usage() {
  std::cerr << "usage: wickfen-synth [-v] IN.json OUT.wav\n"
               "       wickfen-synth [-v] --dir IN_DIR OUT_DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool verbose = false, dir = false;
  std::vector<std::string> paths;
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
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator(paths[0]))
      if (e.is_regular_file() && e.path().extension() == ".json") sources.push_back(e.path());
    std::sort(sources.begin(), sources.end());
    if (sources.empty()) {
      std::cerr << paths[0] << ": no .json sources\n";
      return 1;
    }
    fs::create_directories(paths[1]);
    for (const fs::path& src : sources)
      renderOne(src, fs::path(paths[1]) / (src.stem().string() + ".wav"), verbose);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "wickfen-synth: " << e.what() << '\n';
    return 1;
  }
}
