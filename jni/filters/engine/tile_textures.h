// The GL objects a tiled draw reuses from tile to tile: a source and a target texture
// per tile size (at most four sizes: inner, right edge, bottom edge, corner), one
// framebuffer to read results back, and one staging buffer for a tile's pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "common/gles.h"

class TileTextures {
 public:
  TileTextures() = default;
  ~TileTextures();
  TileTextures(const TileTextures&) = delete;
  TileTextures& operator=(const TileTextures&) = delete;

  struct Pair {
    int width;
    int height;
    GLuint source;
    GLuint target;
  };

  // The textures for a tile of this size, made on first use; null when the GL cannot.
  const Pair* pairFor(int width, int height);
  // The framebuffer that reads targets back (0 when the GL cannot make one).
  GLuint readFramebuffer();
  // A buffer of at least `bytes`, or null when memory is short.
  unsigned char* staging(size_t bytes);
  void release();

 private:
  std::vector<Pair> pairs;
  GLuint framebuffer = 0;
  std::vector<unsigned char> buffer;
};
