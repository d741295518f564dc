// Desktop-only hooks of the log stand-in: tests and tools capture every line here.
#pragma once

// Receives every line written through __android_log_print, whatever the stderr level.
using LogSink = void (*)(int priority, const char* tag, const char* message, void* context);

// Installs a sink (null removes it). Lines keep reaching stderr by RENDER_ENGINE_LOG.
void setLogSink(LogSink sink, void* context);

// The levels RENDER_ENGINE_LOG takes, as a list for messages, and whether `name` is one
// of them (in any case).
extern const char kLogLevelNames[];
bool isLogLevelName(const char* name);
