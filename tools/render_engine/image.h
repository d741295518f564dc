// An image as the engine's CPU back end sees one: RGBA bytes, rows top to bottom, no gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Pixel bytes allocated in one piece and left unset until written: a decoder fills every
// byte, so nothing is zeroed ahead of it, and memory the decoder never reaches (a
// truncated file) is never touched.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&&) noexcept = default;
  PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

  // False, with the buffer empty, when the memory cannot be had.
  bool allocate(size_t size);
  uint8_t* data() { return bytes.get(); }
  const uint8_t* data() const { return bytes.get(); }
  size_t size() const { return length; }
  uint8_t& operator[](size_t i) { return bytes[i]; }
  uint8_t operator[](size_t i) const { return bytes[i]; }

 private:
  std::unique_ptr<uint8_t[]> bytes;
  size_t length = 0;
};

// What a file carries besides its pixels and the tool keeps from input to output.
struct ImageMetadata {
  std::string iccProfile;  // an embedded ICC profile of RGB colours, as its bytes
  std::string exif;        // EXIF as its TIFF structure ("II*\0" or "MM\0*" first)
};

struct Image {
  int width = 0;
  int height = 0;
  PixelBuffer rgba;
  ImageMetadata metadata;

  size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  // A new size with its pixels unset; false (and an empty image) when memory is short.
  bool tryResize(int newWidth, int newHeight);
  // The same, throwing std::bad_alloc when memory is short (the tool reports it and exits).
  void resize(int newWidth, int newHeight);
  uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};
