// One image: a GL texture (GLES back end) or a pixel buffer (CPU back end).
#pragma once

#include <cstddef>

#include "common/export.h"

// Bytes per pixel, with the GL format used for the texture storage.
enum RenderObjectDepthType : int {
  kDepthLuminance = 1,  // GL_LUMINANCE
  kDepthRGB = 3,        // GL_RGB
  kDepthRGBA = 4,       // GL_RGBA
};

// The value of getType(): numbered the other way round from the render type.
enum RenderObjectKind : int {
  kKindNone = 0,
  kKindPixels = 1,   // made with render type 2
  kKindTexture = 2,  // made with render type 1
};

class RE_EXPORT RenderObject {
 public:
  // An empty image of depth 4: a new texture, or an owned buffer of width x height x 4.
  RenderObject(int renderType, int width, int height);
  // An image from pixels: uploaded into a new texture, or (CPU) pointed at, not owned.
  RenderObject(int renderType, void* pixels, int width, int height, RenderObjectDepthType depth);
  // Wraps an existing texture (never deleted by this object); a CPU object gets an
  // owned buffer of width x height x 4 instead.
  RenderObject(int renderType, unsigned int texture, unsigned int target, int width, int height);
  virtual ~RenderObject();

  // Resizes: texture storage is specified again, an owned buffer reallocated; a size
  // whose buffer would not fit in memory leaves no buffer. A buffer given from outside is
  // kept while it holds the new size, and dropped (null) when the size outgrows it.
  void setSize(int width, int height);
  void setWidth(int width);
  void setHeight(int height);
  // Replaces the buffer pointer (freeing an owned one); the new one is never owned.
  void setPixels(void* pixels);
  void* getPixels() { return pixels; }
  unsigned int getTexture() { return texture; }
  unsigned int getTarget() { return target; }
  int getWidth() { return width; }
  int getHeight() { return height; }
  int getType() { return type; }
  int getDepth() { return depth; }
  void setTexture(unsigned int value) { texture = value; }
  void setTarget(unsigned int value) { target = value; }
  // Frees an owned buffer; textures are never deleted here.
  void release();

 private:
  // Texture storage, in the GLES build only.
  void createTexture(const void* data);
  void storeTexture(const void* data);
  void specifyStorage(const void* data);
  void adoptTexture();
  void allocateOwnedBuffer();

  void* pixels;
  bool ownsPixels;
  unsigned int texture;
  unsigned int target;
  int type;
  int width;
  int height;
  RenderObjectDepthType depth;
  size_t pixelBytes;  // bytes known to be valid at `pixels`
};
