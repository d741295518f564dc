/*
 * Checks that drawing a picture in tiles or strips gives what one draw gives, to within one level.
 * TiledFilter repeats the comparison for each GLES filter of the catalogue: SetUp prepares the
 * lattice table and the filter, and run() draws with a renderer of the wanted tile size, 0 x 0
 * giving the reference. TiledRendererTest covers position-dependent drawing, strips, in-place use,
 * refused arguments and the choice of tile size. Filters have to be released before
 * GlTest::TearDown runs.
 */
#include "engine/tiled_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/filter.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "support/egl_context.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 120;

// Smooth ramps on every channel with seeded noise on top, so that both flat and busy
// areas cross the tile borders.
std::vector<uint8_t> make_picture(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = 0x9E3779B9u;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the noise runs from -8 to 7. The low bits of such a
      // generator repeat after short periods, which would show up as a pattern.
      const int noise = static_cast<int>(state >> 28) - 8;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // The ramps divide by width - 1 and height - 1, so both sizes must be at least 2.
      p[0] = static_cast<uint8_t>(std::clamp(x * 255 / (width - 1) + noise, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y * 255 / (height - 1) - noise, 0, 255));
      // Blue wraps from 254 to 0 where x + y reaches 128, which adds hard diagonal edges to the
      // smooth ramps.
      p[2] = static_cast<uint8_t>(std::clamp(((x + y) * 2) % 256 + noise, 0, 255));
      p[3] = 255;
    }
  }
  return pixels;
}

// Walks the length of a, so b must be at least as long.
int max_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// release() has to come before delete. unique_ptr skips its deleter for a null pointer, so a
// filter that could not be created needs no check here.
struct FilterDeleter {
  void operator()(Filter* filter) const {
    filter->release();
    delete filter;
  }
};
using FilterPtr = std::unique_ptr<Filter, FilterDeleter>;

// The names are gathered when the tests are registered, before any SetUp has run, so this reads
// the catalogue alone.
std::vector<std::string> gles_names() {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].backend == Backend::kGLES) names.push_back(entries[i].name);
  }
  return names;
}

class TiledFilter : public GlTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    table.calculateTable(7);
    filter.reset(static_cast<Filter*>(engine.createFilter(GetParam().c_str())));
    ASSERT_NE(filter, nullptr);
    filter->setParameters("FilterTable", &table);
  }
  void TearDown() override {
    // Left to the member's destructor, the filter would be released only after GlTest::TearDown.
    filter.reset();
    GlTest::TearDown();
  }

  std::vector<uint8_t> run(int tileWidth, int tileHeight, const std::vector<uint8_t>& picture, int width, int height) {
    // The renderer is new on each call but the filter is shared, so one filter also has to cope
    // with changing tile sizes.
    TiledRenderer renderer(tileWidth, tileHeight);
    std::vector<uint8_t> out(picture.size());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(renderer.process(filter.get(), picture.data(), out.data(), width, height));
    return out;
  }

  // Members are destroyed in reverse order, so the filter goes before the table it was given and
  // the engine that made it.
  RenderEngine engine{nullptr, kRenderTypeGLES};
  FilterTable table{64, 64, 64};
  FilterPtr filter;
};

// Tile sizes that divide neither edge, a single row of tiles and single pixels' width.
TEST_P(TiledFilter, TilesGiveTheWholeImageDraw) {
  const std::vector<uint8_t> picture = make_picture(kWidth, kHeight);
  const std::vector<uint8_t> whole = run(0, 0, picture, kWidth, kHeight);
  // 200 = 5 x 37 + 15 and 120 = 4 x 29 + 4, so tiles of 37 x 29 leave a remainder on both axes.
  for (const auto& tile : {std::pair<int, int>{37, 29}, {64, 120}, {200, 7}, {1, 120}}) {
    SCOPED_TRACE(std::to_string(tile.first) + " x " + std::to_string(tile.second) + " tiles");
    EXPECT_LE(max_difference(run(tile.first, tile.second, picture, kWidth, kHeight), whole), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGlesFilter, TiledFilter, ::testing::ValuesIn(gles_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class TiledRendererTest : public GlTest {
 protected:
  RenderEngine engine{nullptr, kRenderTypeGLES};
};

// On a flat grey picture a vignette darkens with the distance from the picture's centre:
// along the middle row the level never rises on the way out, across every tile border.
TEST_F(TiledRendererTest, AVignetteKeepsOneCentreAcrossTiles) {
  FilterPtr vignette(static_cast<Filter*>(engine.createFilter("Ky5VignetteFilterGL")));
  ASSERT_NE(vignette, nullptr);
  std::vector<uint8_t> grey(static_cast<size_t>(kWidth) * kHeight * 4, 200);
  std::vector<uint8_t> out(grey.size());
  TiledRenderer renderer(37, 29);
  ASSERT_TRUE(renderer.process(vignette.get(), grey.data(), out.data(), kWidth, kHeight));
  const uint8_t* middle = &out[static_cast<size_t>(kHeight / 2) * kWidth * 4];
  // Walks outwards from column 100 in both directions. Were the vignette centred on each tile
  // instead, the level would rise again after a border.
  for (int x = kWidth / 2; x + 1 < kWidth; ++x) EXPECT_GE(middle[x * 4], middle[(x + 1) * 4]) << "x = " << x;
  for (int x = kWidth / 2; x > 0; --x) EXPECT_GE(middle[x * 4], middle[(x - 1) * 4]) << "x = " << x;
  // An unchanged grey picture would pass both loops, so the middle must also be clearly brighter
  // than the left edge.
  EXPECT_GT(middle[(kWidth / 2) * 4], middle[0] + 20);
}

// A picture filtered as strips of rows, each told where it stands, equals one draw.
TEST_F(TiledRendererTest, StripsOfAPictureMatchOneDraw) {
  FilterPtr vignette(static_cast<Filter*>(engine.createFilter("Ky5VignetteFilterGL")));
  ASSERT_NE(vignette, nullptr);
  const std::vector<uint8_t> picture = make_picture(kWidth, kHeight);
  std::vector<uint8_t> whole(picture.size());
  std::vector<uint8_t> strips(picture.size());
  TiledRenderer renderer(0, 0);
  ASSERT_TRUE(renderer.process(vignette.get(), picture.data(), whole.data(), kWidth, kHeight));
  const size_t rowBytes = static_cast<size_t>(kWidth) * 4;
  // The strips start at rows 0, 47 and 94 and the last has 26 rows. PicturePart gives the full
  // picture's size and the strip's offset in it, without which each strip would get a vignette of
  // its own.
  for (int y = 0; y < kHeight; y += 47) {
    const int rows = std::min(47, kHeight - y);
    ASSERT_TRUE(renderer.process(vignette.get(), &picture[y * rowBytes], &strips[y * rowBytes], kWidth, rows,
                                 PicturePart{kWidth, kHeight, 0, y}));
  }
  EXPECT_LE(max_difference(strips, whole), 1);
  // A part that reaches outside its picture is refused.
  EXPECT_FALSE(renderer.process(vignette.get(), picture.data(), strips.data(), kWidth, 10,
                                PicturePart{kWidth, kHeight, 0, kHeight - 9}));
}

TEST_F(TiledRendererTest, RunsInPlace) {
  FilterPtr saturation(static_cast<Filter*>(engine.createFilter("Multiple7Filter")));
  ASSERT_NE(saturation, nullptr);
  const std::vector<uint8_t> picture = make_picture(kWidth, kHeight);
  std::vector<uint8_t> expected(picture.size());
  std::vector<uint8_t> inPlace = picture;
  TiledRenderer renderer(37, 29);
  ASSERT_TRUE(renderer.process(saturation.get(), picture.data(), expected.data(), kWidth, kHeight));
  // Source and target are one buffer here. With the same tiles in both runs the bytes must be
  // equal, which fails if a tile reads what an earlier one has written.
  ASSERT_TRUE(renderer.process(saturation.get(), inPlace.data(), inPlace.data(), kWidth, kHeight));
  EXPECT_EQ(inPlace, expected);
}

TEST_F(TiledRendererTest, RefusesMissingPiecesAndEmptySizes) {
  FilterPtr none(static_cast<Filter*>(engine.createFilter("NoneFilter")));
  // 16 bytes are exactly 2 x 2 RGBA pixels, so each call below has a single reason to be refused.
  std::vector<uint8_t> pixels(16, 0);
  TiledRenderer renderer(0, 0);
  EXPECT_FALSE(renderer.process(nullptr, pixels.data(), pixels.data(), 2, 2));
  EXPECT_FALSE(renderer.process(none.get(), nullptr, pixels.data(), 2, 2));
  EXPECT_FALSE(renderer.process(none.get(), pixels.data(), nullptr, 2, 2));
  EXPECT_FALSE(renderer.process(none.get(), pixels.data(), pixels.data(), 0, 2));
  EXPECT_FALSE(renderer.process(none.get(), pixels.data(), pixels.data(), 2, -1));
}

// Tile sizes never exceed what the GL can draw, nor the image.
TEST_F(TiledRendererTest, TileSizesStayWithinTheGlAndTheImage) {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  int w = 0;
  int h = 0;
  // Only a size is worked out here, so the huge width costs no memory.
  TiledRenderer(0, 0).tileSizeFor(1 << 30, 50, &w, &h);
  EXPECT_LE(w, limit);
  EXPECT_EQ(h, 50);
  // The oversized tile width is cut to the image or the GL limit, whichever is less, while the
  // height of 16 fits and is kept.
  TiledRenderer(1 << 30, 16).tileSizeFor(300, 300, &w, &h);
  EXPECT_EQ(w, std::min(300, limit));
  EXPECT_EQ(h, 16);
}

}  // namespace
