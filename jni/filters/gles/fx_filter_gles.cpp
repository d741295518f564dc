/*
 * Colours the image through one built-in table, picked by an integer type and looked up in the
 * fragment shader. Setting the type only stores the number; updateParameters turns it into a table
 * and uploads that when the texture is empty or holds another one. Names other than the type go on
 * to the base class.
 */
#include "gles/fx_filter_gles.h"

#include <cstring>
#include <new>

#include "gles/glsl_blocks.h"
#include "gles/multiple_filter_shared.h"
#include "tables/color_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // Composed on first use and shared by all instances. Being static, it keeps the character
  // pointers returned by the shader getters valid.
  static const FragmentShaderPair pair({glslFxTable()}, "uniform sampler2D tex_sampler_hist;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = fxTable(tex_sampler_hist, color);\n"
                                       "  gl_FragColor = vec4(color.rgb, 1.0);\n");
  return pair;
}

// The position of "type" in kParameters, so the two must stay in step.
enum ParameterIndex { kType = 0 };

const unsigned char* table_of_type(int type) {
  switch (type) {
    case 1:
      return gInstant_ColorTable;
    case 2:
      return gBleach_ColorTable;
    case 3:
      return gBlueCrush_ColorTable;
    case 4:
      return gBWContrast_ColorTable;
    case 5:
      return gPunch_ColorTable;
    case 6:
      return gXProcess_ColorTable;
    case 7:
      return gWashout_ColorTable;
    case 8:
      return gWashoutColor_ColorTable;
    default:
      return gVintage_ColorTable;
  }
}

}  // namespace

FxFilterGL::FxFilterGL(const char* argument) : LookFilterGL(argument) {}

void FxFilterGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex());
  if (findParameter(parameterList(kParameters), name) == kType) {
    // A null value leaves the current type as it was.
    if (value != nullptr) std::memcpy(&type, value, sizeof(type));
    return;
  }
  setLookParameter(name, value);
}

int FxFilterGL::getParameterType(const char* name) {
  const int parameterType = parameterTypeOf(parameterList(kParameters), name);
  return parameterType != kParamNone ? parameterType : LookFilterGL::getParameterType(name);
}

const char* FxFilterGL::getName() const { return "FxFilter"; }

void FxFilterGL::release() {
  histTexture.clear();
  // Matches no table, so the record never names a texture that is gone.
  histTableData = nullptr;
}

const char* FxFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* FxFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void FxFilterGL::updateParameters(ShaderProgram* program) {
  const unsigned char* table = table_of_type(type);
  // Comparing addresses is enough, as each table is one fixed array: going from type 0 to 9 keeps
  // Vintage without an upload, while 2 to 5 replaces Bleach with Punch.
  if (histTexture.empty() || table != histTableData) {
    histTexture.reset(table, kColorTableWidth, kColorTableHeight, kDepthRGB);
    histTableData = table;
  }
  histTexture.bind(program, "tex_sampler_hist", 1);
}

void* createFxFilterGL(const char* argument) { return new (std::nothrow) FxFilterGL(argument); }
