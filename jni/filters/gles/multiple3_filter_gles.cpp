/*
 * Grades the image through one colour table with the fragment source from colorTableShaders();
 * initParameters uploads the table and updateParameters binds it.
 */
#include "gles/multiple3_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple3FilterGL::Multiple3FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple3FilterGL::getName() const { return "Multiple3Filter"; }

void Multiple3FilterGL::release() {
  // Once cleared, the texture needs a new initParameters; the base release gives back the programs
  // so that the next process sets up again.
  fxTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple3FilterGL::getFragmentShader() const { return colorTableShaders().source2D.c_str(); }

const char* Multiple3FilterGL::getFragmentShaderOES() const { return colorTableShaders().sourceOES.c_str(); }

void Multiple3FilterGL::initParameters() {
  fxTableData = gInstant_ColorTable;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
}

void Multiple3FilterGL::updateParameters(ShaderProgram* program) { fxTexture.bind(program, kFxSampler, 1); }

void* createMultiple3FilterGL(const char* argument) { return new (std::nothrow) Multiple3FilterGL(argument); }
