/*
 * Cuts an image into tiles and takes each through the GL: its rows are packed into a staging
 * buffer, uploaded to a source texture, drawn by the filter into a target texture, read back and
 * copied to the output. The public calls check the arguments and walk the grid, while processTile
 * does the work for one tile with objects that TileTextures keeps for reuse. Before each draw the
 * filter is told where the tile stands in the picture, and after the last tile it is set back to
 * the whole image.
 */
#include "engine/tiled_renderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/engine_log.h"
#include "common/filter.h"
#include "common/gles_utils.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/tile_textures.h"

namespace {

constexpr const char* kFile = "jni/filters/engine/tiled_renderer";
constexpr const char* kPlacement = "imagePlacement";
constexpr float kWholeImage[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// The largest tile edges the GL can draw into and sample from.
void gl_limits(int* width, int* height) {
  GLint textureSize = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  *width = std::min<int>(textureSize, viewport[0]);
  *height = std::min<int>(textureSize, viewport[1]);
}

int limit_edge(int requested, int glLimit, int imageEdge) {
  int edge = requested > 0 ? std::min(requested, glLimit) : glLimit;
  // With a GL limit of 4096, a request of 0 on a 5000 pixel edge gives 4096, and a request of 512
  // on a 300 pixel edge gives 300. The floor of 1 keeps the loops in process advancing even if the
  // GL reports a limit of 0.
  return std::max(1, std::min(edge, imageEdge));
}

void set_placement(Filter* filter, const float placement[4]) {
  filter->setParameters(kPlacement, const_cast<float*>(placement));
}

}  // namespace

TiledRenderer::TiledRenderer(int tileWidth, int tileHeight) : requestedWidth(tileWidth), requestedHeight(tileHeight) {}

TiledRenderer::~TiledRenderer() = default;

void TiledRenderer::tileSizeFor(int width, int height, int* tileWidth, int* tileHeight) const {
  int glWidth = 0;
  int glHeight = 0;
  gl_limits(&glWidth, &glHeight);
  *tileWidth = limit_edge(requestedWidth, glWidth, width);
  *tileHeight = limit_edge(requestedHeight, glHeight, height);
}

bool TiledRenderer::process(Filter* filter, const unsigned char* source, unsigned char* target, int width, int height) {
  return process(filter, source, target, width, height, PicturePart{width, height, 0, 0});
}

bool TiledRenderer::process(Filter* filter, const unsigned char* source, unsigned char* target, int width, int height,
                            const PicturePart& part) {
  if (filter == nullptr || source == nullptr || target == nullptr || width <= 0 || height <= 0) return false;
  // Past this check the picture is at least as large as the image, so the divisions by its size in
  // processTile never meet zero.
  if (part.x < 0 || part.y < 0 || part.pictureWidth - part.x < width || part.pictureHeight - part.y < height) {
    return false;
  }
  int tileWidth = 0;
  int tileHeight = 0;
  tileSizeFor(width, height, &tileWidth, &tileHeight);
  if (!textures) textures.reset(new (std::nothrow) TileTextures());
  if (!textures) return false;
  bool ok = true;
  for (int y = 0; ok && y < height; y += tileHeight) {
    // The last tile of a row or column takes what is left: 1000 pixels in tiles of 512 give widths
    // of 512 and 488.
    for (int x = 0; ok && x < width; x += tileWidth) {
      ok = processTile(filter, source, target, width, x, y, std::min(tileWidth, width - x),
                       std::min(tileHeight, height - y), part);
    }
  }
  // Reached after a failed tile as well, so the filter never keeps a tile's placement for its next
  // draw.
  set_placement(filter, kWholeImage);
  return ok;
}

bool TiledRenderer::processTile(Filter* filter, const unsigned char* source, unsigned char* target, int width, int x,
                                int y, int tileWidth, int tileHeight, const PicturePart& part) {
  const size_t imageRow = static_cast<size_t>(width) * 4;
  const size_t tileRow = static_cast<size_t>(tileWidth) * 4;
  // One buffer serves both the upload and the read back. The whole tile is copied out of the
  // source before any of it is written to the target, and tiles do not overlap, which is what lets
  // both be the same image.
  unsigned char* pixels = textures->staging(tileRow * static_cast<size_t>(tileHeight));
  const TileTextures::Pair* pair = textures->pairFor(tileWidth, tileHeight);
  if (pixels == nullptr || pair == nullptr) {
    ENGINE_LOG(kLogError, "TiledRenderer: no memory for a %d x %d tile", tileWidth, tileHeight);
    return false;
  }
  for (int row = 0; row < tileHeight; ++row) {
    std::memcpy(pixels + row * tileRow, source + (y + row) * imageRow + static_cast<size_t>(x) * 4, tileRow);
  }
  glBindTexture(GL_TEXTURE_2D, pair->source);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tileWidth, tileHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  checkGLErrorDetail(kFile, __LINE__, "glTexSubImage2D");

  // Texture coordinates run from the tile's top-left texel, as the whole image's would.
  const float pictureWidth = static_cast<float>(part.pictureWidth);
  const float pictureHeight = static_cast<float>(part.pictureHeight);
  // Offset and size as fractions of the picture. For a 1000 x 800 picture and a part at y 200, the
  // 488 x 512 tile at x 512, y 0 gets 0.512, 0.25, 0.488, 0.64.
  const float placement[4] = {
      static_cast<float>(part.x + x) / pictureWidth, static_cast<float>(part.y + y) / pictureHeight,
      static_cast<float>(tileWidth) / pictureWidth, static_cast<float>(tileHeight) / pictureHeight};
  set_placement(filter, placement);
  RenderObject tileSource(kRenderTypeGLES, pair->source, GL_TEXTURE_2D, tileWidth, tileHeight);
  RenderObject tileTarget(kRenderTypeGLES, pair->target, GL_TEXTURE_2D, tileWidth, tileHeight);
  filter->process(&tileSource, &tileTarget);

  glBindFramebuffer(GL_FRAMEBUFFER, textures->readFramebuffer());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pair->target, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, tileWidth, tileHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
  } else {
    checkFramebufferStatus("glFramebufferTexture2D");
  }
  // Detached so that the framebuffer, which outlives this tile, holds on to no texture.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Also picks up an error still pending from the filter's draw. Failing here leaves this tile's
  // area of the target untouched, while earlier tiles stay written.
  const GLenum error = glGetError();
  if (!complete || error != GL_NO_ERROR) {
    if (error != GL_NO_ERROR) ENGINE_LOG(kLogError, "TiledRenderer: GL error 0x%04x on a tile", error);
    return false;
  }
  // Filters draw upright for a bottom-left origin, so the first row read is the tile's last.
  for (int row = 0; row < tileHeight; ++row) {
    // For a tile of 3 rows at y 10, row 0 of the read goes to image row 12 and row 2 to image row
    // 10.
    std::memcpy(target + (y + tileHeight - 1 - row) * imageRow + static_cast<size_t>(x) * 4, pixels + row * tileRow,
                tileRow);
  }
  return true;
}

void TiledRenderer::release() {
  // Needs the context current. The emptied TileTextures is kept, and the next process fills it
  // again.
  if (textures) textures->release();
}
