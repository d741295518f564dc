/*
 * Builds a repeatable set of test colours and pushes them through a filter on the GPU. The chart
 * becomes a one-row texture with one colour per texel, the filter draws it into a second texture
 * of equal size, and the result is read back in chart order, so input and output can be compared
 * index by index. The GL calls need a current context before the run starts.
 */
#include "support/colour_chart.h"

#include <random>

#include "common/gles.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "support/egl_context.h"

std::vector<Rgba8> colourChart() {
  std::vector<Rgba8> chart = {
      {0, 0, 0, 255},      {255, 255, 255, 255}, {64, 64, 64, 255},  {128, 128, 128, 255}, {192, 192, 192, 255},
      {255, 0, 0, 255},    {0, 255, 0, 255},     {0, 0, 255, 255},   {255, 255, 0, 255},   {0, 255, 255, 255},
      {255, 0, 255, 255},  {224, 172, 138, 255}, {141, 85, 60, 255}, {90, 150, 220, 255},  {30, 90, 40, 255},
      {250, 200, 40, 200}, {10, 12, 8, 128},     {3, 2, 1, 255},     {120, 40, 160, 64},   {200, 100, 50, 255},
  };
  // The fixed seed repeats the same colours on each run, though the distribution's mapping may
  // differ between standard libraries. The 20 listed colours come first, so 44 random ones follow.
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> byte(0, 255);
  while (chart.size() < 64) {
    const int r = byte(random), g = byte(random), b = byte(random), a = byte(random);
    chart.push_back(
        {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)});
  }
  return chart;
}

std::vector<Rgba8> runOnChart(Filter& filter, const std::vector<Rgba8>& chart, bool external) {
  const int n = static_cast<int>(chart.size());
  const GLuint source = makeTexture2D(n, 1, reinterpret_cast<const uint8_t*>(chart.data()));
  glBindTexture(GL_TEXTURE_2D, source);
  // makeTexture2D leaves linear filtering set and nothing bound, hence the new binding and the
  // override.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  RenderObject target(kRenderTypeGLES, n, 1);
  if (external) {
    // Scoped to this branch so that the external texture and its image are gone before the source
    // texture is deleted below.
    ExternalTexture oes(source);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, oes.name());
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    RenderObject sourceObject(kRenderTypeGLES, oes.name(), GL_TEXTURE_EXTERNAL_OES, n, 1);
    if (oes.valid()) filter.process(&sourceObject, &target);
  } else {
    RenderObject sourceObject(kRenderTypeGLES, source, GL_TEXTURE_2D, n, 1);
    filter.process(&sourceObject, &target);
  }
  const std::vector<uint8_t> bytes = readTexture(target.getTexture(), n, 1);
  std::vector<Rgba8> out(n);
  for (int i = 0; i < n; ++i) out[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  // The pixels are already copied to memory, so both textures can be released.
  GLuint made = target.getTexture();
  glDeleteTextures(1, &made);
  glDeleteTextures(1, &source);
  return out;
}
