// Captures every engine log line while an instance is alive.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct LogLine {
  int priority;
  std::string tag;
  std::string message;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // The messages only, in order.
  std::vector<std::string> messages() const;
  // True when some captured message contains `text`.
  bool contains(const std::string& text) const;
  void clear();

 private:
  static void receive(int priority, const char* tag, const char* message, void* context);

  mutable std::mutex mutex;
  std::vector<LogLine> captured;
};
