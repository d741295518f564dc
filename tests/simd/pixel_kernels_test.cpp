// Every vector target compiled in and runnable here gives the plain loop's bytes: all 256
// levels, random images of awkward sizes at odd byte offsets, separate and in place, and
// NaN, infinite and huge parameters.
#include "simd/pixel_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hwy/detect_targets.h"
#include "simd/pixel_loops.h"
#include "simd/simd_targets.h"
#include "support/every_simd_target.h"
#include "support/random_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Pixel i holds level i % 256 in R, (i * 7 + 3) % 256 in G, (255 - i) % 256 in B, so every
// level meets every channel; alpha is random.
Bytes levelSweep(int64_t pixels, uint32_t seed) {
  Bytes bytes = randomBytes(static_cast<size_t>(pixels) * 4, seed);
  for (int64_t i = 0; i < pixels; ++i) {
    bytes[i * 4] = static_cast<uint8_t>(i);
    bytes[i * 4 + 1] = static_cast<uint8_t>(i * 7 + 3);
    bytes[i * 4 + 2] = static_cast<uint8_t>(255 - i);
  }
  return bytes;
}

// 1 x 1, 7 x 5, 257 x 129 and a level sweep, each at byte offsets 0 to 3 into its buffer.
struct Run {
  int64_t pixels;
  int offset;
};
const Run kRuns[] = {{1, 0}, {35, 1}, {257 * 129, 3}, {256 * 5 + 1, 2}, {63, 0}, {16, 1}};

// A pixel-run kernel as a function of (source, target, count).
using RunKernel = std::function<void(const uint8_t*, uint8_t*, int64_t)>;

// The kernel against the plain loop over every run, with a separate target and in place.
void expectSameBytes(const RunKernel& plain, const RunKernel& vector) {
  for (const Run& run : kRuns) {
    const size_t bytes = static_cast<size_t>(run.pixels) * 4 + run.offset;
    Bytes source = randomBytes(bytes, static_cast<uint32_t>(run.pixels));
    const Bytes sweep = levelSweep(run.pixels, 3);
    std::copy(sweep.begin(), sweep.end(), source.begin() + run.offset);
    Bytes expected = randomBytes(bytes, 99);
    Bytes actual = expected;
    plain(source.data() + run.offset, expected.data() + run.offset, run.pixels);
    vector(source.data() + run.offset, actual.data() + run.offset, run.pixels);
    ASSERT_EQ(actual, expected) << run.pixels << " pixels at offset " << run.offset;
    Bytes inPlace = source;
    vector(inPlace.data() + run.offset, inPlace.data() + run.offset, run.pixels);
    plain(source.data() + run.offset, source.data() + run.offset, run.pixels);
    ASSERT_EQ(inPlace, source) << "in place, " << run.pixels << " pixels at offset " << run.offset;
  }
}

TEST(SimdTargets, TheBestRunnableTargetIsChosenAndTheBaselineIsAmongThem) {
  const std::vector<int64_t> targets = simd_runnable_targets();
  ASSERT_FALSE(targets.empty());
  std::string names;
  for (int64_t target : targets) names += std::string(simd_target_name(target)) + " ";
  ::testing::Test::RecordProperty("targets", names);
  std::cout << "runnable targets: " << names << "\n";
  EXPECT_STREQ(simd_dispatched_target(), simd_target_name(targets.front()));
#if defined(__x86_64__)
  // The last resort is Highway's fallback: the plain loops (SCALAR) with compilers whose
  // emulated 128-bit target Highway distrusts, EMU128 with the others (clang); and every
  // x86-64 processor that runs this suite has SSSE3 at least.
  EXPECT_STREQ(simd_target_name(targets.back()), simd_target_name(HWY_BASELINE_SCALAR));
  EXPECT_GE(targets.size(), 2u);
#elif defined(__aarch64__)
  EXPECT_STREQ(simd_target_name(targets.back()), "NEON");
#endif
}

// The pixel kernels run NEON's loops in place of SVE's with vectors of up to 64 bytes (the
// tone tables) and of 16 (the others), where NEON's take fewer instructions; a forced target
// runs its own loops at every length, so that every target's are tested.
TEST(SimdTargets, ShortSveVectorsLeaveThePixelKernelsToNeon) {
  const std::string dispatched = simd_dispatched_target();
  const size_t bytes = simd_sve_vector_bytes();
  const bool scalable = dispatched.rfind("SVE", 0) == 0;
  std::cout << "pixel kernels: tone tables " << tone_tables_target() << ", others " << other_pixel_kernels_target()
            << "\n";
  EXPECT_EQ(tone_tables_target(), scalable && bytes <= 64 ? std::string("NEON") : dispatched);
  EXPECT_EQ(other_pixel_kernels_target(), scalable && bytes <= 16 ? std::string("NEON") : dispatched);
  if (scalable) {
    EXPECT_GE(bytes, 16u);
  }
  for (int64_t target : simd_runnable_targets()) {
    simd_force_target(target);
    EXPECT_STREQ(tone_tables_target(), simd_target_name(target));
    EXPECT_STREQ(other_pixel_kernels_target(), simd_target_name(target));
  }
  simd_force_target(0);
  EXPECT_EQ(simd_dispatched_target(), dispatched);
}

TEST(SimdKernels, ChannelTables) {
  Bytes tables = randomBytes(768, 5);
  forEveryTarget([&] {
    const uint8_t *red = tables.data(), *green = red + 256, *blue = red + 512;
    for (bool stream : {false, true}) {
      SCOPED_TRACE(stream ? "streamed" : "stored");
      expectSameBytes(
          [&](const uint8_t* s, uint8_t* t, int64_t n) { channel_tables_plain(s, t, n, red, green, blue); },
          [&](const uint8_t* s, uint8_t* t, int64_t n) { channel_tables(s, t, n, red, green, blue, stream); });
      expectSameBytes([&](const uint8_t* s, uint8_t* t, int64_t n) { channel_tables_plain(s, t, n, red, red, red); },
                      [&](const uint8_t* s, uint8_t* t, int64_t n) { channel_tables(s, t, n, red, red, red, stream); });
    }
  });
}

// Streamed to targets at every pixel offset from a vector boundary and at an odd byte
// offset, with runs ending before, on and after whole groups: no byte outside the run moves.
TEST(SimdKernels, StreamedChannelTablesAtEveryOffset) {
  const Bytes tables = randomBytes(768, 6);
  const Bytes source = levelSweep(300, 7);
  const uint8_t *red = tables.data(), *green = red + 256, *blue = red + 512;
  forEveryTarget([&] {
    for (int64_t count : {0, 1, 7, 9, 31, 32, 33, 63, 64, 65, 95, 129, 300}) {
      for (int offset : {0, 1, 4, 8, 12, 20, 28, 36, 60, 100}) {
        SCOPED_TRACE(::testing::Message() << count << " pixels, offset " << offset);
        alignas(64) static uint8_t expected[300 * 4 + 128], actual[300 * 4 + 128];
        const Bytes before = randomBytes(sizeof(expected), 8);
        std::copy(before.begin(), before.end(), expected);
        std::copy(before.begin(), before.end(), actual);
        channel_tables_plain(source.data(), expected + offset, count, red, green, blue);
        channel_tables(source.data(), actual + offset, count, red, green, blue, true);
        ASSERT_TRUE(std::equal(expected, expected + sizeof(expected), actual));
      }
    }
  });
}

TEST(SimdKernels, Saturation) {
  forEveryTarget([] {
    // Also about the largest factors whose results stay below 2^31, and just past them.
    for (float factor : {2.0f, 1.0f, 0.0f, 0.37f, -1.0f, -1.3f, 7.77f, 1048576.0f, -1048576.0f, 1.1e6f, 8.5e6f, -9e6f,
                         1e30f, -1e30f, kInf, -kInf, kNaN}) {
      SCOPED_TRACE(factor);
      for (bool stream : {false, true}) {
        expectSameBytes([&](const uint8_t* s, uint8_t* t, int64_t n) { saturation_plain(s, t, n, factor); },
                        [&](const uint8_t* s, uint8_t* t, int64_t n) { saturation_pixels(s, t, n, factor, stream); });
      }
    }
  });
}

TEST(SimdKernels, SaturationOfEveryRedAndGreenWithASpreadOfBlue) {
  Bytes sweep(256 * 256 * 9 * 4);
  for (int i = 0; i < 256 * 256 * 9; ++i) {
    sweep[i * 4] = uint8_t(i);
    sweep[i * 4 + 1] = uint8_t(i >> 8);
    sweep[i * 4 + 2] = uint8_t((i >> 16) * 31 + 7);
    sweep[i * 4 + 3] = uint8_t(i * 13);
  }
  const int64_t count = int64_t(sweep.size() / 4);
  forEveryTarget([&] {
    for (float factor : {2.0f, 0.5f, -1.0f}) {
      Bytes expected(sweep.size()), actual(sweep.size());
      saturation_plain(sweep.data(), expected.data(), count, factor);
      saturation_pixels(sweep.data(), actual.data(), count, factor, false);
      ASSERT_EQ(actual, expected) << factor;
    }
  });
}

TEST(SimdKernels, HalationRows) {
  struct Shape {
    int width, height, firstRow, endRow;
  };
  const Shape shapes[] = {{1, 1, 0, 1}, {7, 5, 0, 5}, {257, 129, 0, 129}, {257, 129, 40, 77}, {4105, 3, 1, 3}};
  forEveryTarget([&] {
    for (const Shape& shape : shapes) {
      const size_t bytes = size_t(shape.width) * shape.height * 4;
      const Bytes source = levelSweep(int64_t(shape.width) * shape.height, uint32_t(shape.width));
      for (float scale :
           {1.0f, -0.5f, 0.37f, 3.0f, 0.0f, 1048576.0f, -1048576.0f, 4.3e6f, -4.3e6f, 1e30f, kInf, -kInf, kNaN}) {
        const bool stream = shape.width % 2 == 1;  // both ways over the shapes
        Bytes expected = randomBytes(bytes, 7), actual = expected;
        halation_rows_plain(source.data(), expected.data(), shape.width, shape.height, shape.firstRow, shape.endRow,
                            scale);
        halation_rows(source.data(), actual.data(), shape.width, shape.height, shape.firstRow, shape.endRow, scale,
                      stream);
        ASSERT_EQ(actual, expected) << shape.width << "x" << shape.height << " rows " << shape.firstRow << ".."
                                    << shape.endRow << " scale " << scale;
        Bytes inPlace = source;
        halation_rows(inPlace.data(), inPlace.data(), shape.width, shape.height, shape.firstRow, shape.endRow, scale,
                      !stream);
        halation_rows_plain(source.data(), expected.data(), shape.width, shape.height, 0, shape.height, 0.0f);
        Bytes plainInPlace = source;
        halation_rows_plain(plainInPlace.data(), plainInPlace.data(), shape.width, shape.height, shape.firstRow,
                            shape.endRow, scale);
        ASSERT_EQ(inPlace, plainInPlace) << "in place, " << shape.width << "x" << shape.height << " " << scale;
        // The same rows from buffers that begin at the first of them, as a strip of the image.
        const size_t skipped = size_t(shape.firstRow) * shape.width * 4;
        Bytes strip(bytes - skipped);
        halation_rows(source.data() + skipped, strip.data(), shape.width, shape.height, shape.firstRow, shape.endRow,
                      scale, stream, shape.firstRow);
        ASSERT_TRUE(std::equal(
            strip.begin(),
            strip.begin() + (actual.size() - skipped) - (size_t(shape.height - shape.endRow) * shape.width * 4),
            actual.begin() + skipped))
            << "strip, " << shape.width << "x" << shape.height << " rows " << shape.firstRow << ".." << shape.endRow;
      }
    }
  });
}

// A band of rows stored and streamed to targets at every pixel offset from a vector boundary
// and at odd byte offsets, with rows a little narrower and wider than the vectors, so that
// groups cross from one row into the next at every lane, and with black columns at the ends
// of rows: no byte outside the band moves.
TEST(SimdKernels, HalationBandsAtEveryOffset) {
  constexpr int kHeight = 11, kFirstRow = 2, kEndRow = 9;
  constexpr int kMostWidth = 100;
  constexpr size_t kBytes = size_t(kMostWidth) * kHeight * 4 + 128;
  forEveryTarget([&] {
    for (int width : {4, 8, 15, 16, 17, 24, 31, 33, 64, 65, 100}) {
      const Bytes source = levelSweep(int64_t(width) * kHeight, uint32_t(width));
      for (int offset : {0, 1, 4, 8, 12, 20, 28, 36, 60, 100}) {
        for (auto [scale, stream] : {std::pair{0.37f, true}, {1.0f, true}, {1.0f, false}, {2.0f, true},
                                     {2.0f, false}, {-2.5f, true}, {1e30f, true}, {1e30f, false}}) {
          SCOPED_TRACE(::testing::Message() << width << " wide, offset " << offset << ", scale " << scale
                                            << (stream ? ", streamed" : ", stored"));
          alignas(64) static uint8_t expected[kBytes], actual[kBytes];
          const Bytes before = randomBytes(kBytes, uint32_t(offset));
          std::copy(before.begin(), before.end(), expected);
          std::copy(before.begin(), before.end(), actual);
          halation_rows_plain(source.data(), expected + offset, width, kHeight, kFirstRow, kEndRow, scale);
          halation_rows(source.data(), actual + offset, width, kHeight, kFirstRow, kEndRow, scale, stream);
          ASSERT_TRUE(std::equal(expected, expected + kBytes, actual));
        }
      }
    }
  });
}

TEST(SimdKernels, RingBlend) {
  struct Ring {
    int64_t x0, x1, cx, offset;
    float band;
  };
  // From rings of real focus circles (offset = dy^2 - inner), and runs that start and end
  // anywhere in a row.
  const Ring rings[] = {
      {0, 300, 150, -200, 1600.0f},
      {3, 4, 2, 0, 7.0f},
      {17, 290, 100, -9000, 80000.0f},
      {0, 1, 0, 0, 1.0f},
      {5, 262, -40, -1600, 4.0e5f},
      {1, 300, 299, -80000, 3.0e5f},
      // Squared distances out to the ends of 32 bits over the narrowest band that spares the
      // clamp, and over narrow bands, which blend far beyond the int range.
      {0, 300, 150, 2147483647 - 150 * 150, 512.0f},
      {0, 300, 150, -2147483647, 512.0f},
      {0, 300, 150, 2147483647 - 150 * 150, 1.0f},
      {0, 300, 150, -2147483647, -3.0f},
  };
  // Two rows of 300 pixels, the rings on the first: a blend that asks for the pixels a row on
  // as it goes, or streams its whole lines, takes its turns a cache line at a time, and leaves
  // the second row as it was.
  const Bytes source = levelSweep(600, 11);
  forEveryTarget([&] {
    for (const int64_t prefetchOffset : {int64_t{0}, int64_t{300 * 4}}) {
      for (const bool stream : {false, true}) {
        for (const Ring& ring : rings) {
          Bytes expected = levelSweep(600, 12);
          std::reverse(expected.begin(), expected.end());
          Bytes actual = expected;
          ring_blend_plain(expected.data(), source.data(), ring.x0, ring.x1, ring.cx, ring.offset, ring.band);
          ring_blend(actual.data(), source.data(), ring.x0, ring.x1, ring.cx, ring.offset, ring.band, prefetchOffset,
                     stream);
          if (stream) finish_streamed_stores();
          ASSERT_EQ(actual, expected) << ring.x0 << ".." << ring.x1 << " around " << ring.cx << ", asking "
                                      << prefetchOffset << " bytes ahead" << (stream ? ", streamed" : "");
        }
      }
    }
  });
}

// Copies, stored the usual way, streamed, or streamed and fenced after the copy, to targets at
// every pixel offset from a vector boundary and at odd byte offsets.
TEST(SimdKernels, CopyPixels) {
  enum class Stores { kPlain, kStreamed, kStreamedFencedAfter };
  const Bytes source = randomBytes(4101 * 4 + 3, 17);
  forEveryTarget([&] {
    for (int64_t count : {0, 1, 7, 8, 9, 16, 63, 64, 65, 4099}) {
      for (int offset : {0, 1, 4, 8, 12, 20, 36, 60}) {
        for (Stores stores : {Stores::kPlain, Stores::kStreamed, Stores::kStreamedFencedAfter}) {
          SCOPED_TRACE(::testing::Message() << count << " pixels, offset " << offset << ", stores "
                                            << static_cast<int>(stores));
          alignas(64) static uint8_t expected[4101 * 4 + 64], actual[4101 * 4 + 64];
          const Bytes before = randomBytes(sizeof(expected), 18);
          std::copy(before.begin(), before.end(), expected);
          std::copy(before.begin(), before.end(), actual);
          std::memcpy(expected + offset, source.data() + 1, static_cast<size_t>(count) * 4);
          if (stores == Stores::kStreamedFencedAfter) {
            stream_pixels_unfenced(actual + offset, source.data() + 1, count);
            finish_streamed_stores();
          } else {
            copy_pixels(actual + offset, source.data() + 1, count, stores == Stores::kStreamed);
          }
          ASSERT_TRUE(std::equal(expected, expected + sizeof(expected), actual)) << "copied";
        }
      }
    }
  });
}

// Mirrored rows: mirror lines left and right of the middle, at the edges and in narrow rows,
// whole rows and runs inside them to targets at every pixel offset from a vector boundary
// and at odd byte offsets, streamed or not, and the reflected runs of a row in place.
TEST(SimdKernels, MirrorPixels) {
  struct Mirror {
    int64_t width, c;
  };
  const Mirror mirrors[] = {{4101, 2050}, {4101, 2049}, {4101, 17}, {4101, 4100}, {4101, 0},
                            {64, 31},     {64, 32},     {40, 21},   {9, 4},       {1, 0}};
  const Bytes source = randomBytes(4101 * 4 + 3, 21);
  forEveryTarget([&] {
    for (const Mirror& m : mirrors) {
      // The kept columns as the mirror filter keeps them: the larger side of c.
      const bool keepRight = m.c < m.width / 2;
      const int64_t keepBegin = keepRight ? m.c : 0;
      const int64_t keepEnd = keepRight ? m.width : m.c + 1;
      const int64_t innerBegin = std::min<int64_t>(3, m.width);
      const int64_t innerEnd = std::max(innerBegin, m.width - 2);
      for (int offset : {0, 1, 4, 12, 36, 60}) {
        const uint8_t* from = source.data() + offset % 4;
        for (bool stream : {false, true}) {
          for (auto [x0, x1] : {std::pair<int64_t, int64_t>{0, m.width}, {innerBegin, innerEnd}}) {
            SCOPED_TRACE(::testing::Message() << "width " << m.width << " mirrored at " << m.c << ", columns " << x0
                                              << ".." << x1 << ", offset " << offset << (stream ? ", streamed" : ""));
            alignas(64) static uint8_t expected[4101 * 4 + 64], actual[4101 * 4 + 64];
            const Bytes before = randomBytes(sizeof(expected), 22);
            std::copy(before.begin(), before.end(), expected);
            std::copy(before.begin(), before.end(), actual);
            mirror_pixels_plain(expected + offset, from, x0, x1, keepBegin, keepEnd, m.c);
            mirror_pixels(actual + offset, from, x0, x1, keepBegin, keepEnd, m.c, stream);
            ASSERT_TRUE(std::equal(expected, expected + sizeof(expected), actual));
          }
        }
      }
      for (bool stream : {false, true}) {
        Bytes plain(source.begin(), source.begin() + m.width * 4), vector = plain;
        for (auto [x0, x1] : {std::pair<int64_t, int64_t>{0, keepBegin}, {keepEnd, m.width}}) {
          mirror_pixels_plain(plain.data(), plain.data(), x0, x1, keepBegin, keepEnd, m.c);
          mirror_pixels(vector.data(), vector.data(), x0, x1, keepBegin, keepEnd, m.c, stream);
        }
        ASSERT_EQ(vector, plain) << "in place, width " << m.width << " mirrored at " << m.c;
      }
    }
  });
}

}  // namespace
