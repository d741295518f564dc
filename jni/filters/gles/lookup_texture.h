// A lookup texture made from a table's bytes (a render object of render type 1) that
// owns its GL texture: disposing of it deletes the texture too.
#pragma once

#include <memory>

#include "common/render_object.h"

class ShaderProgram;

class LookupTexture {
 public:
  LookupTexture() = default;
  ~LookupTexture();
  LookupTexture(const LookupTexture&) = delete;
  LookupTexture& operator=(const LookupTexture&) = delete;

  // Disposes of the current texture, then uploads `data` as width x height pixels of
  // `depth` bytes (3 for RGB tables and curves, 1 for luminance tables). A luminance
  // table is stored as RGBA texels (l, l, l, 255), which read as luminance texels do:
  // llvmpipe filters those some 20 instructions per pixel faster than luminance ones.
  void reset(const unsigned char* data, int width, int height, RenderObjectDepthType depth);
  // Disposes of the texture and its render object; harmless when empty.
  void clear();
  bool empty() const { return object == nullptr; }
  RenderObject* get() const { return object.get(); }
  // Binds the texture to `sampler` on `unit`; an empty slot is skipped.
  void bind(ShaderProgram* program, const char* sampler, int unit) const;

 private:
  std::unique_ptr<RenderObject> object;
  std::unique_ptr<unsigned char[]> expanded;  // a luminance table's RGBA texels
};
