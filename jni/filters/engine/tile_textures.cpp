/*
 * Keeps the textures, framebuffer and staging memory of a tiled draw between tiles, making each on
 * first request and freeing them all in release. The destructor calls release too, so both need
 * the GL context current.
 */
#include "engine/tile_textures.h"

#include <new>

#include "common/gles_utils.h"

namespace {

constexpr const char* kFile = "jni/filters/engine/tile_textures";

GLuint make_texture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 is given storage, so a minifying filter that reads mipmaps would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    checkGLErrorDetail(kFile, __LINE__, "glTexImage2D");
    return 0;
  }
  return texture;
}

}  // namespace

TileTextures::~TileTextures() { release(); }

const TileTextures::Pair* TileTextures::pairFor(int width, int height) {
  for (const Pair& pair : pairs) {
    if (pair.width == width && pair.height == height) return &pair;
  }
  Pair pair{width, height, make_texture(width, height), make_texture(width, height)};
  if (pair.source == 0 || pair.target == 0) {
    const GLuint made[2] = {pair.source, pair.target};
    // GL ignores the name 0 here, so a half-made pair gives back the one texture it has.
    glDeleteTextures(2, made);
    return nullptr;
  }
  pairs.push_back(pair);
  // Points into the vector: adding a pair of another size may move it, so use it before the next
  // new size.
  return &pairs.back();
}

GLuint TileTextures::readFramebuffer() {
  if (framebuffer == 0) {
    glGenFramebuffers(1, &framebuffer);
    checkGLErrorDetail(kFile, __LINE__, "glGenFramebuffers");
  }
  return framebuffer;
}

unsigned char* TileTextures::staging(size_t bytes) {
  if (buffer.size() < bytes) {
    try {
      buffer.resize(bytes);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return buffer.data();
}

void TileTextures::release() {
  for (const Pair& pair : pairs) {
    const GLuint made[2] = {pair.source, pair.target};
    glDeleteTextures(2, made);
  }
  pairs.clear();
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  framebuffer = 0;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<unsigned char>().swap(buffer);
}
