#pragma once
// A two-pole state-variable filter (trapezoidal integration, so it stays stable and keeps its
// tuning up to near Nyquist while the cutoff moves). Low-, high- and band-pass outputs; the
// band-pass is scaled to unity gain at its centre.
#include "platform/audio/synth/Score.h"

namespace platform::synth {

class StateVariableFilter {
 public:
  // Cutoff in Hz (clamped to 20 Hz .. 0.45 × sampleRate), q from 0.3 upwards.
  void set(FilterType type, double cutoff, double q, double sampleRate);
  double process(double x) {
    double v3 = x - _ic2;
    double v1 = _a1 * _ic1 + _a2 * v3;
    double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    switch (_type) {
      case FilterType::Lowpass:
        return v2;
      case FilterType::Highpass:
        return x - _k * v1 - v2;
      case FilterType::Bandpass:
        return _k * v1;
      case FilterType::None:
        break;
    }
    return x;
  }

 private:
  FilterType _type = FilterType::None;
  double _k = 1.414, _a1 = 0, _a2 = 0, _a3 = 0;
  double _ic1 = 0, _ic2 = 0;
};

}  // namespace platform::synth
