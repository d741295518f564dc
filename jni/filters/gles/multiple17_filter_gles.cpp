/*
 * Applies a colour table and then a tone curve to each pixel, using the fragment source from
 * colorTableCurveShaders(). Only the tables set in initParameters make this look its own; they are
 * uploaded there and bound in updateParameters.
 */
#include "gles/multiple17_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple17FilterGL::Multiple17FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple17FilterGL::getName() const { return "Multiple17Filter"; }

void Multiple17FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

// Other filters draw with this same source, so an edit to colorTableCurveShaders() changes their
// looks too.
const char* Multiple17FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple17FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple17FilterGL::initParameters() {
  fxTableData = gWashout_ColorTable;
  curveData = curveRGB17;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple17FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple17FilterGL(const char* argument) { return new (std::nothrow) Multiple17FilterGL(argument); }
