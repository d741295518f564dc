/*
 * Grades the image through one colour table, uploaded in initParameters and read by the fragment
 * source from colorTableShaders().
 */
#include "gles/multiple6_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

Multiple6FilterGL::Multiple6FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple6FilterGL::getName() const { return "Multiple6Filter"; }

void Multiple6FilterGL::release() {
  fxTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple6FilterGL::getFragmentShader() const { return colorTableShaders().source2D.c_str(); }

const char* Multiple6FilterGL::getFragmentShaderOES() const { return colorTableShaders().sourceOES.c_str(); }

void Multiple6FilterGL::initParameters() {
  // Multiple14 starts from the same table and adds a tone curve, so a change to the table data
  // shows in both.
  fxTableData = gBlueCrush_ColorTable;
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
}

void Multiple6FilterGL::updateParameters(ShaderProgram* program) { fxTexture.bind(program, kFxSampler, 1); }

// Gives null when the allocation fails, instead of throwing.
void* createMultiple6FilterGL(const char* argument) { return new (std::nothrow) Multiple6FilterGL(argument); }
