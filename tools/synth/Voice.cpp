/*
 * Synthesises a single note sample by sample: detuned oscillators, optionally bent by a modulator,
 * are summed, filtered, shaped by the envelope and panned. The result is added to what the buffer
 * already holds, so voices can overlap. Pitch and cutoff are computed from the time since the
 * note's start. Oscillators and filter live inside addInto, so the voice itself keeps no playing
 * state.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>

#include "Filter.h"
#include "Oscillator.h"

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kCutoffUpdate = 16;  // samples between cutoff updates of a sweeping filter

double eased(double x, Curve curve) {
  // Clamping holds a sweep at its end value once its time is up. Halfway through, Out has reached
  // 0.75 and In 0.25.
  x = std::clamp(x, 0.0, 1.0);
  switch (curve) {
    case Curve::Linear: return x;
    case Curve::Out: return 1.0 - (1.0 - x) * (1.0 - x);
    case Curve::In: return x * x;
  }
  return x;
}

// Scrambles the seed with n so that nearby numbers give unrelated values, and never returns zero.
uint32_t mix(uint32_t seed, uint32_t n) {
  uint32_t h = seed * 0x9e3779b1u + n * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0xc2b2ae35u;
  h ^= h >> 13;
  return h ? h : 1u;
}

}  // namespace

Voice::Voice(const Instrument& instrument, double frequency, double duration, double gain, double pan, int rate,
             uint32_t seed)
    : instrument_(instrument),
      frequency_(frequency > 0 ? frequency : instrument.pitch),
      gain_(gain * instrument.gain),
      pan_(std::clamp(pan + instrument.pan, -1.0, 1.0)),
      rate_(rate),
      seed_(seed),
      envelope_(instrument.env, duration) {}

size_t Voice::frames() const { return static_cast<size_t>(std::ceil(envelope_.end() * rate_)) + 1; }

double Voice::pitchFactor(double t) const {
  const Sweep& s = instrument_.sweep;
  double semitones = s.from;
  if (s.from != s.to) {
    // A sweep without a time jumps straight to its end value.
    double x = s.time > 0 ? t / s.time : 1.0;
    semitones = s.from + (s.to - s.from) * eased(x, s.curve);
  }
  const Vibrato& v = instrument_.vibrato;
  double cents = 0;
  if (v.depth > 0) {
    // The delay is a ramp from zero depth, not a wait; the fade also counts from the note's start.
    double ramp = v.delay > 0 ? std::min(1.0, t / v.delay) : 1.0;
    double fade = v.fade > 0 ? std::max(0.0, 1.0 - t / v.fade) : 1.0;
    cents = v.depth * ramp * fade * std::sin(kTwoPi * v.rate * t);
  }
  if (semitones == 0 && cents == 0) return 1.0;
  // A sweep from 12 to 0 semitones is at 6 halfway through when linear, a factor of 1.414.
  return std::pow(2.0, semitones / 12.0 + cents / 1200.0);
}

double Voice::cutoffAt(double t) const {
  const FilterShape& f = instrument_.filter;
  if (f.to <= 0 || f.time <= 0) return f.cutoff;
  // Glides by equal ratios, as pitch is heard: from 200 to 3200 Hz the halfway point is 800.
  return f.cutoff * std::pow(f.to / f.cutoff, std::min(1.0, t / f.time));
}

void Voice::addInto(std::vector<float>& buffer, int channels, size_t startFrame) const {
  const Instrument& in = instrument_;
  std::vector<Oscillator> oscillators;
  std::vector<double> detune;
  for (int u = 0; u < in.unisonVoices; ++u) {
    // Spreads the voices evenly from -1 to 1, so three get -1, 0 and 1 times unisonCents. A lone
    // voice stays in tune and avoids dividing by zero.
    double spread = in.unisonVoices > 1 ? (2.0 * u / (in.unisonVoices - 1) - 1.0) : 0.0;
    detune.push_back(std::pow(2.0, spread * in.unisonCents / 1200.0));
    double phase = in.unisonVoices > 1 ? (mix(seed_, u) % 1000) / 1000.0 : 0.0;
    oscillators.emplace_back(in.wave, in.softness, mix(seed_, 100 + u), phase);
  }
  // Detuned voices add up by power rather than amplitude, so four are scaled by 0.5.
  double unisonGain = 1.0 / std::sqrt(static_cast<double>(in.unisonVoices));
  Oscillator modulator(Wave::Sine, 1, 1, 0);
  Filter filter(in.filter.type, in.filter.q);
  double left = 1, right = 1;
  if (channels == 2) {
    // Maps pan to a quarter circle, which keeps the summed power constant: the centre gives about
    // 0.707 on each side.
    double angle = (pan_ + 1.0) * kTwoPi / 8.0;
    left = std::cos(angle);
    right = std::sin(angle);
  }
  size_t count = frames();
  size_t available = buffer.size() / channels;
  // Must come before the subtraction below, which would wrap round for a start past the buffer's
  // end.
  if (startFrame >= available) return;
  count = std::min(count, available - startFrame);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    // Frame 0 always passes this test, so the cutoff is set before the first sample is filtered.
    if (i % kCutoffUpdate == 0) filter.setCutoff(cutoffAt(t), rate_);
    double f = frequency_ * pitchFactor(t);
    double offset = 0;
    if (in.fm.ratio > 0 && in.fm.index > 0) {
      // With a decay, the index falls to about 37 % after that many seconds.
      double index = in.fm.decay > 0 ? in.fm.index * std::exp(-t / in.fm.decay) : in.fm.index;
      offset = index * modulator.next(f * in.fm.ratio, rate_) / kTwoPi;
    }
    double sample = 0;
    for (size_t u = 0; u < oscillators.size(); ++u) sample += oscillators[u].next(f * detune[u], rate_, offset);
    sample = filter.process(sample * unisonGain) * envelope_.level(t) * gain_;
    float* frame = &buffer[(startFrame + i) * channels];
    if (channels == 2) {
      frame[0] += static_cast<float>(sample * left);
      frame[1] += static_cast<float>(sample * right);
    } else {
      frame[0] += static_cast<float>(sample);
    }
  }
}

}  // namespace synth
