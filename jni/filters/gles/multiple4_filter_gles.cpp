/*
 * Grades the image through one colour table, with the fragment source that colorTableShaders()
 * shares among several filters. Only the table chosen in initParameters sets this look apart.
 */
#include "gles/multiple4_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple4FilterGL::Multiple4FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple4FilterGL::getName() const { return "Multiple4Filter"; }

void Multiple4FilterGL::release() {
  fxTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple4FilterGL::getFragmentShader() const { return colorTableShaders().source2D.c_str(); }

const char* Multiple4FilterGL::getFragmentShaderOES() const { return colorTableShaders().sourceOES.c_str(); }

void Multiple4FilterGL::initParameters() {
  fxTableData = gBleach_ColorTable;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
}

// Unit 0 is the source image's; kFxSampler has to name the uniform declared in the shared source.
void Multiple4FilterGL::updateParameters(ShaderProgram* program) { fxTexture.bind(program, kFxSampler, 1); }

void* createMultiple4FilterGL(const char* argument) { return new (std::nothrow) Multiple4FilterGL(argument); }
