/*
 * Applies a colour table and then a tone curve, both read as textures by the fragment source from
 * colorTableCurveShaders(). The tables are uploaded in initParameters, bound in updateParameters
 * and cleared in release.
 */
#include "gles/multiple8_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple8FilterGL::Multiple8FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple8FilterGL::getName() const { return "Multiple8Filter"; }

void Multiple8FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple8FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple8FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple8FilterGL::initParameters() {
  fxTableData = gXProcess_ColorTable;
  // The curve is indexed by the colours that come out of the table above, not by those of the
  // source image, so the two steps cannot be swapped.
  curveData = curveRGB8;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple8FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple8FilterGL(const char* argument) { return new (std::nothrow) Multiple8FilterGL(argument); }
