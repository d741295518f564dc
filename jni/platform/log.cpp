// Desktop stand-in for the platform log. Lines at or above the level chosen by the
// environment variable RENDER_ENGINE_LOG go to stderr as "<letter>/<tag>: <message>";
// an installed sink sees every line.
#include "android/log.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "log_sink.h"

namespace {

std::mutex gSinkMutex;
LogSink gSink = nullptr;
void* gSinkContext = nullptr;

struct Level {
  const char* name;
  int priority;
};
const Level kLevels[] = {
    {"verbose", ANDROID_LOG_VERBOSE}, {"debug", ANDROID_LOG_DEBUG}, {"info", ANDROID_LOG_INFO},
    {"warn", ANDROID_LOG_WARN},       {"error", ANDROID_LOG_ERROR}, {"off", ANDROID_LOG_SILENT},
};

const Level* find_level(const char* name) {
  for (const Level& level : kLevels) {
    if (strcasecmp(name, level.name) == 0) return &level;
  }
  return nullptr;
}

int level_from_environment() {
  const char* value = std::getenv("RENDER_ENGINE_LOG");
  if (value == nullptr || *value == '\0') return ANDROID_LOG_ERROR;
  const Level* level = find_level(value);
  if (level != nullptr) return level->priority;
  // A mistyped level must not pass for the default without a word.
  std::fprintf(stderr, "W/filter_engine: RENDER_ENGINE_LOG=%s is not one of %s; showing errors only\n", value,
               kLogLevelNames);
  return ANDROID_LOG_ERROR;
}

char priority_letter(int priority) {
  static const char kLetters[] = "??VDIWEF";
  return (priority >= 0 && priority < 8) ? kLetters[priority] : '?';
}

// Short lines, nearly all of them, are formatted on the stack: a filter that logs every frame
// costs no allocation for it.
constexpr size_t kShortLine = 512;

// Formats into `line` when the message fits, else into `longLine`; returns the text, or null
// for an empty or malformed format.
const char* format_message(char (&line)[kShortLine], std::vector<char>& longLine, const char* format,
                           va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(line, sizeof(line), format, copy);
  va_end(copy);
  if (length <= 0) return nullptr;
  if (static_cast<size_t>(length) < sizeof(line)) return line;
  longLine.resize(static_cast<size_t>(length) + 1);
  std::vsnprintf(longLine.data(), longLine.size(), format, args);
  return longLine.data();
}

}  // namespace

const char kLogLevelNames[] = "verbose, debug, info, warn, error, off";

bool isLogLevelName(const char* name) { return name != nullptr && find_level(name) != nullptr; }

void setLogSink(LogSink sink, void* context) {
  std::lock_guard<std::mutex> lock(gSinkMutex);
  gSink = sink;
  gSinkContext = context;
}

extern "C" int __android_log_print(int priority, const char* tag, const char* format, ...) {
  if (format == nullptr) return 0;
  if (tag == nullptr) tag = "";
  static const int threshold = level_from_environment();
  std::lock_guard<std::mutex> lock(gSinkMutex);
  // A line below the level with no sink to see it goes nowhere: not even formatted.
  if (priority < threshold && gSink == nullptr) return 0;
  char line[kShortLine];
  std::vector<char> longLine;
  va_list args;
  va_start(args, format);
  const char* message = format_message(line, longLine, format, args);
  va_end(args);
  if (message == nullptr) message = "";
  const size_t length = std::strlen(message);

  if (priority >= threshold) {
    const bool hasNewline = length > 0 && message[length - 1] == '\n';
    std::fprintf(stderr, "%c/%s: %s%s", priority_letter(priority), tag, message, hasNewline ? "" : "\n");
  }
  if (gSink != nullptr) gSink(priority, tag, message, gSinkContext);
  return static_cast<int>(length);
}
