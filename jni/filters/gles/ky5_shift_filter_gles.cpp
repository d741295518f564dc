#include "gles/ky5_shift_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // The look greys every colour whose HSV hue lies strictly between 60 and 300 degrees.
  // With the hue measured from red (red tested first as the largest channel), red as the
  // largest gives a hue in [300, 360) or [0, 60] and green or blue above red one in
  // (60, 300), so the test is made on the channels rather than on a hue that each driver
  // rounds differently next to the two edges. Drivers may also hold the channels in
  // different precisions within one expression (softpipe finds 85/255 above itself), so
  // "above" means by more than half a level: exact for 8-bit sources.
  static const FragmentShaderPair pair(
      {ky5Functions(kKy5Gray229).c_str()}, nullptr,
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  if (max(color.g, color.b) > color.r + 0.5 / 255.0) color.rgb = vec3(gray229(color));\n"
      "  gl_FragColor = color;\n",
      // the source, or its grey: weights from 0 to 1 that sum to 0.93
      kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5ShiftFilterGL::Ky5ShiftFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5ShiftFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5ShiftFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5ShiftFilterGL::getName() const { return "Ky5ShiftFilterGL"; }

void Ky5ShiftFilterGL::release() {}

void* createKy5ShiftFilterGL(const char* argument) { return new (std::nothrow) Ky5ShiftFilterGL(argument); }
