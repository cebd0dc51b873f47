#include "platform/audio/SoundShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double GAIN_GLIDE_SECONDS = 0.005;  // a volume change glides over this, never steps
}

SoundShape::SoundShape(int sampleRate, double gain)
    : _gain(static_cast<float>(gain)),
      _fadeIn(std::max<size_t>(1, static_cast<size_t>(std::lround(FADE_IN_SECONDS * sampleRate)))),
      _fadeOut(std::max<size_t>(1, static_cast<size_t>(std::lround(FADE_OUT_SECONDS * sampleRate)))),
      _current(static_cast<float>(gain)),
      _step(static_cast<float>(1.0 / std::max(1.0, GAIN_GLIDE_SECONDS * sampleRate))) {}

float SoundShape::next() {
  if (_silent.load(std::memory_order_relaxed)) return 0;
  const float target = _gain.load(std::memory_order_relaxed);
  _current = target > _current ? std::min(target, _current + _step) : std::max(target, _current - _step);
  const bool stopping = _stopping.load(std::memory_order_relaxed);
  // A stop during the fade-in holds the level it has reached and falls from there: a sound
  // stopped before it was heard at all (started and stopped in the same frame) stays silent.
  if (stopping && _outFrame == 0) _heldFrame = _frame > 0 ? std::min(_frame - 1, _fadeIn) : 0;
  const size_t rise = stopping ? _heldFrame : _frame;
  if (stopping && rise == 0) {
    _silent.store(true);
    return 0;
  }
  float f = _current;
  if (rise < _fadeIn) f *= static_cast<float>(rise) / static_cast<float>(_fadeIn);
  ++_frame;
  if (stopping) {
    if (_outFrame >= _fadeOut) {
      _silent.store(true);
      return 0;
    }
    f *= 1.0f - static_cast<float>(_outFrame) / static_cast<float>(_fadeOut);
    ++_outFrame;
  }
  return f;
}

void SoundShape::apply(int16_t* samples, size_t frames, int channels) {
  for (size_t n = 0; n < frames; ++n) {
    float f = next();
    for (int c = 0; c < channels; ++c) {
      int16_t& s = samples[n * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      s = static_cast<int16_t>(std::clamp(std::lround(s * f), -32768L, 32767L));
    }
  }
}

void SoundShape::apply(float* samples, size_t frames, int channels) {
  for (size_t n = 0; n < frames; ++n) {
    float f = next();
    for (int c = 0; c < channels; ++c)
      samples[n * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= f;
  }
}

}  // namespace platform
