/*
 * Draws one image through a look: process builds the programs when needed, picks the one for the
 * source's texture target, points the framebuffer at the destination and hands over to draw. There
 * the geometry and uniforms are set, the subclass adds its own through updateParameters, and the
 * source is bound last. One mutex keeps parameter changes, region changes and releases out of a
 * running draw. Vertices and placement last until they are set again, while a region is used up by
 * the next process call that has a source.
 */
#include "gles/image_filter_gles.h"

#include <cstring>
#include <new>
#include <string>

#include "common/engine_log.h"
#include "common/gles.h"
#include "common/gles_utils.h"
#include "common/render_object.h"
#include "gles/shader_source.h"

namespace {

constexpr const char* kFile = "jni/filters/gles/image_filter_gles";

// A macro rather than a function, so that __LINE__ is the line of the call being checked.
#define CHECK_GL(name) checkGLErrorDetail(kFile, __LINE__, name)

// Bottom left, bottom right, top left, top right. The texture coordinates pair with these corners
// by index, so both arrays must keep one order.
constexpr float kDefaultPosVertices[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
// Texture row 0 lands at the top of the drawn quad.
constexpr float kDefaultTexVertices[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
// The image is the whole picture.
constexpr float kDefaultImagePlacement[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// Positions in ImageFilterGL::kParameters; reordering the rows there needs the same change here.
enum ParameterIndex { kPosVertices = 0, kTexVertices = 1, kImagePlacement = 2 };

}  // namespace

// Makes the framebuffer but no programs: the virtual shader getters, called from here, would reach
// the base versions and not the subclass's.
ImageFilterGL::ImageFilterGL(const char* /*argument*/) : ready2D(false), readyOES(false), framebuffer(0) {
  std::memcpy(posVertices, kDefaultPosVertices, sizeof(posVertices));
  std::memcpy(texVertices, kDefaultTexVertices, sizeof(texVertices));
  std::memcpy(imagePlacement, kDefaultImagePlacement, sizeof(imagePlacement));
  glGenFramebuffers(1, &framebuffer);
  CHECK_GL("glGenFramebuffers");
}

// Calls releaseGraphics and not release, which would lock the same non-recursive mutex twice.
// Filters whose release does nothing have their programs freed here.
ImageFilterGL::~ImageFilterGL() {
  std::lock_guard<std::mutex> lock(mutex);
  releaseGraphics();
}

void ImageFilterGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(mutex);
  setBaseParameter(name, value);
}

// The caller must hold the mutex. Copies a fixed size whatever the caller passed, so `value` must
// point to at least 8 floats for either vertex array and 4 for the placement. A null value changes
// nothing.
void ImageFilterGL::setBaseParameter(const char* name, void* value) {
  if (value == nullptr) return;
  switch (findParameter(parameterList(kParameters), name)) {
    case kPosVertices:
      std::memcpy(posVertices, value, sizeof(posVertices));
      break;
    case kTexVertices:
      std::memcpy(texVertices, value, sizeof(texVertices));
      break;
    case kImagePlacement:
      std::memcpy(imagePlacement, value, sizeof(imagePlacement));
      break;
    default:
      break;
  }
}

void ImageFilterGL::setROI(int x, int y, int width, int height) {
  std::lock_guard<std::mutex> lock(mutex);
  roi.setFromSize(x, y, width, height);
}

int ImageFilterGL::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

const char* ImageFilterGL::getName() const { return "ImageFilterGL"; }

void ImageFilterGL::release() {
  std::lock_guard<std::mutex> lock(mutex);
  releaseGraphics();
}

// The caller must hold the mutex. The cleared flags make the next process build again and call
// initParameters; the zeroed name keeps a second call from deleting the framebuffer twice.
void ImageFilterGL::releaseGraphics() {
  program2D.release();
  ready2D = false;
  programOES.release();
  readyOES = false;
  if (framebuffer != 0) {
    glDeleteFramebuffers(1, &framebuffer);
    CHECK_GL("glDeleteFramebuffers");
    framebuffer = 0;
  }
}

// Records which variant it builds, for process to compare with later. A subclass's getVertexShader
// is used in the whole-look programs only; the blend programs take blendVertexShader.
void ImageFilterGL::setupGraphics() {
  builtWholeLook = sourceWeight <= 0.0f;
  const std::string source2D = builtWholeLook ? wholeLookVariant(getFragmentShader()) : getFragmentShader();
  const std::string sourceOES = builtWholeLook ? wholeLookVariant(getFragmentShaderOES()) : getFragmentShaderOES();
  const char* vertexShader = builtWholeLook ? getVertexShader() : blendVertexShader();
  if (!ready2D) ready2D = program2D.setup(vertexShader, source2D.c_str());
  if (!readyOES) readyOES = programOES.setup(vertexShader, sourceOES.c_str());
  if (framebuffer == 0) {
    glGenFramebuffers(1, &framebuffer);
    CHECK_GL("glGenFramebuffers");
  }
}

void ImageFilterGL::initParameters() {}

void ImageFilterGL::updateParameters(ShaderProgram* /*program*/) {}

const char* ImageFilterGL::getVertexShader() const { return kVertexShader; }

const char* ImageFilterGL::getFragmentShader() const { return kPassThroughFragmentShader; }

const char* ImageFilterGL::getFragmentShaderOES() const { return kPassThroughFragmentShaderOES; }

void ImageFilterGL::process(RenderObject* source, RenderObject* target) {
  std::lock_guard<std::mutex> lock(mutex);
  ENGINE_LOG(kLogVerbose, "ImageFilterGL  process");
  if (source == nullptr) return;
  // Taken before the variant check clears the flags, so that a mere change of variant does not run
  // initParameters and rebuild the lookup textures.
  const bool initialise = !ready2D || !readyOES;
  // Only crossing zero needs other programs: a weight going from 0.3 to 0.6 is handled by the
  // uniform in draw, one going from 0.3 to 0 is not.
  if (!initialise && builtWholeLook != (sourceWeight <= 0.0f)) {
    // The intensity moved to or from the whole look: the other program variant.
    program2D.release();
    programOES.release();
    ready2D = readyOES = false;
  }
  if (!ready2D || !readyOES) {
    setupGraphics();
    if (initialise) initParameters();
  }
  ShaderProgram* program = nullptr;
  if (source->getTarget() == GL_TEXTURE_EXTERNAL_OES) {
    program = &programOES;
  } else if (source->getTarget() == GL_TEXTURE_2D) {
    program = &program2D;
  } else {
    // Nothing is drawn for other texture targets, yet the region is still dropped so that it can't
    // affect a later image.
    roi.setEmpty();
    return;
  }

  // Without a target the binding is left alone, and the draw lands in whatever framebuffer the
  // caller has bound.
  if (target != nullptr) {
    if (framebuffer != 0 && target->getTexture() != 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target->getTarget(), target->getTexture(), 0);
      CHECK_GL("glFramebufferTexture2D");
      checkFramebufferStatus("glFramebufferTexture2D");
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      CHECK_GL("glBindFramebuffer");
    }
  }
  if (program->beginScene()) draw(program, source, target);
  if (target != nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CHECK_GL("glBindFramebuffer");
  }
  roi.setEmpty();
}

// With a target, the picture spans all of it and the region only clips: a region of 200 x 100
// updates just that part. Without one, the region becomes the viewport, so the whole picture is
// scaled into those 200 x 100 pixels.
void ImageFilterGL::draw(ShaderProgram* program, RenderObject* source, RenderObject* target) {
  program->setPosVertices(posVertices);
  program->setTexVertices(texVertices);
  if (target != nullptr) {
    program->setViewport(0, 0, target->getWidth(), target->getHeight());
    if (!roi.isEmpty()) program->setClip(roi.getLeft(), roi.getTop(), roi.getWidth(), roi.getHeight());
  } else if (roi.isEmpty()) {
    program->setViewport(0, 0, source->getWidth(), source->getHeight());
  } else {
    program->setViewport(roi.getLeft(), roi.getTop(), roi.getWidth(), roi.getHeight());
  }
  // Looks that depend on the place in the picture read it through this uniform.
  program->setHostValue4f("u_imagePlacement", imagePlacement[0], imagePlacement[1], imagePlacement[2],
                          imagePlacement[3]);
  // The look's weight, then the source's; they add up to 1, as 0.75 and 0.25 for a source weight
  // of 0.25.
  program->setHostValue2f(kBlendWeightsUniform, 1.0f - sourceWeight, sourceWeight);
  updateParameters(program);
  // Unit 0 is the source's, which is why lookup textures start at unit 1.
  program->setRenderTarget("tex_sampler", 0, static_cast<int>(source->getTexture()), source->getTarget());
  program->endScene();
}

NoneFilterGL::NoneFilterGL(const char* argument) : ImageFilterGL(argument) {}

const char* NoneFilterGL::getFragmentShader() const { return kPassThroughFragmentShader; }

const char* NoneFilterGL::getFragmentShaderOES() const { return kPassThroughFragmentShaderOES; }

const char* NoneFilterGL::getName() const { return "NoneFilter"; }

void NoneFilterGL::release() {}

void* createNoneFilterGL(const char* argument) { return new (std::nothrow) NoneFilterGL(argument); }
