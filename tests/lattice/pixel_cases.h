// Small helpers for the lattice suites: one RGBA pixel through a routine, with a marker
// in the alpha byte that must come out untouched.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

using Rgb = std::array<int, 3>;
using PixelRoutine = std::function<void(unsigned char* pixels, int width, int height, int pixelStride, int rowStride)>;

constexpr unsigned char kAlphaMarker = 0x5A;

// Runs `routine` on the single RGBA pixel `in` and returns its colour.
inline Rgb applyToPixel(const PixelRoutine& routine, const Rgb& in) {
  unsigned char pixel[4] = {static_cast<unsigned char>(in[0]), static_cast<unsigned char>(in[1]),
                            static_cast<unsigned char>(in[2]), kAlphaMarker};
  routine(pixel, 1, 1, 4, 4);
  EXPECT_EQ(pixel[3], kAlphaMarker) << "alpha byte was touched";
  return Rgb{pixel[0], pixel[1], pixel[2]};
}

// The integer luma with weights adding up to 65536.
inline int lumaOf(const Rgb& c) { return (19595 * c[0] + 38470 * c[1] + 7471 * c[2]) >> 16; }

// The level of lattice index i on a 64-level axis: floor(255 i / 63), except that the
// top level comes out at 254 through single-precision truncation.
inline int identityLevel64(int i) { return i == 63 ? 254 : 255 * i / 63; }
