/*
 * Grades the image with a colour table, then bends the result with a tone curve, through the
 * fragment source from colorTableCurveShaders(). initParameters uploads both tables,
 * updateParameters binds them, and release clears them.
 */
#include "gles/multiple18_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple18FilterGL::Multiple18FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple18FilterGL::getName() const { return "Multiple18Filter"; }

void Multiple18FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple18FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple18FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple18FilterGL::initParameters() {
  // Multiple3, Multiple9 and Multiple13 start from this same table; what sets this look apart is
  // the curve applied after it.
  fxTableData = gInstant_ColorTable;
  curveData = curveRGB18;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple18FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple18FilterGL(const char* argument) { return new (std::nothrow) Multiple18FilterGL(argument); }
