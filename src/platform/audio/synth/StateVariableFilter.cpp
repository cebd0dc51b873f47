/*
 * Turns cutoff and q into the filter's coefficients, leaving its integrator state alone so that a
 * sweep can retune it mid-note without a restart.
 */
#include "platform/audio/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

void StateVariableFilter::set(FilterType type, double cutoff, double q, double sampleRate) {
  _type = type;
  double fc = std::clamp(cutoff, 20.0, 0.45 * sampleRate);
  double g = std::tan(std::numbers::pi * fc / sampleRate);
  _k = 1.0 / std::max(q, 0.3);
  _a1 = 1.0 / (1.0 + g * (g + _k));
  _a2 = g * _a1;
  _a3 = g * _a2;
}

}  // namespace platform::synth
