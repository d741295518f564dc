// The one logging helper of the engine: every line carries the tag "filter_engine".
#pragma once

#include <android/log.h>

constexpr const char* kLogTag = "filter_engine";

constexpr int kLogVerbose = ANDROID_LOG_VERBOSE;
constexpr int kLogDebug = ANDROID_LOG_DEBUG;
constexpr int kLogInfo = ANDROID_LOG_INFO;
constexpr int kLogWarn = ANDROID_LOG_WARN;
constexpr int kLogError = ANDROID_LOG_ERROR;

#define ENGINE_LOG(priority, ...) __android_log_print((priority), kLogTag, __VA_ARGS__)
