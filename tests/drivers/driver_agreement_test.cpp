// Every GLES filter of the catalogue (every colour table of FxFilter, the lattice filter
// with the identity and three effect lattices in each interpolation mode) draws the same
// strip of colours under Mesa's llvmpipe and under its softpipe, two conforming drivers
// that round differently (llvmpipe runs mediump in half precision and filters 8-bit
// textures to 8-bit levels, softpipe works in single precision). The driver is chosen once
// per process, when EGL initialises, so each draws in a child process of its own; this
// process never touches GL. Where a shader's result jumps at a floor() or a comparison,
// the two land on either side of it for values on the edge; everywhere else they agree
// to rounding.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/gles.h"
#include "common/plugs.h"
#include "engine/catalogue.h"
#include "lattice/filter_table.h"
#include "support/colour_chart.h"
#include "support/egl_context.h"

namespace {

// Two conforming drivers: half against single precision costs well under a level on
// these chains; a level of rounding each side on top.
constexpr int kTolerance = 2;

// Softpipe draws the whole strip for every filter in a few seconds even on a slow machine.
constexpr int kChildSilenceMs = 120000;

// One draw: a filter of the catalogue, with its colour table or its lattice where it takes one.
struct Draw {
  std::string label;
  std::string filter;
  int fxType = -1;         // "type" of FxFilter
  int latticeEffect = -1;  // the lattice effect of FilterTable (0: the identity)
  int interpolation = 0;   // FilterTable's "interpolation"
};

std::vector<Draw> every_draw() {
  std::vector<Draw> draws;
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    if (entry.backend != Backend::kGLES) continue;
    const std::string name = entry.name;
    if (name == "FxFilter") {
      for (int type = 0; type <= 8; ++type) draws.push_back({name + "_type" + std::to_string(type), name, type});
    } else if (name == "FilterTable") {
      for (int effect : {0, 1, 7, 15}) {
        for (int interpolation : {0, 1, 2}) {
          draws.push_back({name + "_effect" + std::to_string(effect) + "_interpolation" + std::to_string(interpolation),
                           name, -1, effect, interpolation});
        }
      }
    } else {
      draws.push_back({name, name});
    }
  }
  return draws;
}

void append_ramp(std::vector<Rgba8>& strip, Rgba8 from, Rgba8 to) {
  for (int i = 0; i < 256; ++i) {
    auto at = [i](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + ((b - a) * i + (i > 0 ? 127 : 0)) / 255); };
    strip.push_back({at(from.r, to.r), at(from.g, to.g), at(from.b, to.b), at(from.a, to.a)});
  }
}

// The GL suites' chart; every combination of the levels 0, 17, ... 255, where 15 times a
// channel falls exactly on a level of a 16-level table; and 1-level ramps: blue, red,
// green and grey alone, and a sky from blue-grey to deep blue.
std::vector<Rgba8> test_strip() {
  std::vector<Rgba8> strip = colourChart();
  for (int r = 0; r < 16; ++r) {
    for (int g = 0; g < 16; ++g) {
      for (int b = 0; b < 16; ++b) {
        strip.push_back(
            {static_cast<uint8_t>(17 * r), static_cast<uint8_t>(17 * g), static_cast<uint8_t>(17 * b), 255});
      }
    }
  }
  append_ramp(strip, {90, 140, 0, 255}, {90, 140, 255, 255});
  append_ramp(strip, {0, 60, 200, 255}, {255, 60, 200, 255});
  append_ramp(strip, {180, 0, 40, 255}, {180, 255, 40, 255});
  append_ramp(strip, {0, 0, 0, 0}, {255, 255, 255, 255});
  append_ramp(strip, {140, 170, 200, 255}, {20, 70, 255, 255});
  return strip;
}

std::vector<Rgba8> draw_once(const Draw& draw, const std::vector<Rgba8>& strip) {
  std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsGLES(), draw.filter.c_str(), nullptr)));
  if (filter == nullptr) return {};
  int type = draw.fxType;
  if (type >= 0) filter->setParameters("type", &type);
  FilterTable table(64, 64, 64);
  if (draw.latticeEffect >= 0) {
    table.calculateTable(draw.latticeEffect);
    filter->setParameters("FilterTable", &table);
    int interpolation = draw.interpolation;
    filter->setParameters("interpolation", &interpolation);
  }
  return runOnChart(*filter, strip);
}

bool write_all(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, at, size);
    if (written <= 0) return false;
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// In the child: the renderer's name, then every draw's pixels in order. A null `driver`
// leaves the choice to the environment, as in every other GL suite.
[[noreturn]] void draw_everything_and_exit(const char* driver, int fd, const std::vector<Draw>& draws,
                                           const std::vector<Rgba8>& strip) {
  if (driver != nullptr) setenv("GALLIUM_DRIVER", driver, 1);
  if (EglContext::current() == nullptr) _exit(2);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  char name[256] = {};
  std::strncpy(name, renderer != nullptr ? renderer : "", sizeof(name) - 1);
  bool ok = write_all(fd, name, sizeof(name));
  for (const Draw& draw : draws) {
    std::vector<Rgba8> pixels = draw_once(draw, strip);
    pixels.resize(strip.size());  // a missing filter shows as transparent black
    ok = ok && write_all(fd, pixels.data(), pixels.size() * sizeof(Rgba8));
  }
  // Straight out: nothing of this process's exit handlers belongs to the child.
  _exit(ok ? 0 : 3);
}

struct DriverRun {
  std::string renderer;
  std::vector<std::vector<Rgba8>> images;  // one per draw
  std::string failure;                     // empty when the child delivered everything
};

DriverRun run_in_child(const char* driver, const std::vector<Draw>& draws, const std::vector<Rgba8>& strip) {
  DriverRun run;
  int fds[2];
  if (pipe(fds) != 0) return {"", {}, "no pipe"};
  const pid_t child = fork();
  if (child < 0) return {"", {}, "no fork"};
  if (child == 0) {
    close(fds[0]);
    draw_everything_and_exit(driver, fds[1], draws, strip);
  }
  close(fds[1]);
  std::vector<char> bytes;
  char buffer[1 << 16];
  // A child that falls silent (a driver that hangs) is ended rather than waited for.
  pollfd readable = {fds[0], POLLIN, 0};
  bool ended = false;
  while (poll(&readable, 1, kChildSilenceMs) > 0) {
    const ssize_t got = read(fds[0], buffer, sizeof(buffer));
    if (got <= 0) {
      ended = got == 0;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(fds[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const size_t imageBytes = strip.size() * sizeof(Rgba8);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() != 256 + draws.size() * imageBytes) {
    run.failure = std::string(driver != nullptr ? driver : "default") + " child ended with status " +
                  std::to_string(status) + " after " + std::to_string(bytes.size()) + " bytes";
    return run;
  }
  run.renderer = std::string(bytes.data());
  for (size_t i = 0; i < draws.size(); ++i) {
    std::vector<Rgba8> image(strip.size());
    std::memcpy(image.data(), bytes.data() + 256 + i * imageBytes, imageBytes);
    run.images.push_back(std::move(image));
  }
  return run;
}

class DriverAgreement : public ::testing::TestWithParam<size_t> {
 protected:
  static void SetUpTestSuite() {
    strip = new std::vector<Rgba8>(test_strip());
    llvmpipe = new DriverRun(run_in_child("llvmpipe", draws(), *strip));
    softpipe = new DriverRun(run_in_child("softpipe", draws(), *strip));
  }
  static void TearDownTestSuite() {
    delete strip;
    delete llvmpipe;
    delete softpipe;
  }

 public:
  static const std::vector<Draw>& draws() {
    static const std::vector<Draw> all = every_draw();
    return all;
  }

 protected:
  static std::vector<Rgba8>* strip;
  static DriverRun* llvmpipe;
  static DriverRun* softpipe;
};

std::vector<Rgba8>* DriverAgreement::strip = nullptr;
DriverRun* DriverAgreement::llvmpipe = nullptr;
DriverRun* DriverAgreement::softpipe = nullptr;

TEST_P(DriverAgreement, BothDriversDrawTheSameImage) {
  ASSERT_EQ(llvmpipe->failure, "");
  ASSERT_EQ(softpipe->failure, "");
  ASSERT_NE(llvmpipe->renderer.find("llvmpipe"), std::string::npos) << llvmpipe->renderer;
  ASSERT_NE(softpipe->renderer.find("softpipe"), std::string::npos) << softpipe->renderer;
  const Draw& draw = draws()[GetParam()];
  const std::vector<Rgba8>& a = llvmpipe->images[GetParam()];
  const std::vector<Rgba8>& b = softpipe->images[GetParam()];
  int worst = 0;
  int reported = 0;
  for (size_t i = 0; i < strip->size(); ++i) {
    const int d = std::max(
        {std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b), std::abs(a[i].a - b[i].a)});
    worst = std::max(worst, d);
    if (d > kTolerance && ++reported <= 5) {
      ADD_FAILURE() << draw.label << " from " << testing::PrintToString((*strip)[i]) << ": llvmpipe "
                    << testing::PrintToString(a[i]) << ", softpipe " << testing::PrintToString(b[i]);
    }
  }
  RecordProperty("max_difference", worst);
  std::printf("%-28s max %d levels\n", draw.label.c_str(), worst);
  EXPECT_LE(worst, kTolerance) << draw.label;
}

INSTANTIATE_TEST_SUITE_P(EveryGlesFilter, DriverAgreement, ::testing::Range<size_t>(0, DriverAgreement::draws().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return DriverAgreement::draws()[info.param].label;
                         });

// The other GL suites take their driver from GALLIUM_DRIVER as CTest hands it on (the
// softpipe job runs them so); a driver it cannot find would fall back unseen.
TEST(DriverChoice, TheEnvironmentChoosesTheDriver) {
  const char* named = std::getenv("GALLIUM_DRIVER");
  const DriverRun run = run_in_child(nullptr, {}, {});
  ASSERT_EQ(run.failure, "");
  EXPECT_NE(run.renderer.find(named != nullptr ? named : "llvmpipe"), std::string::npos) << run.renderer;
}

}  // namespace
