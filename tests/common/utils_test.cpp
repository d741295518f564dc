/*
 * Checks the checksum, image scaling, identity matrix and rectangle helpers, mostly at the edges
 * of their input. The checksum is compared with a fixed value and with a bitwise reference
 * computed here, so a table error or a wrong shift shows up. The scaling and matrix tests fill
 * their targets with marker values first, which reveals writes that should not happen.
 */
#include "common/utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/rect.h"

namespace {

// An independent bitwise CRC with the same seed and the same arithmetic shift, as a reference.
int32_t reference_crc(const std::vector<uint8_t>& bytes) {
  // The running value starts at the byte count, and 64 bits leave room to negate the lowest 32-bit
  // value below.
  int64_t c = static_cast<int32_t>(bytes.size());
  for (uint8_t b : bytes) {
    uint32_t t = (static_cast<uint32_t>(b) ^ static_cast<uint32_t>(c)) & 0xFFu;
    for (int k = 0; k < 8; ++k) t = (t & 1u) ? (0xEDB88320u ^ (t >> 1)) : (t >> 1);
    // Plain division rounds toward zero, so negatives are shifted by one around it: -257 gives
    // -(256 / 256) - 1 = -2, and -1 stays -1.
    const int64_t shifted = c < 0 ? -((-c - 1) / 256) - 1 : c / 256;  // floor division: arithmetic shift
    c = static_cast<int32_t>(t ^ static_cast<uint32_t>(shifted));
  }
  return static_cast<int32_t>(c);
}

TEST(GenCrc32, KnownValue) {
  EXPECT_EQ(genCrc32("abc", 3), static_cast<int>(0xC8DC2689u));
  // The same bits read as signed: 3369870985 - 4294967296 = -925096311.
  EXPECT_EQ(genCrc32("abc", 3), -925096311);
}

TEST(GenCrc32, RefusesNullAndEmpty) {
  EXPECT_EQ(genCrc32(nullptr, 3), 0);
  EXPECT_EQ(genCrc32("abc", 0), 0);
  EXPECT_EQ(genCrc32("abc", -1), 0);
}

TEST(GenCrc32, MatchesABitwiseReferenceOnNegativeRunningValues) {
  std::vector<uint8_t> bytes;
  uint32_t seed = 12345;
  // Lengths run 1, 8, 15 up to 295, and the seed carries over, so each length gets different
  // bytes.
  for (int length = 1; length < 300; length += 7) {
    bytes.clear();
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes.push_back(static_cast<uint8_t>(seed >> 16));
    }
    EXPECT_EQ(genCrc32(reinterpret_cast<const char*>(bytes.data()), length), reference_crc(bytes)) << length;
  }
}

TEST(Scale, FourByFourToTwoByTwoPicksTheSpecifiedSources) {
  std::vector<uint8_t> source(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    // Values reach at most 15 * 10 + 3 = 153, so no byte wraps and each names its pixel and
    // channel.
    for (int c = 0; c < 4; ++c) source[i * 4 + c] = static_cast<uint8_t>(i * 10 + c);
  }
  std::vector<uint8_t> target(2 * 2 * 4, 0xEE);
  scale(source.data(), target.data(), 4, 4, 2, 2);
  // xStep = yStep = 510: the second column and row come from 510 >> 8 = 1.
  const int expectedSource[4] = {0, 1, 4, 5};
  for (int i = 0; i < 4; ++i) {
    // Target pixel 3, for example, must hold source pixel 5, the bytes 50 to 53.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(target[i * 4 + c], source[expectedSource[i] * 4 + c]) << i;
  }
}

TEST(Scale, EmptyTargetDoesNothing) {
  std::vector<uint8_t> source(16, 1);
  std::vector<uint8_t> target(16, 7);
  scale(source.data(), target.data(), 2, 2, 0, 2);
  scale(source.data(), target.data(), 2, 2, 2, -1);
  EXPECT_EQ(target, std::vector<uint8_t>(16, 7));
}

TEST(SetIndentityMatrix, WritesTheIdentityAtTheOffset) {
  // Two floats lie before the matrix and two after it; the 9s at indexes 1 and 18 border the 16
  // written.
  std::vector<float> matrix(20, 9.0f);
  setIndentityMatrix(matrix.data(), 2);
  EXPECT_EQ(matrix[0], 9.0f);
  EXPECT_EQ(matrix[1], 9.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[2 + i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f);
  EXPECT_EQ(matrix[18], 9.0f);
  // A null matrix must be accepted without a write.
  setIndentityMatrix(nullptr, 0);
}

TEST(Rect, ClampsNegativeExtents) {
  Rect r(10, 10, 5, 20);
  // The right edge lies left of the left edge, so 5 - 10 = -5 is reported as 0.
  EXPECT_EQ(r.getWidth(), 0);
  EXPECT_EQ(r.getHeight(), 10);
  EXPECT_TRUE(r.isEmpty());
  Rect none;
  EXPECT_TRUE(none.isEmpty());
  r.set(2, 3, 2 + 4, 3 + 5);
  EXPECT_EQ(r.getRight(), 6);
  EXPECT_EQ(r.getBottom(), 8);
  EXPECT_FALSE(r.isEmpty());
  r.setEmpty();
  // The OR of the four edges is 0 only when each of them is 0.
  EXPECT_EQ(r.getLeft() | r.getTop() | r.getRight() | r.getBottom(), 0);
}

TEST(Rect, ExtremeEdgesDoNotOverflow) {
  // The lowest int is written as a subtraction because 2147483648 does not fit an int. The true
  // width, 4294967295, is held at the int maximum.
  Rect r(-2147483647 - 1, 0, 2147483647, 1);
  EXPECT_EQ(r.getWidth(), 2147483647);
  EXPECT_FALSE(r.isEmpty());
}

// A region given by origin and size: far edges past the int range are held at its ends.
TEST(Rect, SizeOfARegionSaturatesItsFarEdges) {
  struct Case {
    int x, y, width, height;
    int right, bottom;
  } cases[] = {
      {10, 20, 30, 40, 40, 60},
      {INT32_MAX, 0, 1, 1, INT32_MAX, 1},
      {INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, INT32_MIN, -1, -5, INT32_MIN, INT32_MIN},
      {-5, 0, INT32_MIN, 2, INT32_MIN, 2},
  };
  for (const Case& c : cases) {
    Rect r;
    // For x = -5 and width INT32_MIN the sum lies below the int range, so the right edge stops at
    // INT32_MIN while the left edge stays -5.
    r.setFromSize(c.x, c.y, c.width, c.height);
    EXPECT_EQ(r.getLeft(), c.x);
    EXPECT_EQ(r.getTop(), c.y);
    EXPECT_EQ(r.getRight(), c.right) << c.x << " + " << c.width;
    EXPECT_EQ(r.getBottom(), c.bottom) << c.y << " + " << c.height;
  }
}

}  // namespace
