// One linked GLES 2.0 program with the attributes "a_position" and "a_texcoord",
// drawing one quad of four vertices per scene.
#pragma once

#include "common/export.h"

class RE_EXPORT ShaderProgram {
 public:
  ShaderProgram();
  // Does nothing: the program is freed only by release().
  virtual ~ShaderProgram();

  // Compiles and links; false (and no program) on failure, with the reason logged.
  bool setup(const char* vertexSource, const char* fragmentSource);
  unsigned int createProgram(const char* vertexSource, const char* fragmentSource);
  unsigned int loadShader(int shaderType, const char* source);

  bool beginScene();
  void endScene();
  void setViewport(int x, int y, int width, int height);
  void setClip(int x, int y, int width, int height);
  void setPosVertices(const float* vertices);
  void setTexVertices(const float* vertices);
  // Binds `texture` to `target` on unit `unit` and points the sampler `name` at it.
  void setRenderTarget(const char* name, int unit, int texture, unsigned int target);

  void setHostValue1i(const char* name, int x);
  void setHostValue2i(const char* name, int x, int y);
  void setHostValue3i(const char* name, int x, int y, int z);
  void setHostValue4i(const char* name, int x, int y, int z, int w);
  void setHostValue1iv(const char* name, int count, int* values);
  void setHostValue2iv(const char* name, int count, int* values);
  void setHostValue3iv(const char* name, int count, int* values);
  void setHostValue4iv(const char* name, int count, int* values);
  void setHostValue1f(const char* name, float x);
  void setHostValue2f(const char* name, float x, float y);
  void setHostValue3f(const char* name, float x, float y, float z);
  void setHostValue4f(const char* name, float x, float y, float z, float w);
  void setHostValue1fv(const char* name, int count, float* values);
  void setHostValue2fv(const char* name, int count, float* values);
  void setHostValue3fv(const char* name, int count, float* values);
  void setHostValue4fv(const char* name, int count, float* values);
  void setHostValueMatrix2fv(const char* name, int count, bool transpose, const float* values);
  void setHostValueMatrix3fv(const char* name, int count, bool transpose, const float* values);
  void setHostValueMatrix4fv(const char* name, int count, bool transpose, const float* values);

  void release();

  unsigned int getProgram() const { return program; }
  bool isInScene() const { return inScene; }

 private:
  bool usable() const { return program != 0 && inScene; }
  // The uniform location of `name`, or -1 when there is no name or no program.
  int uniformLocation(const char* name) const;
  void setAttribute(int location, float* copy, const float* vertices);

  unsigned int program;
  int positionLocation;
  int texcoordLocation;
  float posVertices[8];
  float texVertices[8];
  bool inScene;
};
