/*
 * Builds a GLES program from two shader sources and draws one textured quad per scene with it.
 * setup() compiles, links and looks up the two attribute locations; beginScene() makes the program
 * current, the setters supply viewport, vertices, textures and uniforms, and endScene() issues the
 * draw. The program id and the inScene flag are the state they share, tested before GL is touched.
 * The GL calls need the context that owns the program to be current, so release() has to run while
 * that context still exists.
 */
#include "common/shader_program.h"

#include <cstdlib>
#include <cstring>

#include "common/engine_log.h"
#include "common/gles.h"
#include "common/gles_utils.h"

namespace {

constexpr const char* kFile = "jni/filters/common/shader_program";

// A macro rather than a function, so that __LINE__ is the line of the GL call being checked.
#define CHECK_GL(name) checkGLErrorDetail(kFile, __LINE__, name)

}  // namespace

ShaderProgram::ShaderProgram()
    : program(0), positionLocation(0), texcoordLocation(0), posVertices(), texVertices(), inScene(false) {}

ShaderProgram::~ShaderProgram() = default;

unsigned int ShaderProgram::loadShader(int shaderType, const char* source) {
  GLuint shader = glCreateShader(static_cast<GLenum>(shaderType));
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  if (logLength == 0) return shader;
  // When this buffer cannot be allocated only the message is lost: the shader is still deleted and
  // 0 returned.
  char* log = static_cast<char*>(std::malloc(static_cast<size_t>(logLength)));
  if (log != nullptr) {
    glGetShaderInfoLog(shader, logLength, nullptr, log);
    ENGINE_LOG(kLogError, "Could not compile shader %d:\n%s %s\n", shaderType, log, source);
    std::free(log);
  }
  glDeleteShader(shader);
  return 0;
}

unsigned int ShaderProgram::createProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vertexShader = loadShader(GL_VERTEX_SHADER, vertexSource);
  if (vertexShader == 0) return 0;
  const GLuint fragmentShader = loadShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (fragmentShader == 0) {
    // The vertex shader is not attached to a program yet, so this early exit has to delete it
    // itself.
    glDeleteShader(vertexShader);
    return 0;
  }
  GLuint created = glCreateProgram();
  if (created != 0) {
    glAttachShader(created, vertexShader);
    CHECK_GL("glAttachShader");
    glAttachShader(created, fragmentShader);
    CHECK_GL("glAttachShader");
    glLinkProgram(created);
  }
  // The shaders are only flagged for deletion here: they live as long as the program they
  // are attached to, so no shader object outlives its program.
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  if (created == 0) return 0;
  // Starts as GL_FALSE so that a query which fails and writes nothing counts as not linked.
  GLint linked = GL_FALSE;
  glGetProgramiv(created, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return created;
  GLint logLength = 0;
  glGetProgramiv(created, GL_INFO_LOG_LENGTH, &logLength);
  if (logLength != 0) {
    char* log = static_cast<char*>(std::malloc(static_cast<size_t>(logLength)));
    if (log != nullptr) {
      glGetProgramInfoLog(created, logLength, nullptr, log);
      ENGINE_LOG(kLogError, "Could not link program:\n%s\n", log);
      std::free(log);
    }
  }
  // This also detaches the two shaders, which are already flagged and so are freed with the
  // program.
  glDeleteProgram(created);
  return 0;
}

bool ShaderProgram::setup(const char* vertexSource, const char* fragmentSource) {
  program = createProgram(vertexSource, fragmentSource);
  if (program == 0) return false;
  positionLocation = glGetAttribLocation(program, "a_position");
  texcoordLocation = glGetAttribLocation(program, "a_texcoord");
  return true;
}

// Scenes do not nest: a second call before endScene() returns false and leaves GL as it was.
bool ShaderProgram::beginScene() {
  if (program == 0 || inScene) return false;
  glUseProgram(program);
  CHECK_GL("glUseProgram");
  // Blending is context state that other drawing may have left on; with it off the quad replaces
  // the target's pixels.
  glDisable(GL_BLEND);
  CHECK_GL("glDisable");
  inScene = true;
  return true;
}

void ShaderProgram::endScene() {
  if (usable()) {
    // Four strip vertices give the triangles 0-1-2 and 1-2-3, so both vertex arrays must list the
    // corners in zigzag order, not around the edge.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CHECK_GL("glDrawArrays");
    // Ends the effect of setClip(), which would otherwise also cut off later drawing in this
    // context.
    glDisable(GL_SCISSOR_TEST);
    CHECK_GL("glDisable");
  }
  inScene = false;
}

void ShaderProgram::setViewport(int x, int y, int width, int height) {
  if (!usable()) return;
  glViewport(x, y, width, height);
  CHECK_GL("glViewport");
}

// Needs a program but no open scene, so a clip set just before beginScene() still applies to that
// scene's draw.
void ShaderProgram::setClip(int x, int y, int width, int height) {
  if (program == 0) return;
  glEnable(GL_SCISSOR_TEST);
  CHECK_GL("glEnable");
  glScissor(x, y, width, height);
  CHECK_GL("glScissor");
}

void ShaderProgram::setAttribute(int location, float* copy, const float* vertices) {
  if (!usable() || vertices == nullptr) return;
  // GL keeps only the pointer when no array buffer is bound and reads the floats at the draw in
  // endScene(). Copying eight floats (four x, y pairs) into the member lets the caller's array go
  // away before then, but this object must stay in place until the draw.
  std::memcpy(copy, vertices, 8 * sizeof(float));
  glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_FLOAT, GL_FALSE, 0, copy);
  glEnableVertexAttribArray(static_cast<GLuint>(location));
  CHECK_GL("vertex attribute setup");
}

void ShaderProgram::setPosVertices(const float* vertices) { setAttribute(positionLocation, posVertices, vertices); }

void ShaderProgram::setTexVertices(const float* vertices) { setAttribute(texcoordLocation, texVertices, vertices); }

void ShaderProgram::setRenderTarget(const char* name, int unit, int texture, unsigned int target) {
  if (name == nullptr || !usable()) return;
  const GLint location = glGetUniformLocation(program, name);
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(target, static_cast<GLuint>(texture));
  CHECK_GL("glBindTexture");
  // A sampler takes the unit's index, not the texture id or the enum: unit 1 means GL_TEXTURE1
  // above and the value 1 here.
  glUniform1i(location, unit);
  CHECK_GL("glUniform1i");
}

int ShaderProgram::uniformLocation(const char* name) const {
  if (name == nullptr || program == 0) return -1;
  return glGetUniformLocation(program, name);
}

// Each setter does nothing without a name or a program (or, for the pointer forms,
// without values); glUniform* ignores location -1 by definition.
#define HOST_VALUE_SCALAR(suffix, type, params, args)                    \
  void ShaderProgram::setHostValue##suffix(const char* name, params) {  \
    if (name == nullptr || program == 0) return;                         \
    glUniform##suffix(uniformLocation(name), args);                      \
  }
// count is in vectors, not in numbers: setHostValue4fv with count 2 reads 8 floats. glUniform*
// writes to the program in use, so values belong after this object's beginScene().
#define HOST_VALUE_VECTOR(suffix, type)                                                    \
  void ShaderProgram::setHostValue##suffix(const char* name, int count, type* values) {   \
    if (name == nullptr || program == 0 || values == nullptr) return;                      \
    glUniform##suffix(uniformLocation(name), count, values);                               \
  }
// GLES 2.0 accepts only GL_FALSE for transpose, so callers there pass matrices in column-major
// order.
#define HOST_VALUE_MATRIX(suffix)                                                                          \
  void ShaderProgram::setHostValue##suffix(const char* name, int count, bool transpose, const float* values) { \
    if (name == nullptr || program == 0 || values == nullptr) return;                                       \
    glUniform##suffix(uniformLocation(name), count, transpose ? GL_TRUE : GL_FALSE, values);                \
  }
// The preprocessor splits macro arguments at literal commas before expanding them, so COMMA lets a
// whole parameter list travel as one argument.
#define COMMA ,

HOST_VALUE_SCALAR(1i, int, int x, x)
HOST_VALUE_SCALAR(2i, int, int x COMMA int y, x COMMA y)
HOST_VALUE_SCALAR(3i, int, int x COMMA int y COMMA int z, x COMMA y COMMA z)
HOST_VALUE_SCALAR(4i, int, int x COMMA int y COMMA int z COMMA int w, x COMMA y COMMA z COMMA w)
HOST_VALUE_VECTOR(1iv, int)
HOST_VALUE_VECTOR(2iv, int)
HOST_VALUE_VECTOR(3iv, int)
HOST_VALUE_VECTOR(4iv, int)
HOST_VALUE_SCALAR(1f, float, float x, x)
HOST_VALUE_SCALAR(2f, float, float x COMMA float y, x COMMA y)
HOST_VALUE_SCALAR(3f, float, float x COMMA float y COMMA float z, x COMMA y COMMA z)
HOST_VALUE_SCALAR(4f, float, float x COMMA float y COMMA float z COMMA float w, x COMMA y COMMA z COMMA w)
HOST_VALUE_VECTOR(1fv, float)
HOST_VALUE_VECTOR(2fv, float)
HOST_VALUE_VECTOR(3fv, float)
HOST_VALUE_VECTOR(4fv, float)
HOST_VALUE_MATRIX(Matrix2fv)
HOST_VALUE_MATRIX(Matrix3fv)
HOST_VALUE_MATRIX(Matrix4fv)

void ShaderProgram::release() {
  // Clearing the id makes a repeated release() harmless and turns later setter calls into no-ops.
  if (program != 0) {
    glDeleteProgram(program);
    program = 0;
  }
}
