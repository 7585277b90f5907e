/*
 * Measures finished audio without changing it. Loudness runs each channel through the weighting
 * filters, cuts the result into overlapping blocks and averages the blocks that pass two gates,
 * while the true peak works on the unfiltered samples. The two bass figures reuse the same channel
 * filtering with other filters. Averages are taken over power and turned into decibels at the end,
 * with kSilence standing in wherever a logarithm would meet zero.
 */
#include "SoundMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace synth {

namespace {

constexpr double kBlockSeconds = 0.4;
constexpr double kStepSeconds = 0.1;
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;
constexpr double kOffset = -0.691;  // makes a 997 Hz sine read its own level after weighting
constexpr int kOversampling = 4;
constexpr int kTapsPerPhase = 16;

double levelOf(double power) { return power > 0 ? kOffset + 10 * std::log10(power) : SoundMeter::kSilence; }

// One channel of the interleaved samples, run through the filters in turn.
std::vector<double> filteredChannel(const Audio& audio, int channel, std::vector<Biquad> filters) {
  std::vector<double> out(audio.frames());
  for (size_t i = 0; i < out.size(); ++i) {
    double x = audio.samples[i * static_cast<size_t>(audio.channels) + static_cast<size_t>(channel)];
    for (auto& f : filters) x = f.process(x);
    out[i] = x;
  }
  return out;
}

// Each block's mean square, summed over the channels.
std::vector<double> blockPowers(const Audio& audio) {
  const size_t block = static_cast<size_t>(std::llround(kBlockSeconds * audio.rate));
  const size_t step = static_cast<size_t>(std::llround(kStepSeconds * audio.rate));
  const size_t frames = std::max(audio.frames(), block);
  // At 48000 Hz a block is 19200 frames and a step 4800, so one second gives (48000 - 19200) /
  // 4800 + 1 = 7 blocks. Frames after the last whole step belong to no block.
  const size_t blocks = (frames - block) / step + 1;
  std::vector<double> powers(blocks, 0.0);
  for (int c = 0; c < audio.channels; ++c) {
    auto weighted = filteredChannel(audio, c, {Biquad(SoundMeter::weightingShelf(audio.rate)),
                                               Biquad(SoundMeter::weightingHighPass(audio.rate))});
    // Padding follows the filtering, so a short sound is followed by true silence and not by the
    // filters' ringing.
    weighted.resize(frames, 0.0);
    // Running sums of squares make every block one subtraction.
    std::vector<double> sums(frames + 1, 0.0);
    // sums[i] holds the total of the first i squares, hence the one extra entry.
    for (size_t i = 0; i < frames; ++i) sums[i + 1] = sums[i] + weighted[i] * weighted[i];
    for (size_t j = 0; j < blocks; ++j) powers[j] += (sums[j * step + block] - sums[j * step]) / static_cast<double>(block);
  }
  return powers;
}

// Blocks exactly at the gate are left out. When none passes, the result is 0, which levelOf turns
// into kSilence.
double meanPowerAbove(const std::vector<double>& powers, double gate) {
  double sum = 0;
  size_t count = 0;
  for (double p : powers) {
    if (levelOf(p) > gate) {
      sum += p;
      ++count;
    }
  }
  return count ? sum / static_cast<double>(count) : 0.0;
}

// A windowed-sinc interpolator: phase p of the taps places a sample p / 4 of the way to the next.
std::vector<std::vector<double>> interpolationPhases() {
  std::vector<std::vector<double>> phases(kOversampling, std::vector<double>(kTapsPerPhase));
  const double half = kTapsPerPhase / 2.0;
  for (int p = 0; p < kOversampling; ++p) {
    for (int t = 0; t < kTapsPerPhase; ++t) {
      // The distance from tap t to the wanted point, in samples. Tap 7 is the current sample: in
      // phase 2 it lies at -0.5 and tap 8 at 0.5, and both weigh about 0.63. In phase 0 tap 7 lies
      // at 0, where the sinc needs its limit of 1 to avoid dividing zero by zero.
      double x = (t - half + 1) - static_cast<double>(p) / kOversampling;
      double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / half);  // Hann over the span
      phases[static_cast<size_t>(p)][static_cast<size_t>(t)] = sinc * window;
    }
  }
  return phases;
}

double dbOf(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : SoundMeter::kSilence; }

}  // namespace

Biquad::Coefficients SoundMeter::weightingShelf(double rate) {
  return Biquad::highShelf(1681.974450955533, 3.999843853973347, 0.7071752369554196, 0.4996667741545416, rate);
}

Biquad::Coefficients SoundMeter::weightingHighPass(double rate) {
  auto c = Biquad::highPass(38.13547087602444, 0.5003270373238773, rate);
  // This stage keeps a plain 1, -2, 1 numerator: its pass band sits a hair above unity.
  return {1, -2, 1, c.a1, c.a2};
}

double SoundMeter::loudness(const Audio& audio) {
  if (audio.channels <= 0 || audio.samples.empty()) return kSilence;
  auto powers = blockPowers(audio);
  // If the blocks above -70 average -20 LUFS, the second gate is -30 and quieter passages no
  // longer pull the figure down. If none is above -70, this comes to -210 and the maximum below
  // keeps the absolute gate.
  double relativeGate = levelOf(meanPowerAbove(powers, kAbsoluteGate)) + kRelativeGate;
  return levelOf(meanPowerAbove(powers, std::max(kAbsoluteGate, relativeGate)));
}

double SoundMeter::playedLoudness(const Audio& audio) {
  double measured = loudness(audio);
  // Doubling the power adds 3.01 dB, so mono at -20 reads -17. Silence is passed on unchanged
  // because normaliseLoudness compares the result with kSilence.
  return audio.channels == 1 && measured > kSilence ? measured + 10 * std::log10(2.0) : measured;
}

double SoundMeter::truePeak(const Audio& audio) {
  // The taps do not depend on the audio, so they are built once and shared by later calls.
  static const auto phases = interpolationPhases();
  const long frames = static_cast<long>(audio.frames());
  double peak = 0;
  for (int c = 0; c < audio.channels; ++c) {
    // Reads outside the sound give zero, since the taps reach 7 frames back and 8 ahead.
    auto at = [&](long i) {
      return i < 0 || i >= frames ? 0.0 : double(audio.samples[static_cast<size_t>(i) * static_cast<size_t>(audio.channels) + static_cast<size_t>(c)]);
    };
    for (long i = 0; i < frames; ++i) {
      peak = std::max(peak, std::fabs(at(i)));
      // Starts at phase 1 because phase 0 is the sample itself, already taken above.
      for (size_t p = 1; p < phases.size(); ++p) {
        double y = 0;
        for (int t = 0; t < kTapsPerPhase; ++t) y += phases[p][static_cast<size_t>(t)] * at(i + t - kTapsPerPhase / 2 + 1);
        peak = std::max(peak, std::fabs(y));
      }
    }
  }
  return dbOf(peak);
}

double SoundMeter::highPassLoss(const Audio& audio, double hz) {
  Audio through = audio;
  for (int c = 0; c < audio.channels; ++c) {
    auto filtered = filteredChannel(audio, c, {Biquad(Biquad::highPass(hz, std::numbers::sqrt2 / 2, audio.rate))});
    for (size_t i = 0; i < filtered.size(); ++i) {
      through.samples[i * static_cast<size_t>(audio.channels) + static_cast<size_t>(c)] = static_cast<float>(filtered[i]);
    }
  }
  // Positive when the filter makes the sound quieter: -16 before and -22 after give 6.
  return loudness(audio) - loudness(through);
}

double SoundMeter::energyShareBelow(const Audio& audio, double hz) {
  // The fourth-order Butterworth low-pass as two sections; its power and the matching high-pass's
  // add up to the whole at every frequency, so the share is a clean split.
  const double q1 = 1 / (2 * std::cos(std::numbers::pi / 8));
  // The two values are about 0.541 and 1.307. Both sections need the same corner frequency, or
  // their product is no longer a Butterworth response.
  const double q2 = 1 / (2 * std::cos(3 * std::numbers::pi / 8));
  double below = 0, total = 0;
  for (int c = 0; c < audio.channels; ++c) {
    auto low = filteredChannel(audio, c, {Biquad(Biquad::lowPass(hz, q1, audio.rate)), Biquad(Biquad::lowPass(hz, q2, audio.rate))});
    for (size_t i = 0; i < low.size(); ++i) {
      double x = audio.samples[i * static_cast<size_t>(audio.channels) + static_cast<size_t>(c)];
      below += low[i] * low[i];
      total += x * x;
    }
  }
  // A silent sound has no energy to share out and reads 0.
  return total > 0 ? below / total : 0.0;
}

}  // namespace synth
