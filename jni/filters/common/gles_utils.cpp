/*
 * Turns GL's error and framebuffer states into log lines. Nothing is returned or thrown, so
 * callers carry on after a failure. Reading glGetError clears the flag it reports, so an error
 * logged here is not seen by a later check.
 */
#include "common/gles_utils.h"

#include "common/engine_log.h"
#include "common/gles.h"

namespace {

constexpr const char* kFile = "jni/filters/common/gles_utils";
// Logged as the place of a failed status query; being a constant, it does not follow edits to the
// code.
constexpr int kStatusCheckLine = 23;

const char* error_text(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "NOT_LISTED_YET";
    case GL_INVALID_OPERATION:
      return "INVALID_OPERATION";
    default:
      return "NOT_LISTED";
  }
}

void log_error(GLenum error, const char* name, int line, const char* file) {
  ENGINE_LOG(kLogError, "Error after %s(). glError: %s (0x%x) in line %d of %s\n", name, error_text(error), error, line,
             file);
}

const char* incomplete_text(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
      return "attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
      return "missing attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
      return "dimensions";
    case GL_FRAMEBUFFER_UNSUPPORTED:
      return "unsupported";
    default:
      return "not listed";
  }
}

}  // namespace

void checkGLErrorDetail(const char* file, int line, const char* name) {
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) log_error(error, name, line, file);
}

void checkFramebufferStatus(const char* name) {
  // Looks at whichever framebuffer is bound now, so the caller binds the one to check first.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // GL answers 0 when the query itself fails, which is no statement about completeness; the reason
  // is then in glGetError.
  if (status == 0) {
    ENGINE_LOG(kLogDebug, "Checking completeness of Framebuffer:%s", name);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
      log_error(error, "checkFramebufferStatus (is the target \"GL_FRAMEBUFFER\"?)", kStatusCheckLine, kFile);
    }
  } else if (status != GL_FRAMEBUFFER_COMPLETE) {
    ENGINE_LOG(kLogError, "Framebuffer: %s is INCOMPLETE: %s, %x", name, incomplete_text(status), status);
  }
}

bool hasCurrentGLContext() { return glGetString(GL_VERSION) != nullptr; }
