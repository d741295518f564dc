/*
 * Collects log lines in a vector: the constructor installs a static receiver with the instance as
 * its context and the destructor takes it out, while the receiver and the readers share one mutex.
 */
#include "support/log_capture.h"

#include "log_sink.h"

LogCapture::LogCapture() { setLogSink(&LogCapture::receive, this); }

LogCapture::~LogCapture() { setLogSink(nullptr, nullptr); }

void LogCapture::receive(int priority, const char* tag, const char* message, void* context) {
  auto* self = static_cast<LogCapture*>(context);
  std::lock_guard<std::mutex> lock(self->mutex);
  self->captured.push_back(LogLine{priority, tag, message});
}

std::vector<LogLine> LogCapture::lines() const {
  // The copy is made under the lock, so a caller can walk it while further lines arrive.
  std::lock_guard<std::mutex> lock(mutex);
  return captured;
}

std::vector<std::string> LogCapture::messages() const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> result;
  for (const LogLine& line : captured) result.push_back(line.message);
  return result;
}

bool LogCapture::contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex);
  for (const LogLine& line : captured) {
    if (line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex);
  captured.clear();
}
