#pragma once
// Reads a sound source (JSON, docs/sound-format.md) into a Score, checking every field once.
// Any problem throws ScoreError naming the source and the field.
#include "platform/audio/synth/Score.h"

#include <string>
#include <string_view>

namespace platform::synth {

// `sourceName` is used in messages only (usually the file's name).
Score readScore(std::string_view text, const std::string& sourceName);

// Reads a file (at most 1 MiB); an unreadable file is a ScoreError too.
Score readScoreFile(const std::string& path);

}  // namespace platform::synth
