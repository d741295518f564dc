/*
 * Manages the memory behind an image: buffers that are deep-copied and sized without being
 * cleared, and an image whose dimensions are kept in step with its buffer.
 */
#include "image.h"

#include <cstring>
#include <new>

PixelBuffer::PixelBuffer(const PixelBuffer& other) {
  if (!allocate(other.length)) throw std::bad_alloc();
  if (length > 0) std::memcpy(bytes.get(), other.bytes.get(), length);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  // The copy is made in full before it is moved in, so a bad_alloc leaves the target as it was.
  if (this != &other) *this = PixelBuffer(other);
  return *this;
}

bool PixelBuffer::allocate(size_t size) {
  // The old block goes first, so both are never held together; its bytes are lost even if the new
  // allocation fails.
  bytes.reset();
  length = 0;
  if (size == 0) return true;
  // Default-initialised: the bytes stay unset, and untouched pages cost no memory.
  bytes.reset(new (std::nothrow) uint8_t[size]);
  if (!bytes) return false;
  length = size;
  return true;
}

bool Image::tryResize(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  if (rgba.allocate(pixelCount() * 4)) return true;
  width = height = 0;
  return false;
}

void Image::resize(int newWidth, int newHeight) {
  if (!tryResize(newWidth, newHeight)) throw std::bad_alloc();
}
