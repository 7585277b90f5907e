#pragma once

#include "Audio.h"
#include "Biquad.h"

namespace synth {

// Listening by numbers: loudness as ITU-R BS.1770 measures it (K-weighting, 400 ms blocks with
// 75 % overlap, the absolute gate at -70 LUFS and the relative gate 10 LU under), the true peak,
// and the two small-speaker figures: what a phone speaker's high-pass takes away and how much of
// the energy lies in the bass. Channels count as front left, right or centre (weight 1).
class SoundMeter {
 public:
  static constexpr double kSilence = -200;  // what the level figures read for silence

  // Integrated loudness in LUFS of the channels as given. A sound shorter than one block is
  // measured as one block, silent after it ends: that is how a one-shot is heard.
  static double loudness(const Audio& audio);
  // The loudness the game gives it: every sound plays on two speakers, so a mono one counts twice.
  static double playedLoudness(const Audio& audio);
  // The largest level between samples too, from four times oversampling, in dBFS.
  static double truePeak(const Audio& audio);
  // How many LU quieter the sound gets through a 12 dB/octave high-pass at `hz`.
  static double highPassLoss(const Audio& audio, double hz);
  // The share (0..1) of the sound's energy below `hz`, split by a 24 dB/octave Butterworth pair.
  static double energyShareBelow(const Audio& audio, double hz);

  // The two stages of the K-weighting at a sample rate.
  static Biquad::Coefficients weightingShelf(double rate);
  static Biquad::Coefficients weightingHighPass(double rate);
};

}  // namespace synth
