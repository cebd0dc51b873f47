/*
 * Renders one note by running oscillators, formants, filter and envelope frame by frame and adding
 * the result to the shared bus. Slow controls such as pitch and cutoff are refreshed once per
 * block, starting with frame 0, while phases, noise and the envelope advance every frame. The
 * constructor works out the note's length beforehand, so a caller can size the bus before mixing.
 * All running state is local to the mixing call, so repeating it adds the same samples again.
 */
#include "platform/audio/synth/Voice.h"

#include "platform/audio/synth/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

constexpr int TABLE_SIZE = 4096;
constexpr int BLOCK = 32;  // frames between updates of pitch, vibrato, FM index and filter
constexpr double MIDDLE_C = 261.6256;
constexpr double CURVE = 5;  // decay and release fall as e^(-5 t / time), landing on target
// About 0.0067. The envelope subtracts this remainder and rescales, so a fall lands exactly on its
// target instead of stopping just short.
const double CURVE_END = std::exp(-CURVE);
const int MAX_UNISON = 8;

// The extra entry repeats the start of the cycle, so interpolating from index 4095 can read its
// right-hand neighbour. The table is built once, on first use.
const std::array<float, TABLE_SIZE + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, TABLE_SIZE + 1> t{};
    for (int i = 0; i <= TABLE_SIZE; ++i)
      t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / TABLE_SIZE));
    return t;
  }();
  return table;
}

// sin(2π × phase), phase in cycles (any real number).
inline double sine(const std::array<float, TABLE_SIZE + 1>& t, double phase) {
  double p = (phase - std::floor(phase)) * TABLE_SIZE;
  int i = static_cast<int>(p);
  double f = p - i;
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limited step correction for a wave that jumps at phase 0 (dt: phase step per frame).
inline double polyBlep(double t, double dt) {
  // Just after the jump the correction runs from -1 up to 0; just before it, from 0 up to 1.
  // Elsewhere it is zero, so only frames within one step of the jump change.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A xorshift generator with a multiplied output. Its state must never be zero, since shifts and
// XORs would then yield zero for ever.
class Noise {
 public:
  explicit Noise(uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (_s == 0) _s = 1;
  }
  double next() {  // uniform in [-1, 1)
    _s ^= _s >> 12;
    _s ^= _s << 25;
    _s ^= _s >> 27;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2/2^53 before
    // shifting the range down by 1.
    return static_cast<double>((_s * 0x2545F4914F6CDD1Dull) >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  uint64_t _s;
};

// The first three formants of each vowel (Hz), their levels and widths (Hz), after the
// classic measurements of sung vowels.
struct VowelShape {
  double freq[3];
  double gain[3];
};
constexpr VowelShape VOWELS[] = {
    {{800, 1150, 2900}, {1, 0.5, 0.1}},   // a
    {{400, 1600, 2700}, {1, 0.3, 0.15}},  // e
    {{270, 2300, 3000}, {1, 0.2, 0.15}},  // i
    {{450, 800, 2830}, {1, 0.35, 0.06}},  // o
    {{325, 700, 2530}, {1, 0.2, 0.05}},   // u
};
constexpr double FORMANT_WIDTH[3] = {90, 110, 150};

// Where a glide stands `t` seconds in: 0 at the start, 1 once `time` has passed.
inline double progress(double t, double time) { return time > 0 ? std::min(t / time, 1.0) : 1.0; }

}  // namespace

// Keeps references to the instrument and the note, so both must outlive the voice.
Voice::Voice(const Instrument& instrument, const Note& note, int sampleRate, uint64_t seed)
    : _ins(instrument), _note(note), _rate(sampleRate), _seed(seed) {
  const Envelope& e = instrument.env;
  _gateFrames = static_cast<size_t>(std::lround(note.length * sampleRate));
  size_t release = static_cast<size_t>(std::lround(e.release * sampleRate)) + 1;
  size_t natural = static_cast<size_t>(std::lround((e.attack + e.decay) * sampleRate)) + 1;
  // With no sustain, a note that decays before its gate closes ends there: 0.01 s attack and 0.2 s
  // decay at 44100 Hz give 9262 frames, even if the note is held for 0.5 s. Otherwise the release
  // follows the gate.
  _frames = e.sustain <= 0 && natural <= _gateFrames ? natural : _gateFrames + release;
}

void Voice::mixInto(Bus& bus, size_t start) const {
  const size_t busFrames = bus.echo.size();
  // Also keeps the subtraction below from wrapping round and the buffer pointers inside the bus.
  if (start >= busFrames) return;
  const size_t count = std::min(_frames, busFrames - start);
  const auto& table = sineTable();
  const Instrument& ins = _ins;
  const Envelope& env = ins.env;
  const double rate = _rate;
  Noise noise(_seed);

  const int voices = std::clamp(ins.voices, 1, MAX_UNISON);
  const size_t channels = bus.dry.size();
  // Copies spread over the stereo field each get their own pan; the sides are filtered apart.
  const bool wide = channels == 2 && ins.spread > 0 && voices > 1;
  const int sides = wide ? 2 : 1;
  std::array<double, MAX_UNISON> phase{}, ratio{}, step{};
  std::array<std::array<double, MAX_UNISON>, 2> sideGain{};
  for (int k = 0; k < voices; ++k) {
    // Spreads the copies evenly about the note's pitch: three voices with a detune of 20 sit at
    // -10, 0 and +10 cents.
    double cents = voices > 1 ? ins.detune * (static_cast<double>(k) / (voices - 1) - 0.5) : 0.0;
    ratio[k] = std::pow(2.0, cents / 1200);
    // The first copy starts at phase 0 so a sine or FM attack begins on a zero crossing.
    phase[k] = k == 0 ? 0.0 : 0.5 * (noise.next() + 1);
    const double pan = wide ? ins.spread * (2.0 * k / (voices - 1) - 1) : 0.0;
    const double a = (pan + 1) * std::numbers::pi / 4;
    // Equal-power panning scaled so that a centred copy has gain 1 on both sides; a copy at the
    // far left gets √2 and 0.
    sideGain[0][k] = wide ? std::cos(a) * std::numbers::sqrt2 : 1.0;
    sideGain[1][k] = wide ? std::sin(a) * std::numbers::sqrt2 : 1.0;
  }
  // Copies with unrelated phases add in power, so dividing by the square root keeps loudness
  // roughly steady as voices are added.
  const double unisonGain = 1.0 / std::sqrt(static_cast<double>(voices));
  double modPhase = 0;
  double fmIndex = 0;  // cycles (the index in radians / 2π)
  double tremPhase = 0;
  const double tremStep = ins.tremoloRate / rate;

  std::array<StateVariableFilter, 2> filter;
  std::array<std::array<StateVariableFilter, 3>, 2> formants;
  double formantGain[3] = {0, 0, 0};
  const Formant& fo = ins.formant;
  const Filter& fs = ins.filter;
  // Moves the cutoff with the note's pitch: an octave above middle C, keytrack 1 doubles it and
  // 0.5 multiplies it by about 1.41.
  const double keyFactor = fs.keytrack > 0 ? std::pow(_note.freq / MIDDLE_C, fs.keytrack) : 1.0;

  // Amplitude envelope state.
  enum Stage { Attack, Decay, Sustain, Release, Done } stage = Attack;
  double level = 0, releaseFrom = 0, curve = 1;
  const double attackStep = 1.0 / std::max(1.0, env.attack * rate);
  // After env.decay seconds the running product reaches e^-5, which is the end test below. The
  // minimum of one frame avoids dividing by a zero time.
  const double decayMul = std::exp(-CURVE / std::max(1.0, env.decay * rate));
  const double releaseMul = std::exp(-CURVE / std::max(1.0, env.release * rate));

  double gains[2] = {1, 1};
  if (channels == 2) {
    double a = (_note.pan + 1) * std::numbers::pi / 4;
    gains[0] = std::cos(a) * std::numbers::sqrt2;
    gains[1] = std::sin(a) * std::numbers::sqrt2;
  }
  const double gain = ins.gain * _note.velocity * _note.volume;
  const double echoSend = _note.echoSend, reverbSend = _note.reverbSend;
  float* dry0 = bus.dry[0].data() + start;
  float* dry1 = channels == 2 ? bus.dry[1].data() + start : nullptr;
  float* echo = bus.echo.data() + start;
  float* reverb = bus.reverb.data() + start;

  for (size_t n = 0; n < count; ++n) {
    if (n % BLOCK == 0) {
      double t = n / rate;
      double f = _note.freq;
      // A note's own glide takes precedence over the instrument's pitch sweep. It moves evenly in
      // musical pitch: from 220 to 440 Hz the halfway point is about 311 Hz.
      if (_note.freqTo > 0)
        f *= std::pow(_note.freqTo / _note.freq, progress(t, _note.freqTime));
      else if (ins.pitch.time > 0)
        f *= std::pow(2.0, ins.pitch.from * (1 - progress(t, ins.pitch.time)) / 12);
      if (ins.vibratoDepth > 0) {
        double fade = std::clamp((t - ins.vibratoDelay) / 0.25, 0.0, 1.0);
        f *= std::pow(2.0,
                      ins.vibratoDepth * fade * std::sin(2 * std::numbers::pi * ins.vibratoRate * t) / 1200);
      }
      // Capping the step at 0.49 cycles keeps the pitch below Nyquist, and lets a single
      // subtraction wrap the phase after each frame.
      for (int k = 0; k < voices; ++k) step[k] = std::min(f * ratio[k] / rate, 0.49);
      if (ins.fm) {
        double u = progress(t, ins.fmIndex.time);
        fmIndex = (ins.fmIndex.from + (ins.fmIndex.to - ins.fmIndex.from) * u) / (2 * std::numbers::pi);
      }
      if (fs.type != FilterType::None) {
        // The sweep is geometric: from 200 to 3200 Hz it passes 800 Hz halfway.
        double cutoff = fs.cutoff * std::pow(fs.to / fs.cutoff, progress(t, fs.time)) * keyFactor;
        for (int c = 0; c < sides; ++c) filter[c].set(fs.type, cutoff, fs.q, rate);
      }
      if (fo.on) {
        const VowelShape& a = VOWELS[static_cast<int>(fo.from)];
        const VowelShape& b = VOWELS[static_cast<int>(fo.to)];
        const double u = progress(t, fo.time);
        for (int i = 0; i < 3; ++i) {
          const double hz = a.freq[i] * std::pow(b.freq[i] / a.freq[i], u);
          formantGain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * u;
          // Dividing centre by width gives q, so 270 Hz with a width of 90 gives 3.
          for (int c = 0; c < sides; ++c)
            formants[c][i].set(FilterType::Bandpass, hz, std::max(2.0, hz / FORMANT_WIDTH[i]), rate);
        }
      }
    }

    double osc[2] = {0, 0};
    if (ins.wave == Wave::Noise) {
      osc[0] = osc[1] = noise.next();
    } else {
      double mod = ins.fm ? fmIndex * sine(table, modPhase) : 0.0;
      for (int k = 0; k < voices; ++k) {
        double p = phase[k], dt = step[k], v = 0;
        switch (ins.wave) {
          case Wave::Sine:
            v = sine(table, p + mod);
            break;
          case Wave::Triangle:
            v = p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
            break;
          case Wave::Saw:
            // Subtracted because the saw falls at its jump: at phase 0 the raw -1 is corrected to
            // 0, the middle of the step.
            v = 2 * p - 1 - polyBlep(p, dt);
            break;
          case Wave::Square: {
            double pw = ins.pulseWidth;
            // Phase measured from the falling edge, so it is 0 when p equals the pulse width. The
            // rising edge at p = 0 adds its correction and the falling one subtracts it.
            double q = p + 1 - pw;
            q -= std::floor(q);
            v = (p < pw ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt);
            break;
          }
          case Wave::Noise:
            break;
        }
        osc[0] += v * sideGain[0][k];
        if (wide) osc[1] += v * sideGain[1][k];
        p += dt;
        phase[k] = p >= 1 ? p - 1 : p;
      }
      if (ins.fm) {
        modPhase += step[0] * ins.fmRatio;
        // Uses floor because a large fmRatio can advance the modulator by more than a cycle in one
        // frame.
        modPhase -= std::floor(modPhase);
      }
      for (int c = 0; c < sides; ++c) {
        osc[c] *= unisonGain;
        if (ins.noise > 0) osc[c] = osc[c] * (1 - ins.noise) + ins.noise * noise.next();
      }
    }

    // The release starts from whatever level the envelope has reached, so a note let go during its
    // attack or decay falls without a jump.
    if (n == _gateFrames && stage != Done) {
      stage = Release;
      releaseFrom = level;
      curve = 1;
    }
    double amp = level * gain;
    if (ins.tremoloDepth > 0) {
      // The quarter-cycle offset makes this a cosine, so tremolo starts at full level. A depth of
      // 0.5 dips to half.
      amp *= 1 - ins.tremoloDepth * 0.5 * (1 - sine(table, tremPhase + 0.25));
      tremPhase += tremStep;
      if (tremPhase >= 1) tremPhase -= 1;
    }
    double out[2] = {0, 0};
    for (int c = 0; c < sides; ++c) {
      double x = osc[c];
      if (fo.on)
        x = formantGain[0] * formants[c][0].process(x) + formantGain[1] * formants[c][1].process(x) +
            formantGain[2] * formants[c][2].process(x);
      // The envelope is applied after the filters, so their ringing fades with the note.
      out[c] = (fs.type != FilterType::None ? filter[c].process(x) : x) * amp;
    }
    if (!wide) out[1] = out[0];
    dry0[n] += static_cast<float>(out[0] * gains[0]);
    if (dry1) dry1[n] += static_cast<float>(out[1] * gains[1]);
    // The sends are taken before the note's pan, so panning a note leaves its echo and reverb
    // level alone.
    const double v = 0.5 * (out[0] + out[1]);
    echo[n] += static_cast<float>(v * echoSend);
    reverb[n] += static_cast<float>(v * reverbSend);

    // Advance the envelope: this frame sounded at `level`, so the first frame is silent.
    switch (stage) {
      case Attack:
        level += attackStep;
        if (level >= 1) {
          level = 1;
          stage = Decay;
          curve = 1;
        }
        break;
      case Decay:
        curve *= decayMul;
        if (curve <= CURVE_END) {
          level = env.sustain;
          stage = env.sustain > 0 ? Sustain : Done;
        } else {
          // Maps curve from 1 down to CURVE_END onto level from 1 down to sustain.
          level = env.sustain + (1 - env.sustain) * (curve - CURVE_END) / (1 - CURVE_END);
        }
        break;
      case Sustain:
        break;
      case Release:
        curve *= releaseMul;
        if (curve <= CURVE_END) {
          level = 0;
          stage = Done;
        } else {
          level = releaseFrom * (curve - CURVE_END) / (1 - CURVE_END);
        }
        break;
      case Done:
        level = 0;
        break;
    }
    if (stage == Done) break;
  }
}

}  // namespace platform::synth
