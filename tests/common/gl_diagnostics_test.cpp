/*
 * Checks GL error and framebuffer reporting by causing real faults in the driver and comparing the
 * captured log lines, then checks ShaderProgram against a live context. A ShaderProgram is set up,
 * opened with beginScene, given its vertices, viewport, clip and uniforms, and closed with
 * endScene. The tests cover that order, calls made outside it, and the pixels it produces. The
 * last test counts shader objects to see that neither successful nor failed setups leave one
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gles_utils.h"
#include "common/shader_program.h"
#include "gles/shader_source.h"
#include "support/egl_context.h"
#include "support/log_capture.h"

namespace {

class GlDiagnostics : public GlTest {};

// `text` is the name the log line is expected to print for `code`.
struct ProvokedError {
  const char* text;
  unsigned code;
};

// Real GL errors, provoked by calls the driver must refuse.
void provoke(unsigned code) {
  switch (code) {
    case GL_INVALID_ENUM:
      glEnable(0x1234);
      break;
    case GL_INVALID_VALUE:
      glViewport(0, 0, -1, -1);
      break;
    case GL_INVALID_OPERATION:
      // Unbinding any program first makes the uniform call fail whatever ran before.
      glUseProgram(0);
      glUniform1i(0, 1);  // no program in use
      break;
    case GL_INVALID_FRAMEBUFFER_OPERATION: {
      GLuint framebuffer = 0;
      glGenFramebuffers(1, &framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      // A framebuffer without attachments is incomplete, so clearing it raises the error. The
      // unbinding and deletion that follow do not reset it: GL keeps an error flag until
      // glGetError reads it.
      glClear(GL_COLOR_BUFFER_BIT);  // nothing attached
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &framebuffer);
      break;
    }
  }
}

TEST_F(GlDiagnostics, ErrorsAreLoggedWithCallLineAndFile) {
  // Two of the codes are logged under placeholder names, so only the hexadecimal code in the line
  // identifies them.
  const ProvokedError cases[] = {{"INVALID_ENUM", GL_INVALID_ENUM},
                                 {"NOT_LISTED_YET", GL_INVALID_VALUE},
                                 {"INVALID_OPERATION", GL_INVALID_OPERATION},
                                 {"NOT_LISTED", GL_INVALID_FRAMEBUFFER_OPERATION}};
  for (const ProvokedError& error : cases) {
    // A new capture for each case keeps the count at one line. The check must also consume the GL
    // error, or the next case would report the old code.
    LogCapture log;
    provoke(error.code);
    checkGLErrorDetail("some/file", 77, "glSomething");
    ASSERT_EQ(log.lines().size(), 1u) << error.text;
    const LogLine line = log.lines()[0];
    EXPECT_EQ(line.priority, 6);
    EXPECT_EQ(line.tag, "filter_engine");
    char expected[200];
    std::snprintf(expected, sizeof(expected), "Error after glSomething(). glError: %s (0x%x) in line 77 of some/file\n",
                  error.text, error.code);
    EXPECT_EQ(line.message, expected);
  }
}

TEST_F(GlDiagnostics, NoErrorLogsNothing) {
  LogCapture log;
  checkGLErrorDetail("f", 1, "glFinish");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GlDiagnostics, IncompleteFramebufferIsReported) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  LogCapture log;
  checkFramebufferStatus("attach");  // nothing attached
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].priority, 6);
  // 8cd7 is GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, printed in hexadecimal without a prefix.
  EXPECT_EQ(log.lines()[0].message, "Framebuffer: attach is INCOMPLETE: missing attachment, 8cd7");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  log.clear();
  checkFramebufferStatus("default");  // the default framebuffer of a surfaceless context
  // Whether anything is logged here is left open; an empty log passes too.
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.message.find("INCOMPLETE: attachment"), std::string::npos);
}

class ShaderProgramGl : public GlTest {};

constexpr const char* kSolidFragment =
    "precision mediump float;\n"
    "uniform vec4 colour;\n"
    "void main() { gl_FragColor = colour; }\n";

TEST_F(ShaderProgramGl, SyntaxErrorIsLoggedAndSetupFails) {
  LogCapture log;
  ShaderProgram program;
  EXPECT_FALSE(program.setup(kVertexShader, "precision mediump float; void main() { gl_FragColor = ; }"));
  EXPECT_EQ(program.getProgram(), 0u);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0].priority, 6);
  // 35632 is GL_FRAGMENT_SHADER in decimal. Searching backwards from position 0 makes this a test
  // of how the message starts; the next check wants the shader source in it as well.
  EXPECT_EQ(log.lines()[0].message.rfind("Could not compile shader 35632:\n", 0), 0u) << log.lines()[0].message;
  EXPECT_NE(log.lines()[0].message.find("gl_FragColor = ;"), std::string::npos);
  EXPECT_FALSE(program.beginScene());
}

TEST_F(ShaderProgramGl, SceneStateRules) {
  ShaderProgram empty;
  EXPECT_FALSE(empty.beginScene());
  // Ending a scene that never began must be harmless.
  empty.endScene();
  EXPECT_FALSE(empty.isInScene());

  ShaderProgram program;
  ASSERT_TRUE(program.setup(kVertexShader, kSolidFragment));
  EXPECT_TRUE(program.beginScene());
  // A second begin is refused but leaves the first scene open, so one endScene closes it.
  EXPECT_FALSE(program.beginScene());
  program.endScene();
  EXPECT_FALSE(program.isInScene());

  // Outside a scene the viewport stays, but the clip still enables the scissor test.
  glViewport(0, 0, 3, 3);
  program.setViewport(0, 0, 9, 9);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 3);
  program.setClip(0, 0, 1, 1);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  // Scissoring is context state, so it is switched off by hand here; no endScene follows to do it.
  glDisable(GL_SCISSOR_TEST);
  program.release();
  EXPECT_EQ(program.getProgram(), 0u);
}

TEST_F(ShaderProgramGl, SceneDrawsIntoAFramebufferWithUniformsAndClip) {
  constexpr int kSize = 8;
  GLuint texture = makeTexture2D(kSize, kSize, nullptr);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // The texture was made without pixels, so it is cleared to zero to give the area outside the
  // clip a known value.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);

  ShaderProgram program;
  ASSERT_TRUE(program.setup(kVertexShader, kSolidFragment));
  const float positions[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  const float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  ASSERT_TRUE(program.beginScene());
  program.setPosVertices(positions);
  program.setTexVertices(coordinates);
  program.setViewport(0, 0, kSize, kSize);
  program.setClip(0, 0, 4, 2);
  // The colour is set last, so the quad can only be drawn with it once endScene runs.
  program.setHostValue4f("colour", 1.0f, 0.0f, 1.0f, 1.0f);
  program.endScene();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const std::vector<uint8_t> pixels = readTexture(texture, kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const uint8_t* p = &pixels[(y * kSize + x) * 4];
      // The clip covers 4 x 2 pixels from the origin. Pixel (3, 1) starts at byte (1 * 8 + 3) * 4
      // = 44 and must be magenta; its neighbour (4, 1) at byte 48 stays zero.
      const bool inside = x < 4 && y < 2;
      EXPECT_EQ(p[0], inside ? 255 : 0) << x << "," << y;
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], inside ? 255 : 0) << x << "," << y;
    }
  }
  program.release();
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
}

TEST_F(ShaderProgramGl, HostValuesIgnoreMissingNamesAndValues) {
  ShaderProgram program;
  program.setHostValue1f("colour", 1.0f);  // no program: nothing happens
  ASSERT_TRUE(program.setup(kVertexShader, kSolidFragment));
  ASSERT_TRUE(program.beginScene());
  program.setHostValue4fv(nullptr, 1, nullptr);
  program.setHostValue4fv("colour", 1, nullptr);
  // `colour` is a vec4, so a matrix upload that reached GL would raise an error, which the
  // glGetError check at the end would catch.
  program.setHostValueMatrix4fv("colour", 1, false, nullptr);
  float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  program.setHostValue4fv("colour", 1, values);
  GLfloat read[4] = {};
  glGetUniformfv(program.getProgram(), glGetUniformLocation(program.getProgram(), "colour"), read);
  EXPECT_FLOAT_EQ(read[1], 0.5f);
  program.endScene();
  program.release();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

namespace {

// The number of live shader objects among the first names the driver hands out.
int live_shaders() {
  int count = 0;
  // glIsShader also holds for shaders marked for deletion but still attached to a program, so
  // those count as live.
  for (GLuint name = 1; name < 4096; ++name) count += glIsShader(name) ? 1 : 0;
  return count;
}

TEST_F(ShaderProgramGl, ProgramsLeaveNoShaderObjectsBehind) {
  const int before = live_shaders();
  for (int cycle = 0; cycle < 5; ++cycle) {
    ShaderProgram program;
    ASSERT_TRUE(program.setup(kVertexShader, kSolidFragment));
    program.release();
    ShaderProgram broken;
    // The vertex source is valid and only the fragment source fails, so the failure path has to
    // free the vertex shader too. One shader lost per cycle would raise the count by 5.
    EXPECT_FALSE(broken.setup(kVertexShader, "void main() { syntax error }"));
  }
  EXPECT_EQ(live_shaders(), before);
}

}  // namespace
