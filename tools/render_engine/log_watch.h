// Collects the engine's error-priority log lines while it lives, so that a GL failure
// the engine only logs becomes a failed run instead of a silently wrong picture.
#pragma once

#include <string>
#include <vector>

class LogWatch {
 public:
  LogWatch();
  ~LogWatch();
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  const std::vector<std::string>& errors() const { return lines; }
  // The first few lines, joined for a message.
  std::string summary() const;

 private:
  static void collect(int priority, const char* tag, const char* message, void* context);
  std::vector<std::string> lines;
};

// The engine logs to stderr unless told otherwise; the tool keeps it quiet by default
// (RENDER_ENGINE_LOG still chooses, when set).
void quietEngineLogByDefault();
