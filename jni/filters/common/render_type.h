// Render type codes: which back end an engine and its render objects use.
#pragma once

enum RenderType : int {
  kRenderTypeGLES = 1,  // shader filters on GL textures
  kRenderTypeCPU = 2,   // CPU filters on RGBA pixel buffers
};
