/*
 * Makes itself the log sink's context while it lives, keeping messages of error priority and above
 * for summary(); the destructor clears the sink so that no later message reaches a dead object.
 */
#include "log_watch.h"

#include <android/log.h>

#include <cstdlib>

#include "log_sink.h"

LogWatch::LogWatch() { setLogSink(&LogWatch::collect, this); }

LogWatch::~LogWatch() { setLogSink(nullptr, nullptr); }

void LogWatch::collect(int priority, const char* /*tag*/, const char* message, void* context) {
  if (priority < ANDROID_LOG_ERROR) return;
  std::string line = message != nullptr ? message : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  static_cast<LogWatch*>(context)->lines.push_back(line);
}

std::string LogWatch::summary() const {
  std::string text;
  const size_t shown = lines.size() < 3 ? lines.size() : 3;
  for (size_t i = 0; i < shown; ++i) text += (i ? "\n    " : "") + lines[i];
  // With five lines collected, three are shown, followed by "(2 more)".
  if (lines.size() > shown) text += "\n    (" + std::to_string(lines.size() - shown) + " more)";
  return text;
}

// The final 0 tells setenv to keep a value that is already there, even an empty one.
void quietEngineLogByDefault() { setenv("RENDER_ENGINE_LOG", "off", 0); }
