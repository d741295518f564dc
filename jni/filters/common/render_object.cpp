/*
 * Holds an image either as a GL texture or as a CPU pixel buffer, the kind being fixed at
 * construction from the render type. A buffer is owned (allocated here) or borrowed from the
 * caller, and ownsPixels decides whether it is ever freed. pixelBytes records how much a buffer
 * may hold, so that resizing cannot claim more.
 */
#include "common/render_object.h"

#include <cstdint>
#include <cstdlib>

#include "common/render_type.h"

namespace {

// Without the GLES back end there is no texture storage: a GLES render object holds nothing.
constexpr bool kTextures = RENDER_ENGINE_GLES;

int kind_of(int renderType) {
  if (renderType == kRenderTypeGLES) return kTextures ? kKindTexture : kKindNone;
  if (renderType == kRenderTypeCPU) return kKindPixels;
  return kKindNone;
}

// width x height x depth in bytes, or 0 when it is negative, zero or overflows.
size_t buffer_bytes(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || depth <= 0) return 0;
  // Cannot wrap at depth 4: even INT_MAX x INT_MAX x 4 stays below 2^64, so the next test sees the
  // true product.
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(depth);
  if (bytes > static_cast<uint64_t>(PTRDIFF_MAX)) return 0;
  return static_cast<size_t>(bytes);
}

}  // namespace

RenderObject::RenderObject(int renderType, int w, int h)
    : pixels(nullptr), ownsPixels(false), texture(0), target(0), type(kind_of(renderType)), width(w), height(h),
      depth(kDepthRGBA), pixelBytes(0) {
  if (type == kKindTexture) {
    if constexpr (kTextures) createTexture(nullptr);
  } else if (type == kKindPixels) {
    allocateOwnedBuffer();
  }
}

RenderObject::RenderObject(int renderType, void* data, int w, int h, RenderObjectDepthType d)
    : pixels(nullptr), ownsPixels(false), texture(0), target(0), type(kind_of(renderType)), width(w), height(h),
      depth(d), pixelBytes(0) {
  if (type == kKindTexture) {
    if constexpr (kTextures) createTexture(data);
  } else if (type == kKindPixels) {
    pixels = data;
    pixelBytes = data == nullptr ? 0 : buffer_bytes(width, height, depth);
  }
}

RenderObject::RenderObject(int renderType, unsigned int existingTexture, unsigned int existingTarget, int w, int h)
    : pixels(nullptr), ownsPixels(false), texture(existingTexture), target(existingTarget),
      type(kind_of(renderType)), width(w), height(h), depth(kDepthRGBA), pixelBytes(0) {
  if (type == kKindTexture) {
    if constexpr (kTextures) adoptTexture();
  } else if (type == kKindPixels) {
    allocateOwnedBuffer();
  }
}

RenderObject::~RenderObject() { release(); }

void RenderObject::allocateOwnedBuffer() {
  // Set even if malloc fails or the size is empty, so that a later setSize tries again.
  ownsPixels = true;
  const size_t bytes = buffer_bytes(width, height, depth);
  pixels = bytes == 0 ? nullptr : std::malloc(bytes);
  pixelBytes = pixels == nullptr ? 0 : bytes;
}

void RenderObject::setSize(int w, int h) {
  // An equal size must return early, or an owned buffer would be replaced and its contents lost.
  if (w == width && h == height) return;
  width = w;
  height = h;
  if (type == kKindTexture) {
    if constexpr (kTextures) storeTexture(nullptr);
  } else if (type == kKindPixels && ownsPixels) {
    std::free(pixels);
    allocateOwnedBuffer();
  } else if (type == kKindPixels && pixels != nullptr) {
    // A buffer from outside never claims more than it was given with.
    const size_t needed = buffer_bytes(width, height, depth);
    // With 100 x 100 pixels of 4 bytes lent, 50 x 50 needs 10000 of 40000 bytes and keeps the
    // pointer, and pixelBytes stays 40000 so growing back works. 200 x 100 needs 80000, so the
    // pointer is dropped, not freed, and shrinking again does not restore it.
    if (needed == 0 || needed > pixelBytes) {
      pixels = nullptr;
      pixelBytes = 0;
    }
  }
}

void RenderObject::setWidth(int w) { setSize(w, height); }

void RenderObject::setHeight(int h) { setSize(width, h); }

// Frees an owned buffer, then borrows p, which the caller must keep alive and free. A later
// setSize to another size no longer allocates.
void RenderObject::setPixels(void* p) {
  if (ownsPixels && pixels != nullptr) std::free(pixels);
  pixels = p;
  ownsPixels = false;
  // The caller vouches for the current size.
  pixelBytes = p == nullptr ? 0 : buffer_bytes(width, height, depth);
}

void RenderObject::release() {
  // Borrowed pixels are left alone. Clearing the fields makes a second call, such as the
  // destructor's, do nothing.
  if (ownsPixels && pixels != nullptr) {
    std::free(pixels);
    pixels = nullptr;
    ownsPixels = false;
    pixelBytes = 0;
  }
}
