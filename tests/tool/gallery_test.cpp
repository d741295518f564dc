// render-engine table, gallery and demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/catalogue.h"
#include "engine_reference.h"
#include "lattice/filter_table.h"
#include "tool_harness.h"

// Runs the command-line tool in a scratch directory and judges it by its exit code, its output and
// the files it leaves behind. The expected values are worked out again in the test: table entries
// from a FilterTable, shrunken pixels from the input's own blocks, image names from the catalogue.
// Every run's exit code is checked before its files are read, so a failed run is reported with its
// error text. Each test has its own scratch directory and shares nothing with the others.
TEST(ToolTable, WritesTheEffectLatticeInTheTablesLayoutAndRecognisesIt) {
  ScratchDir dir;
  const ToolRun written = runTool({"table", "--effect", "5", dir / "lattice.png"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  Picture bitmap;
  ASSERT_TRUE(readPng(dir / "lattice.png", &bitmap));
  ASSERT_EQ(bitmap.width, 4096);
  ASSERT_EQ(bitmap.height, 64);
  FilterTable table(64, 64, 64);
  table.calculateTable(5);
  // Row r, column g * 64 + b holds the entry for levels (r, g, b).
  for (int r = 0; r < 64; ++r) {
    for (int column = 0; column < 4096; ++column) {
      // Blue varies fastest, then green, then red, so both sides count entries alike and differ
      // only in bytes per entry, 3 against 4. Row 3, column 130 is entry (3, 2, 2): (3 * 64 + 2) *
      // 64 + 2 = 12418, which is also 3 * 4096 + 130.
      const uint8_t* entry = table.getMap() + 3 * ((r * 64 + column / 64) * 64 + column % 64);
      const uint8_t* pixel = &bitmap.rgba[(static_cast<size_t>(r) * 4096 + column) * 4];
      ASSERT_TRUE(pixel[0] == entry[0] && pixel[1] == entry[1] && pixel[2] == entry[2] && pixel[3] == 255)
          << "entry (" << r << ", " << column / 64 << ", " << column % 64 << ")";
    }
  }
  // The round trip: the tool has to recognise the file it wrote itself.
  const ToolRun checked = runTool({"table", "--from", dir / "lattice.png"});
  EXPECT_EQ(checked.exitCode, 0) << checked.err;
  EXPECT_NE(checked.out.find("exactly built-in effect 5"), std::string::npos) << checked.out;
  ASSERT_TRUE(writePng(dir / "custom.png", custom_lattice()));
  // A lattice that matches no effect is a valid answer, not an error, so the exit code is still 0.
  const ToolRun custom = runTool({"table", "--from", dir / "custom.png"});
  EXPECT_EQ(custom.exitCode, 0) << custom.err;
  EXPECT_NE(custom.out.find("matches no built-in effect"), std::string::npos) << custom.out;
}

TEST(ToolGallery, ShrinksALargeInputByAveraging) {
  ScratchDir dir;
  const Picture input = noisePicture(120, 80, 9, true);
  ASSERT_TRUE(writePng(dir / "photo.png", input));
  // A size of 60 takes 120 x 80 to 60 x 40, a factor of exactly two both ways, so no output pixel
  // straddles two blocks.
  const ToolRun run = runTool({"gallery", "--backend", "cpu", "--size", "60", dir / "photo.png", dir / "gallery"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture original;
  ASSERT_TRUE(readPng(dir / "gallery/images/original.png", &original));
  ASSERT_EQ(original.width, 60);
  ASSERT_EQ(original.height, 40);
  // Halving: each pixel is the rounded mean of a 2 x 2 block.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) sum += input.rgba[((2 * y + dy) * 120 + 2 * x + dx) * 4 + c];
        }
        // Adding 2 before dividing by 4 rounds to nearest with halves going up: a sum of 10 gives
        // 3, a sum of 9 gives 2. Alpha is averaged like the colours and does not weight them.
        ASSERT_EQ(original.rgba[(y * 60 + x) * 4 + c], (sum + 2) / 4) << x << ", " << y << ", channel " << c;
      }
    }
  }
  EXPECT_NE(readFile(dir / "gallery/index.html").find("scaled from 120 x 80"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "gallery/images/gles-NoneFilter.png"));
}

TEST(ToolDemo, WritesAGalleryWhoseIndexNamesEveryImage) {
  ScratchDir dir;
  const ToolRun run = runTool({"demo", dir / "gallery"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string index = (dir.root() / "gallery" / "index.html").string();
  EXPECT_NE(run.out.find(index), std::string::npos) << "the tool says where the gallery is: " << run.out;
  const std::string html = readFile(index);
  ASSERT_FALSE(html.empty());
  std::set<std::string> referenced;
  for (size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at)) {
    // Steps over the five characters of the attribute's opening, so that the value starts here and
    // the next search cannot find the same attribute again.
    at += 5;
    const size_t end = html.find('"', at);
    ASSERT_NE(end, std::string::npos);
    referenced.insert(html.substr(at, end - at));
  }
  std::set<std::string> images;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.root() / "gallery")) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      // Paths are taken relative to the gallery because the page refers to its images that way.
      images.insert(std::filesystem::relative(entry.path(), dir.root() / "gallery").string());
    }
  }
  // Equal sets rule out both a reference to a missing image and an image that the page never
  // shows.
  EXPECT_EQ(referenced, images);
  // Every filter shows what it does: only the pass-through filters give back the input.
  Picture original;
  ASSERT_TRUE(readPng((dir.root() / "gallery/images/original.png").string(), &original));
  for (const std::string& image : images) {
    Picture picture;
    ASSERT_TRUE(readPng((dir.root() / "gallery" / image).string(), &picture)) << image;
    // The original would equal itself without being a filter's result.
    if (image == "images/original.png") continue;
    const bool passThrough = image.find("-NoneFilter.png") != std::string::npos;
    // This checks both directions: a NoneFilter image must equal the original, and any other image
    // must differ from it.
    EXPECT_EQ(picture.rgba == original.rgba, passThrough) << image;
  }
  // Every registered name shows up, on each back end where it is registered, and every
  // effect has its row.
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    const std::string backend = entries[i].backend == Backend::kGLES ? "gles" : "cpu";
    if (takes_table(entries[i])) {
      // Filters that take a table are drawn per effect; effect 18 stands in for the rest here, and
      // the headings of all 18 are checked below.
      EXPECT_TRUE(images.count("images/effect18-" + backend + "-" + entries[i].name + ".png")) << entries[i].name;
    } else {
      EXPECT_TRUE(images.count("images/" + backend + "-" + entries[i].name + ".png")) << entries[i].name;
      EXPECT_NE(html.find("<h3>" + std::string(entries[i].name) + "</h3>"), std::string::npos) << entries[i].name;
    }
  }
  for (int effect = 1; effect <= 18; ++effect) {
    EXPECT_NE(html.find("<h3>Effect " + std::to_string(effect) + "</h3>"), std::string::npos) << effect;
  }
  // The panorama drawn in small tiles is the one drawn whole, within a level: no seams.
  if (!kToolHasGles) return;
  Picture whole, tiled;
  ASSERT_TRUE(readPng((dir.root() / "gallery/images/gles-panorama.png").string(), &whole));
  ASSERT_TRUE(readPng((dir.root() / "gallery/images/gles-panorama-tiled.png").string(), &tiled));
  // The loop below indexes both pictures by the size of the first, so the sizes must agree.
  ASSERT_EQ(whole.rgba.size(), tiled.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i) worst = std::max(worst, std::abs(whole.rgba[i] - tiled.rgba[i]));
  EXPECT_LE(worst, 1);
}

TEST(ToolDemo, WithoutGLShowsTheCpuBackEndAndSaysWhy) {
  ScratchDir dir;
  // The variable tells the EGL loader which vendor files to read. An empty one leaves it without a
  // driver, even on a machine that has GL.
  const ToolRun run = runTool({"demo", dir / "gallery"}, {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("no GL available"), std::string::npos) << run.err;
  const std::string html = readFile(dir / "gallery/index.html");
  EXPECT_NE(html.find("The GLES back end was left out"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "gallery/images/cpu-NoneFilter.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "gallery/images/gles-NoneFilter.png"));
  // No mention at all may remain, since a leftover reference would show as a broken image.
  EXPECT_EQ(html.find("gles-"), std::string::npos);
}
