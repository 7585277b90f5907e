#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };
enum class Curve { Linear, Out, In };

struct EnvelopeShape {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;
};

// Pitch offset in semitones moving from `from` to `to` over `time` seconds.
struct Sweep {
  double from = 0;
  double to = 0;
  double time = 0;
  Curve curve = Curve::Linear;
};

struct Vibrato {
  double rate = 5;    // Hz
  double depth = 0;   // cents
  double delay = 0;   // seconds to ramp in
  double fade = 0;    // seconds to fade out; 0 keeps it
};

struct FilterShape {
  FilterType type = FilterType::None;
  double cutoff = 1000;
  double q = 0.707;
  double to = 0;      // cutoff at the end of the sweep; 0 keeps `cutoff`
  double time = 0;
};

struct FrequencyModulation {
  double ratio = 0;   // 0: none
  double index = 0;   // radians
  double decay = 0;   // time constant in seconds; 0 keeps the index
};

struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  double softness = 4;  // square edge: low is round, high is hard
  EnvelopeShape env;
  double pitch = 440;   // for hits without a pitch of their own
  Sweep sweep;
  Vibrato vibrato;
  FilterShape filter;
  FrequencyModulation fm;
  int unisonVoices = 1;
  double unisonCents = 0;
  double gain = 1;
  double pan = 0;
};

// One sounding note, in seconds from the start of the sound.
struct NoteEvent {
  std::string instrument;
  double frequency = 0;  // 0: the instrument's own pitch
  double at = 0;
  double duration = 0.1;
  double gain = 1;
  double pan = 0;
  int line = 0;
};

// One chord of a sequencer step: the frequencies, the steps it holds and its velocity.
struct Step {
  std::vector<double> frequencies;  // empty: rest; a 0 entry: the instrument's pitch
  int length = 1;
  double velocity = 1;
};

struct Track {
  std::string instrument;
  double gain = 1;
  double pan = 0;
  double gate = 0.9;             // fraction of the held steps the note sounds
  int unit = 1;                  // song steps per token: 2 writes eighths when a step is a sixteenth
  std::vector<Step> steps;       // one entry per step; held steps are folded into `length`
  int stepCount = 0;             // steps in one pass of the pattern
  int line = 0;
};

struct Echo {
  double time = 0;
  double feedback = 0;
  double mix = 0;
};

struct Recipe {
  std::string source;  // file name for messages
  int rate = 44100;
  int channels = 1;
  double peakDb = -1;
  std::optional<double> loudness;  // LUFS as played; with it, peakDb caps the true peak
  unsigned seed = 1;
  double length = 0;   // seconds; 0: from the sequencer or the notes
  bool loop = false;
  double tempo = 120;
  int beats = 4;
  int stepsPerBeat = 4;
  int bars = 0;
  double swing = 0;
  Echo echo;
  double lowpass = 0;  // Hz of a 24 dB/octave low-pass over the whole sound; 0: none
  std::map<std::string, Instrument> instruments;
  std::vector<NoteEvent> notes;
  std::vector<Track> tracks;

  double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
  int songSteps() const { return bars * beats * stepsPerBeat; }
};

}  // namespace synth
