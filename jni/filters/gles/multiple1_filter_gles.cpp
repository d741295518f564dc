/*
 * Replaces each colour through one lookup table, using the fragment source from
 * colorTableShaders(). The table is uploaded in initParameters and bound in updateParameters, so
 * the upload has to come first.
 */
#include "gles/multiple1_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple1FilterGL::Multiple1FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple1FilterGL::getName() const { return "Multiple1Filter"; }

void Multiple1FilterGL::release() {
  fxTexture.clear();
  ImageFilterGL::release();
}

// The shared source writes alpha 1, so the source image's alpha is not kept.
const char* Multiple1FilterGL::getFragmentShader() const { return colorTableShaders().source2D.c_str(); }

const char* Multiple1FilterGL::getFragmentShaderOES() const { return colorTableShaders().sourceOES.c_str(); }

void Multiple1FilterGL::initParameters() {
  fxTableData = gVintage_ColorTable;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
}

void Multiple1FilterGL::updateParameters(ShaderProgram* program) { fxTexture.bind(program, kFxSampler, 1); }

void* createMultiple1FilterGL(const char* argument) { return new (std::nothrow) Multiple1FilterGL(argument); }
