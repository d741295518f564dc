// GL diagnostics: every GL call of the engine is followed by checkGLErrorDetail.
#pragma once

#include "common/export.h"

// Reads glGetError once and logs a pending error with the call's name, line and file.
RE_EXPORT void checkGLErrorDetail(const char* file, int line, const char* name);

// Logs an incomplete framebuffer (or a failed status query) of GL_FRAMEBUFFER.
RE_EXPORT void checkFramebufferStatus(const char* name);

// Whether the calling thread has a current GL context: glGetString answers only in one
// (the library links no EGL to ask it).
bool hasCurrentGLContext();
