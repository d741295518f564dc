/*
 * Applies a colour table and then a tone curve, both as texture lookups in the fragment source
 * shared through colorTableCurveShaders(). The look comes from the two tables chosen in
 * initParameters, which has to upload them before updateParameters binds them.
 */
#include "gles/multiple14_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple14FilterGL::Multiple14FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple14FilterGL::getName() const { return "Multiple14Filter"; }

void Multiple14FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple14FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple14FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple14FilterGL::initParameters() {
  fxTableData = gBlueCrush_ColorTable;
  curveData = curveRGB14;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple14FilterGL::updateParameters(ShaderProgram* program) {
  // Unit 0 belongs to the source image, so the lookups take 1 and 2; the sampler names must match
  // the uniforms in the shared source.
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple14FilterGL(const char* argument) { return new (std::nothrow) Multiple14FilterGL(argument); }
