// The decoder's worker gives, for every kind of picture file, the very pixels a decode on the loop
// and a reduction of them would: ARGB8888 with straight alpha, each colour in its own channel.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Picture.h"
#include "runtime/PictureDecoder.h"
#include "runtime/Resample.h"
#include "support/PngBytes.h"
#include "support/SamePixels.h"

namespace {

// Red across, blue down, alpha fading across the left half: no two channels alike.
rt::SurfacePtr colourful(Uint32 format) {
  rt::SurfacePtr argb = rt::makeArgbSurface(48, 32);
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 alpha = x < 24 ? 255u - x * 10u : 255u;
      static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] = alpha << 24 | (x * 5u) << 16 | 60u << 8 | y * 7u;
    }
  }
  return rt::SurfacePtr(SDL_ConvertSurfaceFormat(argb.get(), format, 0));
}

TEST(PictureDecoderTest, GivesThePixelsADecodeOnTheLoopAndItsReductionWould) {
  struct Case {
    const char* what;
    Uint32 format;  // of the surface the PNG is written from
    int width, height;
  };
  const Case cases[] = {
      {"PNG with alpha, reduced", SDL_PIXELFORMAT_ARGB8888, 20, 13},
      {"PNG with alpha, whole", SDL_PIXELFORMAT_ARGB8888, 48, 32},
      {"PNG without alpha, reduced", SDL_PIXELFORMAT_RGB24, 20, 13},
      {"PNG without alpha, whole", SDL_PIXELFORMAT_RGB24, 48, 32},
  };
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  rt::PictureDecoder decoder(loop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::SurfacePtr source = colourful(c.format);
    const auto picture = rt::Picture::fromEncoded(testsupport::pngBytes(source.get()), {});
    const rt::SurfacePtr onTheLoop = picture->decodeCopy();
    ASSERT_TRUE(onTheLoop);
    const rt::SurfacePtr expected =
        c.width < onTheLoop->w ? rt::downscaleArea(onTheLoop.get(), c.width, c.height) : picture->decodeCopy();

    std::optional<rt::PictureDecoder::Decoded> got;
    decoder.decode(picture, c.width, c.height, true, [&](rt::PictureDecoder::Decoded d) { got = std::move(d); });
    for (int i = 0; i < 1'000'000 && !got; ++i) {
      loop.tick();
      std::this_thread::yield();  // the worker runs in real time
    }

    ASSERT_TRUE(got && got->pixels);
    EXPECT_TRUE(testsupport::samePixels(*got->pixels, *expected));
    ASSERT_TRUE(got->pressCells);
    EXPECT_EQ(got->pressCells->cells, picture->pressCellsFrom(*onTheLoop).cells);
  }
}

}  // namespace
