// Colour profiles, EXIF and WebP through render-engine: what phones put in photos
// reaches the result byte for byte, and WebP works both ways.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <png.h>
#include <webp/decode.h>
// libjpeg's header expects size_t and FILE to be declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
// clang-format on

#include <cmath>
#include <string>
#include <vector>

#include "tool_harness.h"

namespace {

// Both fields hold the bare bytes with no container framing. An empty string makes write_png leave
// the chunk out. read_png_metadata leaves a field as it was when the PNG lacks that chunk, so it
// has to be given a fresh Metadata for empty to mean absent.
struct Metadata {
  std::string icc;
  std::string exif;  // the TIFF structure
};

// An RGB profile as lcms2 builds it: sRGB primaries and white, the curves given.
std::string rgb_profile(cmsToneCurve* curve) {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  // Saving takes two passes: with a null buffer lcms2 reports only the size needed, and the second
  // call fills a string of that size.
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  // One curve serves all three channels and is freed once, here. The function therefore takes
  // ownership: callers hand in a newly built curve and must not use or free it afterwards.
  cmsFreeToneCurve(curve);
  return bytes;
}

// Linear light: level 128 is half the light, which sRGB writes as 188.
std::string linear_profile() { return rgb_profile(cmsBuildGamma(nullptr, 1.0)); }

// A profile with sampled curves, larger than one JPEG marker segment holds.
std::string large_profile() {
  std::vector<cmsUInt16Number> table(40000);
  // Dividing by 39999, the last index, makes the final entry exactly 65535. At two bytes an entry,
  // the table alone takes 80000 bytes, which is what pushes the profile past the 65519 that one
  // segment carries.
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<cmsUInt16Number>(std::lround(65535.0 * std::pow(i / 39999.0, 1 / 2.2)));
  return rgb_profile(cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data()));
}

// The high byte goes first, to match the "MM" mark in exif_tiff: 0x010f is appended as 01 then 0f.
void put16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value & 0xff));
}

// The upper half goes first, and put16 orders the bytes inside each half, so 8 becomes 00 00 00
// 08.
void put32(std::string* out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value >> 16));
  put16(out, static_cast<uint16_t>(value & 0xffff));
}

// A big-endian TIFF structure with the camera's make (ASCII, stored after the IFD) and the
// orientation.
std::string exif_tiff(uint16_t orientation) {
  const std::string make = "Render Test Camera";  // with its terminating zero: 19 bytes
  std::string tiff = "MM";
  put16(&tiff, 42);
  // The offset of the IFD: it follows directly after the 8 header bytes written so far.
  put32(&tiff, 8);
  // The count must match the number of 12-byte entries that follow; the offset of the make below
  // also depends on it.
  put16(&tiff, 2);
  put16(&tiff, 0x010f);  // Make, ASCII
  put16(&tiff, 2);
  put32(&tiff, static_cast<uint32_t>(make.size() + 1));
  // Text longer than four bytes cannot sit in the entry, so the entry holds its offset: 8 header
  // bytes, 2 for the count, 24 for two entries and 4 for the next-IFD link make 38. A further
  // entry would move it by 12.
  put32(&tiff, 8 + 2 + 2 * 12 + 4);
  put16(&tiff, 0x0112);  // Orientation, SHORT
  put16(&tiff, 3);
  put32(&tiff, 1);
  // A SHORT takes the first two of the four value bytes and the rest is padding: orientation 6 is
  // stored as 00 06 00 00.
  put16(&tiff, orientation);
  put16(&tiff, 0);
  put32(&tiff, 0);  // no further IFD
  tiff += make;
  tiff.push_back('\0');
  return tiff;
}

// Uses libpng's full write interface because the simplified one behind writePng has no way to
// attach a profile or EXIF. Expects 8-bit RGBA rows without padding, and returns false if the file
// cannot be opened, written or closed.
bool write_png(const std::string& path, const Picture& picture, const Metadata& metadata) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so the cleanup for every later libpng
  // call stands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!metadata.icc.empty()) {
    png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE, reinterpret_cast<png_const_bytep>(metadata.icc.data()),
                 static_cast<png_uint_32>(metadata.icc.size()));
  }
  if (!metadata.exif.empty()) {
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(metadata.exif.size()),
                   reinterpret_cast<png_bytep>(const_cast<char*>(metadata.exif.data())));
  }
  // Writes the chunks already attached to `info`, so the profile and the EXIF have to be set
  // before this call.
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  return std::fclose(file) == 0;
}

bool read_png_metadata(const std::string& path, Metadata* metadata) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  // Reads the file through to its end, so `info` also knows chunks that stand after the pixels,
  // where eXIf is allowed to be.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr, exif = nullptr;
  png_uint_32 profileLength = 0, exifLength = 0;
  // The getters return pointers into memory that `info` owns; the bytes are copied out before the
  // structures are destroyed below.
  if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength))
    metadata->icc.assign(reinterpret_cast<const char*>(profile), profileLength);
  if (png_get_eXIf_1(png, info, &exifLength, &exif))
    metadata->exif.assign(reinterpret_cast<const char*>(exif), exifLength);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// Puts the extra options before the two paths, so input and output stay the last arguments. The
// exit code is not checked here; that is left to the caller.
ToolRun convert(const std::string& in, const std::string& out, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"apply", "--filter", "NoneFilter", "--backend", "cpu"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {in, out});
  return runTool(args);
}

}  // namespace

// Each output is the next step's input, and only the two ends are compared, so a loss at any of
// the three steps shows up. Pixels are left out of the comparison because JPEG is lossy.
TEST(ToolMetadata, ProfileAndExifSurvivePngJpegWebpPng) {
  ScratchDir dir;
  // Larger than one APP2 segment of a JPEG holds (65519 bytes of profile).
  const Metadata original{large_profile(), exif_tiff(1)};
  ASSERT_GT(original.icc.size(), 65519u);
  ASSERT_TRUE(write_png(dir / "a.png", smoothPicture(32, 24), original));
  for (const auto& [in, out] :
       {std::pair<const char*, const char*>{"a.png", "b.jpg"}, {"b.jpg", "c.webp"}, {"c.webp", "d.png"}}) {
    // The assertion below stops at the first failed step, since the next one would have no valid
    // input and would only hide the cause.
    const ToolRun run = convert(dir / in, dir / out);
    ASSERT_EQ(run.exitCode, 0) << in << " -> " << out << ": " << run.err;
  }
  Metadata carried;
  ASSERT_TRUE(read_png_metadata(dir / "d.png", &carried));
  // Comparing inside EXPECT_TRUE keeps tens of thousands of binary bytes out of the failure
  // message, which EXPECT_EQ would print.
  EXPECT_TRUE(carried.icc == original.icc) << "the profile changed on the way";
  EXPECT_TRUE(carried.exif == original.exif) << "the EXIF changed on the way";

  // Starts again from a.png, which is known to carry both kinds of metadata, so empty results can
  // be put down to --strip.
  const ToolRun stripped = convert(dir / "a.png", dir / "e.png", {"--strip"});
  ASSERT_EQ(stripped.exitCode, 0) << stripped.err;
  Metadata none;
  ASSERT_TRUE(read_png_metadata(dir / "e.png", &none));
  EXPECT_TRUE(none.icc.empty() && none.exif.empty());
}

TEST(ToolMetadata, ExifComesOutUprightWithTheRestKept) {
  ScratchDir dir;
  // The EXIF in APP1, as cameras write it, at the encoder's default quality.
  ASSERT_TRUE(writeJpegWithApp1(dir / "turned.jpg", smoothPicture(40, 30), std::string("Exif\0\0", 6) + exif_tiff(6),
                                false, 75));
  // Orientation 6 asks for a quarter turn, so the stored 40 x 30 has to come out as 30 x 40. The
  // tag must then read 1, or a viewer would turn the picture a second time; the make has to stay
  // as it was.
  const ToolRun run = convert(dir / "turned.jpg", dir / "upright.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture upright;
  ASSERT_TRUE(readPng(dir / "upright.png", &upright));
  EXPECT_EQ(upright.width, 30);
  EXPECT_EQ(upright.height, 40);
  Metadata carried;
  ASSERT_TRUE(read_png_metadata(dir / "upright.png", &carried));
  EXPECT_TRUE(carried.exif == exif_tiff(1)) << "only the orientation may change";
}

TEST(ToolMetadata, ToSrgbConvertsThroughTheProfile) {
  ScratchDir dir;
  Picture grey{4, 2, std::vector<uint8_t>(4 * 2 * 4, 128)};
  // Overwrites each fourth byte, the alpha, with a value unlike the grey, so a conversion that
  // also ran over alpha would be noticed.
  for (size_t i = 3; i < grey.rgba.size(); i += 4) grey.rgba[i] = 77;
  ASSERT_TRUE(write_png(dir / "linear.png", grey, Metadata{linear_profile(), ""}));
  const ToolRun run = convert(dir / "linear.png", dir / "srgb.png", {"--to-srgb"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture converted;
  ASSERT_TRUE(readPng(dir / "srgb.png", &converted));
  // Half the light in sRGB's encoding: 1.055 * 0.50196^(1 / 2.4) - 0.055 = 0.7353, 187.5 levels.
  for (size_t i = 0; i < converted.rgba.size(); i += 4) {
    // A tolerance of 1.0 around 187.5 admits exactly 187 and 188, so either rounding passes, while
    // an unconverted 128 fails.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(converted.rgba[i + c], 187.5, 1.0) << "pixel " << i / 4;
    EXPECT_EQ(converted.rgba[i + 3], 77) << "alpha is kept";
  }
  Metadata none;
  ASSERT_TRUE(read_png_metadata(dir / "srgb.png", &none));
  EXPECT_TRUE(none.icc.empty()) << "an sRGB result carries no profile";
}

TEST(ToolWebP, LosslessRoundTripIsExactAndLossyIsClose) {
  ScratchDir dir;
  const Picture input = noisePicture(37, 23, 13, false);  // every alpha, transparent pixels too
  ASSERT_TRUE(writePng(dir / "in.png", input));
  ASSERT_EQ(convert(dir / "in.png", dir / "lossless.webp", {"--lossless"}).exitCode, 0);
  ASSERT_EQ(convert(dir / "lossless.webp", dir / "back.png").exitCode, 0);
  Picture back;
  ASSERT_TRUE(readPng(dir / "back.png", &back));
  // Compares colour under zero alpha too. WebP encoders may discard that colour even in lossless
  // mode unless told to keep it exactly.
  EXPECT_TRUE(back.rgba == input.rgba);
  const std::string lossless = readFile(dir / "lossless.webp");
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(reinterpret_cast<const uint8_t*>(lossless.data()), lossless.size(), &features),
            VP8_STATUS_OK);
  // In libwebp's feature record format 1 is lossy and 2 is lossless, so this checks the coding
  // itself and not just the pixels.
  EXPECT_EQ(features.format, 2) << "lossless";

  const Picture smooth = smoothPicture(64, 48);
  ASSERT_TRUE(writePng(dir / "smooth.png", smooth));
  ASSERT_EQ(convert(dir / "smooth.png", dir / "lossy.webp", {"--quality", "95"}).exitCode, 0);
  const std::string lossy = readFile(dir / "lossy.webp");
  int width = 0, height = 0;
  // Decodes with libwebp directly, so that the tool's own WebP reader has no part in judging its
  // writer. The buffer belongs to the caller and is released with WebPFree.
  uint8_t* decoded = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(lossy.data()), lossy.size(), &width, &height);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 48);
  int worst = 0;
  // Takes the largest error over all four channels, so a single bad byte fails where an average
  // would smooth it away.
  for (size_t i = 0; i < smooth.rgba.size(); ++i) worst = std::max(worst, std::abs(decoded[i] - smooth.rgba[i]));
  WebPFree(decoded);
  EXPECT_LE(worst, 12) << "a smooth gradient at quality 95";
}
