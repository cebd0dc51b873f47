#pragma once
// The in-memory form of one sound source (docs/sound-format.md describes the file): named
// instruments, music tracks already expanded into timed notes, and effect events. The
// reader fills and checks it; the Synthesizer renders it. Plain values, no behaviour.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::synth {

// Bad source data. The message names the file and the field ("jump.json: events[0].freq:
// must be from 1 to 20000, not 0").
class ScoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// A value that moves in a straight line from `from` to `to` over the first `time` seconds of
// a note, then holds `to`. time 0 means no glide: the value is `to` throughout.
struct Glide {
  double from = 0;
  double to = 0;
  double time = 0;
};

// Attack is linear; decay and release fall along an exponential curve that lands exactly on
// its target. Seconds; sustain is a level 0..1 relative to the attack's peak.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1;
  double release = 0.05;
};

struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 20000;  // Hz at note start
  double to = 20000;      // Hz after `time`; equals cutoff when not swept
  double time = 0;        // s
  double q = 0.707;
  double keytrack = 0;  // 0: fixed cutoff; 1: cutoff follows the note's pitch (ref. C4)
};

// A vowel's formants for a voice or a howl: the oscillator passes three band-passes in
// parallel at the vowel's first three formants, gliding from `from` to `to` over `time` s.
enum class Vowel { A, E, I, O, U };
struct Formant {
  bool on = false;
  Vowel from = Vowel::A, to = Vowel::A;
  double time = 0;
};

struct Instrument {
  Wave wave = Wave::Sine;
  double pulseWidth = 0.5;  // square only, 0.05..0.95
  int voices = 1;           // unison copies, 1..8
  double detune = 0;        // cents between the outermost unison copies
  double spread = 0;        // 0..1: unison copies spread from the middle to both sides (stereo)
  double noise = 0;         // white noise mixed into the oscillator, 0..1
  double gain = 1;
  double note = 60;  // MIDI note an "x" in a pattern plays (drums)
  Envelope env;
  Filter filter;
  Glide pitch;  // semitones added to the note; glides to 0 (pitch.to is always 0)
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, cents, s
  double tremoloRate = 0, tremoloDepth = 0;                    // Hz, 0..1
  bool fm = false;  // sine carrier phase-modulated by a sine at fmRatio × pitch
  double fmRatio = 1;
  Glide fmIndex;  // modulation index (radians)
  Formant formant;
};

// One note ready to render: times in seconds from the sound's start.
struct Note {
  int instrument = 0;  // index into Score::instruments
  double start = 0;
  double length = 0;  // gate time; the release follows it
  double freq = 440;  // Hz at start
  double freqTo = 0;  // Hz after freqTime; 0: no sweep (the instrument's pitch glide applies)
  double freqTime = 0;
  double velocity = 1;
  double volume = 1;  // track or event volume
  double pan = 0;     // -1 left .. 1 right (stereo output only)
  double echoSend = 0, reverbSend = 0;
};

struct EchoSettings {
  double time = 0;  // s; 0: no echo
  double feedback = 0.3;
  double damp = 4000;  // Hz, low-pass inside the feedback loop
  double mix = 1;
  double spread = 0;  // 0..1, stereo: the repeats alternate between the sides (ping-pong)
};

struct ReverbSettings {
  double size = 0;  // 0..1; 0 with mix 0: no reverb
  double damp = 0.5;
  double mix = 0;
};

struct Score {
  std::string source;  // file name, for messages
  int channels = 1;
  int sampleRate = 44100;
  double peakDb = -3;  // dBFS the rendered sound is normalised to
  bool loop = false;   // the length is one period; the tail is folded into the head
  double length = 0;   // s; loops: exactly one period; one-shots: when the last note ends
  double tail = 0;     // s rendered after `length` for releases, echo and reverb; 0: auto
  std::map<std::string, int> instrumentIndex;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;
  EchoSettings echo;
  ReverbSettings reverb;
};

}  // namespace platform::synth
