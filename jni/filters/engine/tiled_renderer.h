// Runs a shader filter over an RGBA image of any size, one tile at a time, so that an
// image larger than the GL's largest texture (or than a tile size the caller chooses)
// can still be filtered on the GLES back end.
#pragma once

#include <memory>

#include "common/export.h"

class Filter;
class TileTextures;

// Where an image stands in a larger picture, in the picture's pixels: a strip of rows of a
// photo that is read, filtered and written a piece at a time.
struct PicturePart {
  int pictureWidth;
  int pictureHeight;
  int x;
  int y;
};

class RE_EXPORT TiledRenderer {
 public:
  // Tiles of at most tileWidth x tileHeight pixels; 0 (or less) on an axis means as large
  // as the GL allows. The GL's own limit always applies on top.
  TiledRenderer(int tileWidth, int tileHeight);
  ~TiledRenderer();
  TiledRenderer(const TiledRenderer&) = delete;
  TiledRenderer& operator=(const TiledRenderer&) = delete;

  // Draws `filter` (a shader filter, with its default quad) from `source` into `target`,
  // both width x height RGBA rows top first without gaps; they may be the same buffer.
  // Each tile is drawn knowing its place in the whole image (the "imagePlacement"
  // parameter), so looks that depend on the position, such as vignettes, come out as in
  // one draw of the whole image. Needs a current GL context on the calling thread.
  // False, with the reason logged and `target` partly written, when the GL fails.
  bool process(Filter* filter, const unsigned char* source, unsigned char* target, int width, int height);
  // The same for an image that is `part` of a larger picture: positions are the picture's.
  bool process(Filter* filter, const unsigned char* source, unsigned char* target, int width, int height,
               const PicturePart& part);

  // The tile size a process of a width x height image uses, after the GL's limit.
  void tileSizeFor(int width, int height, int* tileWidth, int* tileHeight) const;

  // Frees the GL objects and buffers kept between calls; the renderer stays usable.
  void release();

 private:
  bool processTile(Filter* filter, const unsigned char* source, unsigned char* target, int width, int x, int y,
                   int tileWidth, int tileHeight, const PicturePart& part);

  int requestedWidth;
  int requestedHeight;
  std::unique_ptr<TileTextures> textures;
};
