/*
 * Maps R, G and B through three byte tables and keeps alpha, either byte by byte or two channels
 * per lookup. For large counts, run first merges the byte tables into two 65536-entry pair tables,
 * then run_pairs reads pixels as little-endian words and replaces each half with one lookup. The
 * pair tables are refilled on each such call, so nothing carries over between calls, but one
 * object must not run on two threads at once.
 */
#include "cpu/channel_table_loop.h"

#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the pair tables index pixels as little-endian words");

namespace {

constexpr int kPairEntries = 65536;

// Above this size the target is written with streaming stores: it would not stay in the
// cache anyway, and they save reading each target line before it is overwritten.
constexpr int64_t kStreamingMinimumBytes = int64_t{16} << 20;

inline uint32_t load_pixel(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

// Handles two pixels: bits 0-15 hold R and G of the first, bits 16-31 its B and A, and the upper
// half the second pixel. The entries are widened to 64 bits before shifting because a shift by 32
// or 48 would not fit an int.
inline uint64_t look_up_two(const uint16_t* redGreen, const uint16_t* blueAlpha, uint64_t pixels) {
  return uint64_t{redGreen[pixels & 0xffff]} | (uint64_t{blueAlpha[(pixels >> 16) & 0xffff]} << 16) |
         (uint64_t{redGreen[(pixels >> 32) & 0xffff]} << 32) | (uint64_t{blueAlpha[pixels >> 48]} << 48);
}

void run_pairs(const uint16_t* redGreen, const uint16_t* blueAlpha, const unsigned char* source, unsigned char* target,
               int64_t count) {
  int64_t i = 0;
#if defined(__SSE2__)
  // A streaming store needs a 16-byte aligned address. The loop below moves 4 bytes at a time, so
  // it can only reach a 64-byte boundary if the target starts on a multiple of 4; a target at 48
  // past a boundary takes 4 plain pixels first.
  if (count * 4 >= kStreamingMinimumBytes && (reinterpret_cast<uintptr_t>(target) & 3) == 0) {
    // Plain stores up to a cache-line boundary of the target, then whole lines: each line
    // is read completely before it is streamed, which keeps the in-place case correct and
    // fast.
    for (; i < count && (reinterpret_cast<uintptr_t>(target + i * 4) & 63) != 0; ++i) {
      const uint32_t p = load_pixel(source + i * 4);
      const uint32_t v = redGreen[p & 0xffff] | (uint32_t{blueAlpha[p >> 16]} << 16);
      std::memcpy(target + i * 4, &v, sizeof(v));
    }
    for (; i + 16 <= count; i += 16) {
      uint64_t line[8];
      std::memcpy(line, source + i * 4, sizeof(line));
      for (int k = 0; k < 8; k += 2) {
        const __m128i v = _mm_set_epi64x(static_cast<long long>(look_up_two(redGreen, blueAlpha, line[k + 1])),
                                         static_cast<long long>(look_up_two(redGreen, blueAlpha, line[k])));
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i * 4 + k * 8), v);
      }
    }
    // Streaming stores are weakly ordered; the fence makes them visible before any later store,
    // such as one telling another thread that the image is done.
    _mm_sfence();
  }
#endif
  // Continues at i, so this takes the whole image when nothing was streamed and otherwise just the
  // fewer than 16 pixels left over.
  for (; i + 2 <= count; i += 2) {
    uint64_t a;
    std::memcpy(&a, source + i * 4, 8);
    const uint64_t v = look_up_two(redGreen, blueAlpha, a);
    std::memcpy(target + i * 4, &v, 8);
  }
  for (; i < count; ++i) {
    const uint32_t p = load_pixel(source + i * 4);
    const uint32_t v = redGreen[p & 0xffff] | (uint32_t{blueAlpha[p >> 16]} << 16);
    std::memcpy(target + i * 4, &v, sizeof(v));
  }
}

}  // namespace

void apply_channel_tables(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue) {
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* s = source + i * 4;
    unsigned char* t = target + i * 4;
    const unsigned char r = s[0], g = s[1], b = s[2], a = s[3];
    t[0] = red[r];
    t[1] = green[g];
    t[2] = blue[b];
    t[3] = a;
  }
}

ChannelTableLoop::ChannelTableLoop()
    : redGreen(new (std::nothrow) uint16_t[kPairEntries]), blueAlpha(new (std::nothrow) uint16_t[kPairEntries]) {}

ChannelTableLoop::~ChannelTableLoop() = default;

void ChannelTableLoop::run(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                           const unsigned char* green, const unsigned char* blue) {
  if (count < kPairTableMinimumPixels || redGreen == nullptr || blueAlpha == nullptr) {
    apply_channel_tables(source, target, count, red, green, blue);
    return;
  }
  uint16_t* rg = redGreen.get();
  uint16_t* ba = blueAlpha.get();
  // The first channel of a pair is the low byte of the index. With red[10] = 20 and green[3] = 7,
  // entry 3 * 256 + 10 = 778 holds 7 * 256 + 20 = 1812.
  for (int high = 0; high < 256; ++high) {
    const uint16_t greenHigh = static_cast<uint16_t>(green[high] << 8);
    const uint16_t alphaHigh = static_cast<uint16_t>(high << 8);
    for (int low = 0; low < 256; ++low) {
      rg[high * 256 + low] = static_cast<uint16_t>(red[low] | greenHigh);
      ba[high * 256 + low] = static_cast<uint16_t>(blue[low] | alphaHigh);
    }
  }
  run_pairs(rg, ba, source, target, count);
}
