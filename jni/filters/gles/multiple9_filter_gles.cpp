/*
 * Applies a colour table and then a tone curve through the fragment source from
 * colorTableCurveShaders(). initParameters has to upload both tables before updateParameters binds
 * them, and again after a release.
 */
#include "gles/multiple9_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple9FilterGL::Multiple9FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple9FilterGL::getName() const { return "Multiple9Filter"; }

void Multiple9FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple9FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple9FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple9FilterGL::initParameters() {
  fxTableData = gInstant_ColorTable;
  curveData = curveRGB9;
  // The sizes are 256 x 16 for the colour table and 256 x 1 for the curve, at three bytes per
  // texel: 12288 and 768 bytes are read.
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple9FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple9FilterGL(const char* argument) { return new (std::nothrow) Multiple9FilterGL(argument); }
