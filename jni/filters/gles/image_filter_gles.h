// The base of every shader filter: draws the source texture into the target texture
// through a framebuffer with one quad, choosing the program by the source's target.
#pragma once

#include <mutex>

#include "common/filter.h"
#include "common/parameter_spec.h"
#include "common/rect.h"
#include "common/shader_program.h"

class RE_EXPORT ImageFilterGL : public Filter {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"posVertices", kParamFloatArray, 8, "quad corner positions as (x, y) pairs in clip space",
       "-1,-1,1,-1,-1,1,1,1"},
      {"texVertices", kParamFloatArray, 8, "texture coordinates of the quad corners, as (s, t) pairs",
       "0,1,1,1,0,0,1,0", 0.0, 1.0},
      {"imagePlacement", kParamFloatArray, 4,
       "where this image sits in a larger picture drawn in tiles: x, y, width, height as fractions of the picture",
       "0,0,1,1", 0.0, 1.0},
  };

  // Needs a current GL context; the argument is not used.
  explicit ImageFilterGL(const char* argument);
  ~ImageFilterGL() override;

  // Under the filter's lock, as setROI (whose far edges are held at INT_MAX).
  void setParameters(const char* name, void* value) override;
  void setROI(int x, int y, int width, int height) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  // Frees the programs and the framebuffer; the next process sets them up again.
  void release() override;

  virtual void setupGraphics();
  // Called after setupGraphics: the place to build lookup textures.
  virtual void initParameters();
  // Called once per draw with the program in use: the place to set uniforms and bind
  // lookup textures on units 1 and up.
  virtual void updateParameters(ShaderProgram* program);
  virtual const char* getVertexShader() const;
  virtual const char* getFragmentShader() const;
  virtual const char* getFragmentShaderOES() const;

 protected:
  // The lock of process and release; a subclass's setParameters holds it for its own
  // names and hands the others to setBaseParameter.
  std::mutex& filterMutex() { return mutex; }
  // The base's parameters, without taking the lock.
  void setBaseParameter(const char* name, void* value);
  // The weight of the source blended back into the look (1 - intensity), handed to the
  // blend programs with the look's at every draw; 0, the whole look, unless a look sets it.
  void setSourceWeight(float weight) { sourceWeight = weight; }

 private:
  void releaseGraphics();
  void draw(ShaderProgram* program, RenderObject* source, RenderObject* target);

  ShaderProgram program2D;
  ShaderProgram programOES;
  bool ready2D;
  bool readyOES;
  unsigned int framebuffer;
  Rect roi;
  float posVertices[8];
  float texVertices[8];
  float imagePlacement[4];
  float sourceWeight = 0.0f;
  bool builtWholeLook = true;  // the programs were built without the intensity blend
  std::mutex mutex;
};

// The pass-through filter, registered as "NoneFilter".
class RE_EXPORT NoneFilterGL : public ImageFilterGL {
 public:
  explicit NoneFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Programs and framebuffer are freed by the destructor.
  void release() override;
};

RE_EXPORT void* createNoneFilterGL(const char* argument);
