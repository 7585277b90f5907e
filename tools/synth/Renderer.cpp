#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

#include "RecipeParser.h"
#include "SoundMeter.h"
#include "Voice.h"

namespace synth {

namespace {

struct Placed {
  std::unique_ptr<Voice> voice;
  size_t start;
};

double songSeconds(const Recipe& r) { return r.songSteps() * r.stepSeconds(); }

size_t songFrames(const Recipe& r) { return static_cast<size_t>(std::llround(songSeconds(r) * r.rate)); }

// Swing delays the second half of each beat: the beat's first half stretches by `swing` beats and
// its second half shrinks to match.
double swungBeats(const Recipe& r, long step) {
  // With 4 steps per beat and a swing of 0.1, steps 0 to 3 fall at 0, 0.3, 0.6 and 0.8 beats. Step
  // 4 is back at 1.0, so swing leaves the beats themselves in place.
  long beat = step / r.stepsPerBeat;
  double within = static_cast<double>(step % r.stepsPerBeat) / r.stepsPerBeat;
  double half = 0.5 + r.swing;
  double warped = within < 0.5 ? within * half / 0.5 : half + (within - 0.5) * (1.0 - half) / 0.5;
  return static_cast<double>(beat) + warped;
}

// Steps fall on whole frames computed from the song's start, so no rounding drift builds up.
size_t stepFrame(const Recipe& r, long step) {
  double frames = static_cast<double>(songFrames(r));
  double songBeats = static_cast<double>(r.bars) * r.beats;
  // Scaling by the rounded song length, not by the rate, puts the end of the last beat exactly on
  // songFrames, where a loop without its own length starts over.
  return static_cast<size_t>(std::llround(swungBeats(r, step) * frames / songBeats));
}

class Score {
 public:
  explicit Score(const Recipe& recipe) : r_(recipe) {}

  // The list is moved out of the score, so a score is good for one call.
  std::vector<Placed> place() {
    for (const auto& note : r_.notes) {
      add(note.instrument, note.frequency, note.duration, note.gain, note.pan,
          static_cast<size_t>(std::llround(note.at * r_.rate)));
    }
    for (const auto& track : r_.tracks) placeTrack(track);
    return std::move(placed_);
  }

 private:
  void placeTrack(const Track& track) {
    // Whole passes only: 64 song steps hold 4 passes of 16 steps at unit 1, while a pattern of 24
    // plays twice and starts nothing in the last 16. Neither stepCount nor unit may be zero.
    int passes = r_.songSteps() / (track.stepCount * track.unit);
    for (int pass = 0; pass < passes; ++pass) {
      for (int i = 0; i < track.stepCount; ++i) {
        const Step& step = track.steps[i];
        if (step.frequencies.empty()) continue;
        long first = (static_cast<long>(pass) * track.stepCount + i) * track.unit;
        size_t start = stepFrame(r_, first);
        size_t end = stepFrame(r_, first + static_cast<long>(step.length) * track.unit);
        // The gate takes its share of the step as swung: 6000 frames at 48000 Hz with a gate of
        // 0.5 give 0.0625 s.
        double duration = static_cast<double>(end - start) * track.gate / r_.rate;
        for (double f : step.frequencies) {
          add(track.instrument, f, duration, track.gain * step.velocity, track.pan, start);
        }
      }
    }
  }

  void add(const std::string& instrument, double frequency, double duration, double gain, double pan,
           size_t start) {
    const Instrument& in = r_.instruments.at(instrument);
    // The seed depends on the recipe's seed and the voice's place in the list, so inserting a note
    // changes the seeds of those after it. With recipe seed 0 the first two voices get 1 and
    // 40504.
    uint32_t seed = r_.seed * 2654435761u + static_cast<uint32_t>(placed_.size()) * 40503u + 1u;
    placed_.push_back({std::make_unique<Voice>(in, frequency, duration, gain, pan, r_.rate, seed), start});
  }

  const Recipe& r_;
  std::vector<Placed> placed_;
};

size_t lastFrame(const std::vector<Placed>& placed) {
  size_t end = 0;
  for (const auto& p : placed) end = std::max(end, p.start + p.voice->frames());
  return end;
}

size_t echoTailFrames(const Recipe& r) {
  if (r.echo.time <= 0 || r.echo.mix <= 0) return 0;
  // Counts repeats until feedback has brought them down to a thousandth, or -60 dB. Feedback 0.5
  // gives 10, and one more is added below, so an echo of 0.25 s gets a tail of 2.75 s. Feedback
  // must be below 1 for the count to be finite and positive.
  double repeats = r.echo.feedback > 0 ? std::ceil(std::log(0.001) / std::log(r.echo.feedback)) : 1.0;
  return static_cast<size_t>(std::ceil(r.echo.time * (repeats + 1) * r.rate));
}

// The part of the buffer past one pass is laid back over its start, so the seam is continuous.
void wrapTail(std::vector<float>& samples, int channels, size_t loop) {
  size_t total = samples.size() / channels;
  for (size_t i = loop; i < total; ++i) {
    // The remainder folds a tail longer than a whole pass round several times. Reads stay at or
    // past loop and writes before it, so no sample is folded twice.
    size_t target = i % loop;
    for (int c = 0; c < channels; ++c) samples[target * channels + c] += samples[i * channels + c];
  }
  samples.resize(loop * channels);
}

void echoOnce(std::vector<float>& samples, int channels, const Echo& echo, int rate) {
  size_t frames = samples.size() / channels;
  size_t d = static_cast<size_t>(std::llround(echo.time * rate));
  std::vector<float> line(samples.size(), 0.0f);
  // The repeats build up in a separate line because the input must stay dry while it is read. With
  // feedback 0.5 and mix 0.4, a sample of 1 returns as 0.4, 0.2 and 0.1 after one, two and three
  // delays.
  for (size_t i = d; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      size_t src = (i - d) * channels + c;
      line[i * channels + c] = samples[src] + static_cast<float>(echo.feedback) * line[src];
    }
  }
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += static_cast<float>(echo.mix) * line[i];
}

// The echo of a loop wraps round too: the repeats at the end sound again at the start.
void echoCircular(std::vector<float>& samples, int channels, const Echo& echo, int rate) {
  size_t frames = samples.size() / channels;
  // A delay longer than the loop counts by its remainder. A whole number of loops would land on
  // the sound itself, and then no echo is added.
  size_t d = static_cast<size_t>(std::llround(echo.time * rate)) % frames;
  if (d == 0) return;
  // y = x + feedback * y delayed, solved on the circle by sweeps; each sweep covers frames / d repeats.
  std::vector<float> y(samples);
  double perSweep = std::max(1.0, static_cast<double>(frames) / static_cast<double>(d));
  // Sweeps until feedback falls to a millionth: at 0.5 that takes 19.9 repeats, so with 8 repeats
  // per sweep it is 3 sweeps and one extra. The cap of 64 bounds the work when feedback is close
  // to 1.
  int sweeps = echo.feedback > 0 ? static_cast<int>(std::ceil(std::log(1e-6) / std::log(echo.feedback) / perSweep)) + 1 : 1;
  for (int s = 0; s < std::min(sweeps, 64); ++s) {
    for (size_t i = 0; i < frames; ++i) {
      // Adding frames first keeps the unsigned index from dropping below zero when i is less than
      // d.
      size_t src = ((i + frames - d) % frames) * channels;
      for (int c = 0; c < channels; ++c) {
        y[i * channels + c] = samples[i * channels + c] + static_cast<float>(echo.feedback) * y[src + c];
      }
    }
  }
  for (size_t i = 0; i < frames; ++i) {
    size_t src = ((i + frames - d) % frames) * channels;
    for (int c = 0; c < channels; ++c) samples[i * channels + c] += static_cast<float>(echo.mix) * y[src + c];
  }
}

// A sound cut at a fixed length must not stop on a step.
void fadeOut(std::vector<float>& samples, int channels, int rate) {
  size_t frames = samples.size() / channels;
  size_t fade = std::min(frames, static_cast<size_t>(0.01 * rate));
  // Counted back from the end, so the very last frame is multiplied by exactly zero.
  for (size_t i = 0; i < fade; ++i) {
    float gain = static_cast<float>(i) / static_cast<float>(fade);
    for (int c = 0; c < channels; ++c) samples[(frames - 1 - i) * channels + c] *= gain;
  }
}

void scale(Audio& audio, double db) {
  const float gain = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& s : audio.samples) s *= gain;
}

// Two Butterworth sections (Q 0.54 and 1.31): 24 dB an octave above `hz`, flat below it.
void lowPassWhole(Audio& audio, double hz) {
  const double qs[] = {0.5412, 1.3066};
  const size_t channels = static_cast<size_t>(audio.channels);
  for (size_t c = 0; c < channels; ++c) {
    for (double q : qs) {
      Biquad section(Biquad::lowPass(hz, q, audio.rate));
      for (size_t i = c; i < audio.samples.size(); i += channels) {
        audio.samples[i] = static_cast<float>(section.process(audio.samples[i]));
      }
    }
  }
}

void normalisePeak(Audio& audio, double peakDb, const std::string& source) {
  float peak = 0;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  if (peak < 1e-9f) throw RecipeError(source + ": the recipe renders silence");
  scale(audio, peakDb - 20 * std::log10(double(peak)));
}

// Brought to its loudness; the peak level only caps it, so a sound too spiky for its loudness is
// an error rather than a clipped or quieter sound.
void normaliseLoudness(Audio& audio, double lufs, double ceilingDb, const std::string& source) {
  // Levelling the peak first lifts a very quiet render over the meter's absolute gate; under it
  // the sound would read as silence and be refused.
  normalisePeak(audio, ceilingDb, source);
  // A second pass settles blocks that the scaling moved across the silence gate.
  for (int pass = 0; pass < 2; ++pass) {
    double measured = SoundMeter::playedLoudness(audio);
    if (measured <= SoundMeter::kSilence) throw RecipeError(source + ": the recipe renders silence");
    scale(audio, lufs - measured);
  }
  double peak = SoundMeter::truePeak(audio);
  if (peak > ceilingDb) {
    std::ostringstream message;
    message << std::fixed << std::setprecision(1) << source << ": at " << lufs << " LUFS its true peak is " << peak
            << " dBFS, over the ceiling of " << ceilingDb << " (peak): soften its loudest moment or ask for less";
    throw RecipeError(message.str());
  }
}

}  // namespace

size_t Renderer::loopFrames(const Recipe& r) {
  if (r.length > 0) return static_cast<size_t>(std::llround(r.length * r.rate));
  return songFrames(r);
}

Audio Renderer::render(const Recipe& r) {
  Audio audio;
  audio.rate = r.rate;
  audio.channels = r.channels;
  std::vector<Placed> placed = Score(r).place();

  size_t frames = 0;
  if (r.loop) {
    frames = std::max(loopFrames(r), lastFrame(placed));
  } else if (r.length > 0) {
    frames = static_cast<size_t>(std::llround(r.length * r.rate));
  } else {
    frames = lastFrame(placed) + echoTailFrames(r);
  }
  audio.samples.assign(frames * r.channels, 0.0f);
  for (const auto& p : placed) p.voice->addInto(audio.samples, r.channels, p.start);

  if (r.loop) {
    wrapTail(audio.samples, r.channels, loopFrames(r));
    if (r.echo.mix > 0) echoCircular(audio.samples, r.channels, r.echo, r.rate);
  } else {
    if (r.echo.mix > 0) echoOnce(audio.samples, r.channels, r.echo, r.rate);
    if (r.length > 0) fadeOut(audio.samples, r.channels, r.rate);
  }
  if (r.lowpass > 0) lowPassWhole(audio, r.lowpass);
  if (r.loudness) {
    normaliseLoudness(audio, *r.loudness, r.peakDb, r.source);
  } else {
    normalisePeak(audio, r.peakDb, r.source);
  }
  return audio;
}

}  // namespace synth
