/*
 * Combines a colour table and a tone curve, using shader sources shared through
 * colorTableCurveShaders(). initParameters picks the two tables and uploads them, and
 * updateParameters binds them for the draw.
 */
#include "gles/multiple10_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple10FilterGL::Multiple10FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple10FilterGL::getName() const { return "Multiple10Filter"; }

void Multiple10FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple10FilterGL::getFragmentShader() const { return colorTableCurveShaders().source2D.c_str(); }

const char* Multiple10FilterGL::getFragmentShaderOES() const { return colorTableCurveShaders().sourceOES.c_str(); }

void Multiple10FilterGL::initParameters() {
  fxTableData = gInstant_ColorTable;
  curveData = curveRGB10;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

// The two textures differ, so each needs its own unit; sharing one would make both samplers read
// the same table.
void Multiple10FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
}

void* createMultiple10FilterGL(const char* argument) { return new (std::nothrow) Multiple10FilterGL(argument); }
