// The per-channel table loop of the tone filters: R, G and B through three 256-entry
// tables, alpha copied. The reference is apply_channel_tables, one pixel after another;
// ChannelTableLoop gives the same bytes with one lookup per two channels, which is what
// makes the loop fast on large images.
#pragma once

#include <cstdint>
#include <memory>

// target[i] = (red[R], green[G], blue[B], A) of source[i] for `count` pixels; source and
// target may be the same buffer.
void apply_channel_tables(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue);

class ChannelTableLoop {
 public:
  // Below this many pixels the pair tables cost more to build than they save.
  static constexpr int64_t kPairTableMinimumPixels = 65536;

  // Allocates the pair tables (256 KiB); without them run falls back to the reference loop.
  ChannelTableLoop();
  ~ChannelTableLoop();
  ChannelTableLoop(const ChannelTableLoop&) = delete;
  ChannelTableLoop& operator=(const ChannelTableLoop&) = delete;

  // The same result as apply_channel_tables.
  void run(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
           const unsigned char* green, const unsigned char* blue);

 private:
  // (R, G) -> (red[R], green[G]) and (B, A) -> (blue[B], A), indexed by the two bytes read
  // as one little-endian 16-bit value.
  std::unique_ptr<uint16_t[]> redGreen;
  std::unique_ptr<uint16_t[]> blueAlpha;
};
