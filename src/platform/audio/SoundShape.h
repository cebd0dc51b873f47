#pragma once
// The gain curve every started sound plays through: a short fade-in from silence at its start,
// its gain (which may be above 1), and on a stop a short fade to silence (from the level the
// fade-in had reached: a sound stopped before its first frame is never heard), so that neither a
// start nor a stop clicks, whatever sample the sound is at. The mixer's audio thread applies
// it while the game's thread changes the gain or asks for the stop, so those two are atomic.
// The demo mix of a session applies the same curve, so it sounds as the game does.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr double FADE_IN_SECONDS = 0.008;  // every start
inline constexpr double FADE_OUT_SECONDS = 0.03;  // every stop
inline constexpr double MAX_SOUND_VOLUME = 4;     // a sound's own volume, before the master

class SoundShape {
 public:
  SoundShape(int sampleRate, double gain);
  void setGain(double gain) { _gain.store(static_cast<float>(gain)); }
  double gain() const { return _gain.load(); }
  // Starts the fade-out at the next frame the curve is applied to.
  void stop() { _stopping.store(true); }
  bool stopping() const { return _stopping.load(); }
  // The fade-out has run to its end: nothing more will be heard.
  bool silent() const { return _silent.load(); }
  // The factor for the next frame, advancing the curve by one frame.
  float next();
  // Applies the curve to the next `frames` frames of interleaved samples.
  void apply(int16_t* samples, size_t frames, int channels);
  void apply(float* samples, size_t frames, int channels);

 private:
  std::atomic<float> _gain;
  std::atomic<bool> _stopping{false};
  std::atomic<bool> _silent{false};
  size_t _fadeIn, _fadeOut;
  size_t _frame = 0;     // frames since the start
  size_t _outFrame = 0;  // frames since the fade-out began
  size_t _heldFrame = 0; // the fade-in's frame when the stop came
  float _current = 0;    // the gain in force, moving towards _gain without steps
  float _step;           // largest change of _current per frame
};

}  // namespace platform
