/*
 * Applies a colour table and then a tone curve through the fragment source from
 * colorTableCurveShaders(). initParameters chooses and uploads both, and updateParameters binds
 * them to their samplers before drawing.
 */
#include "gles/multiple5_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple5FilterGL::Multiple5FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple5FilterGL::getName() const { return "Multiple5Filter"; }

void Multiple5FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple5FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple5FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple5FilterGL::initParameters() {
  // Multiple8 uses this colour table too and differs in its curve, so editing the table data
  // changes both filters.
  fxTableData = gXProcess_ColorTable;
  curveData = curveRGB5;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple5FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple5FilterGL(const char* argument) { return new (std::nothrow) Multiple5FilterGL(argument); }
