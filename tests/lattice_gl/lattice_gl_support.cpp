/*
 * Copies RGBA bytes into chart pixels and back around runOnChart; bytes beyond the last whole
 * group of four are dropped.
 */
#include "lattice_gl_support.h"

#include <cstring>

#include "support/colour_chart.h"

// Both memcpy calls below rely on this size.
static_assert(sizeof(Rgba8) == 4, "a chart pixel is its four bytes");

std::vector<uint8_t> runShaderOnChart(Filter& filter, const std::vector<uint8_t>& rgba, bool external) {
  std::vector<Rgba8> chart(rgba.size() / 4);
  std::memcpy(chart.data(), rgba.data(), 4 * chart.size());
  const std::vector<Rgba8> out = runOnChart(filter, chart, external);
  std::vector<uint8_t> bytes(4 * out.size());
  std::memcpy(bytes.data(), out.data(), bytes.size());
  return bytes;
}
