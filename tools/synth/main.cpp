// synth <recipe> <out.ogg|out.wav>: renders one sound recipe (see RECIPES.md).
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "AudioEncoder.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "SoundMeter.h"

// Takes a recipe file through parsing, rendering and encoding, writes the bytes and prints what
// was measured. It returns 0 on success, 1 when a step fails and 2 for a wrong argument count.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: synth <recipe> <out.ogg|out.wav>\n");
    return 2;
  }
  try {
    synth::Recipe recipe = synth::RecipeParser::parseFile(argv[1]);
    synth::Audio audio = synth::Renderer::render(recipe);
    // Encoding finishes before the output file is opened, so a recipe that fails leaves an
    // existing file as it was.
    auto bytes = synth::AudioEncoder::forFileName(audio, argv[2]);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers its data, so flushing here brings out a write error that the destructor
    // would swallow.
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      return 1;
    }
    std::printf("%s: %.3f s, %zu frames, %d channel(s)%s\n", argv[2], double(audio.frames()) / audio.rate,
                audio.frames(), audio.channels, recipe.loop ? ", loop" : "");
    // The figures to listen by: level as played, headroom, and how it fares on a phone speaker.
    std::printf("  %.1f LUFS, true peak %.1f dBFS, %.1f LU lost through a 400 Hz high-pass, %.0f %% of its energy below 300 Hz\n",
                synth::SoundMeter::playedLoudness(audio), synth::SoundMeter::truePeak(audio),
                synth::SoundMeter::highPassLoss(audio, 400), 100 * synth::SoundMeter::energyShareBelow(audio, 300));
  } catch (const std::exception& e) {
    // Errors in the recipe arrive here as well, with the source name in the message.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
