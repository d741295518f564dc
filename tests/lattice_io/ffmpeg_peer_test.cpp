// A real peer: ffmpeg's lut3d and haldclut (tetrahedral) applying the lattices the
// engine writes agree with the engine's CPU lattice filter reading the same table
// tetrahedrally, and an identity .cube made here gives ffmpeg back its input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/lattice_interpolation.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "lattice_io_support.h"

namespace {

// Raw RGB carries no size, so photograph, the ffmpeg command and the render objects have to share
// these two.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

bool have_ffmpeg() { return std::system("command -v ffmpeg > /dev/null 2>&1") == 0; }

// Photograph-like RGB: a sky gradient, a warm lit disc, saturated patches and grain.
std::vector<uint8_t> photograph() {
  std::mt19937 random(11);
  std::normal_distribution<double> grain(0.0, 6.0);
  std::vector<uint8_t> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double u = x / (kWidth - 1.0), v = y / (kHeight - 1.0);
      double c[3] = {40 + 120 * v + 60 * u, 90 + 100 * (1 - v), 200 - 90 * v};
      const double dx = u - 0.35, dy = v - 0.6;
      const double disc = std::exp(-(dx * dx + dy * dy) * 30.0);
      c[0] += 180 * disc;
      c[1] += 110 * disc;
      c[2] += 40 * disc;
      // Right quarter, lower half: the channels switch between 0 and 255 at different spacings,
      // which reaches corners of the colour cube before the grain is added.
      if (x > kWidth * 3 / 4 && y > kHeight / 2) {
        c[0] = 255 * ((x / 12) % 2);
        c[1] = 255 * ((y / 12) % 2);
        c[2] = 255 * (((x + y) / 20) % 2);
      }
      for (int k = 0; k < 3; ++k) {
        // Clamping after the grain stops a byte from wrapping: 262 is stored as 255, not 6.
        const double value = std::lround(c[k] + grain(random));
        rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + k] =
            static_cast<uint8_t>(std::min(std::max(value, 0.0), 255.0));
      }
    }
  }
  return rgb;
}

// Gives each test a fresh temporary directory holding the photograph as raw RGB, with the same
// bytes in `input` for comparison.
class FfmpegPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed; scripts/install-deps.sh installs it for CI";
    // mkdtemp writes the unique name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/lattice_io_ffmpeg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    input = photograph();
    write_file("photo.rgb", std::string(input.begin(), input.end()));
  }
  void TearDown() override {
    // TearDown runs even after a skip or a failed mkdtemp; `directory` is still empty then, and
    // there is nothing to remove.
    if (!directory.empty()) std::system(("rm -rf '" + directory + "'").c_str());
  }
  std::string path(const std::string& name) const { return directory + "/" + name; }
  void write_file(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // ffmpeg opens the file.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // ffmpeg over the photograph with `filter` (its second input, when given, a raw RGB
  // image of side x side); the RGB bytes it writes.
  std::vector<uint8_t> run_ffmpeg(const std::string& filter, const std::string& second = "", int side = 0) {
    const std::string raw = "-f rawvideo -pix_fmt rgb24 -s ";
    std::string command = "ffmpeg -nostdin -loglevel error -y " + raw + std::to_string(kWidth) + "x" +
                          std::to_string(kHeight) + " -i '" + path("photo.rgb") + "' ";
    if (!second.empty()) {
      command += raw + std::to_string(side) + "x" + std::to_string(side) + " -i '" + path(second) + "' ";
      // -vf takes one input, so a lattice image passed as a second input needs -filter_complex,
      // where the labels [0] and [1] pick the photograph and the image.
      command += "-filter_complex '" + filter + "' ";
    } else {
      command += "-vf '" + filter + "' ";
    }
    // The last four characters of `raw`, " -s ", are cut off, so the output takes its size from
    // the filter.
    command += "-frames:v 1 " + raw.substr(0, raw.size() - 4) + " '" + path("out.rgb") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(path("out.rgb"), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }

  std::string directory;
  std::vector<uint8_t> input;
};

// The photograph through the CPU lattice filter reading `table` tetrahedrally; RGB.
std::vector<uint8_t> through_cpu_filter(FilterTable& table, const std::vector<uint8_t>& rgb) {
  // Starting from 255 makes alpha opaque, as the loop copies just the three colour bytes of each
  // pixel.
  std::vector<uint8_t> source(rgb.size() / 3 * 4, 255);
  for (size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) std::memcpy(&source[j], &rgb[i], 3);
  std::vector<uint8_t> target(source.size(), 0);
  RenderEngine engine("/cache", kRenderTypeCPU);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter("FilterTable")));
  // An empty vector makes compare report 999, which fails the test.
  if (filter == nullptr) return {};
  int tetrahedral = kTetrahedral;
  filter->setParameters("FilterTable", &table);
  filter->setParameters("interpolation", &tetrahedral);
  RenderObject from(kRenderTypeCPU, source.data(), kWidth, kHeight, kDepthRGBA);
  RenderObject to(kRenderTypeCPU, target.data(), kWidth, kHeight, kDepthRGBA);
  filter->process(&from, &to);
  // This calls the filter's own release, not unique_ptr's, so the pointer still deletes the object
  // afterwards.
  filter->release();
  std::vector<uint8_t> out(rgb.size());
  for (size_t i = 0, j = 0; i < out.size(); i += 3, j += 4) std::memcpy(&out[i], &target[j], 3);
  return out;
}

// Differences are per byte, in levels; the tests check `worst` and use the others for the failure
// message.
struct Agreement {
  int worst = 0;
  double mean = 0.0;
  size_t beyondTwo = 0;
};

Agreement compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Agreement agreement;
  // No two bytes differ by more than 255, so 999 fails the bounds the tests set.
  if (a.size() != b.size() || a.empty()) return {999, 999.0, a.size()};
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(a[i] - b[i]);
    agreement.worst = std::max(agreement.worst, d);
    agreement.beyondTwo += d > 2 ? 1 : 0;
    sum += d;
  }
  agreement.mean = sum / a.size();
  return agreement;
}

TEST_F(FfmpegPeer, Lut3dAndHaldclutAgreeWithTheEngine) {
  // A look of each kind: colour table, grey and contrast, shadows and curve, vibrance and
  // contrast, the toy formula, a washed-out table.
  for (int effect : {1, 2, 7, 12, 15, 17}) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    FilterTable look(64, 64, 64);
    look.calculateTable(effect);
    const std::vector<uint8_t> ours = through_cpu_filter(look, input);

    std::string cube;
    // 64 nodes match the table's own steps, so the file holds its entries without resampling and
    // the comparison is about the interpolation.
    ASSERT_TRUE(writeCubeLattice(look, 64, "look", &cube).ok());
    write_file("look.cube", cube);
    const Agreement lut3d = compare(run_ffmpeg("lut3d=file=" + path("look.cube") + ":interp=tetrahedral"), ours);
    EXPECT_LE(lut3d.worst, 2) << "lut3d: mean " << lut3d.mean << ", " << lut3d.beyondTwo << " values beyond 2";

    LatticeImage hald;
    ASSERT_TRUE(writeLatticeImage(look, LatticeLayout::kHald, &hald).ok());
    std::string rgb;
    // run_ffmpeg declares its second input as rgb24, so alpha is dropped.
    for (size_t i = 0; i < hald.rgba.size(); i += 4) rgb.append(reinterpret_cast<const char*>(&hald.rgba[i]), 3);
    write_file("hald.rgb", rgb);
    // 512 is the side of a level 8 HALD image: 8^3 = 512, and 512 x 512 pixels hold 64^3 nodes.
    const Agreement haldclut = compare(run_ffmpeg("[0][1]haldclut=interp=tetrahedral", "hald.rgb", 512), ours);
    EXPECT_LE(haldclut.worst, 2) << "haldclut: mean " << haldclut.mean << ", " << haldclut.beyondTwo
                                 << " values beyond 2";
  }
}

TEST_F(FfmpegPeer, AnIdentityCubeGivesBackTheInput) {
  for (int n : {17, 33, 65}) {
    SCOPED_TRACE(n);
    // Interpolating the identity is exact at any of these node counts, so what may differ is the
    // rounding to bytes, for which one level is allowed.
    write_file("identity.cube", cubeText(latticeOf([](const Colour& c) { return c; }, n), "TITLE \"identity\"\n"));
    const Agreement agreement =
        compare(run_ffmpeg("lut3d=file=" + path("identity.cube") + ":interp=tetrahedral"), input);
    EXPECT_LE(agreement.worst, 1) << "mean " << agreement.mean;
  }
}

}  // namespace
