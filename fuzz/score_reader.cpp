// The sound-score reader on any text: it accepts the text or throws a ScoreError naming the
// file; an accepted score has notes and a finite length within the limit.
#include "FuzzCheck.h"
#include "platform/audio/synth/ScoreReader.h"

#include <cmath>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto score = platform::synth::readScore(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz-score.json");
    FUZZ_CHECK(!score.notes.empty());
    FUZZ_CHECK(std::isfinite(score.length) && score.length >= 0 && score.length <= 120);
    for (const auto& n : score.notes) FUZZ_CHECK(std::isfinite(n.start) && std::isfinite(n.length));
  } catch (const platform::synth::ScoreError& e) {
    FUZZ_CHECK(std::string(e.what()).rfind("fuzz-score.json: ", 0) == 0);
  }
  return 0;
}
