// The outcome of one step of a command: a message for the user and the exit code it
// ends the program with.
#pragma once

#include <string>
#include <utility>

// Exit codes, also listed in the tool's help.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,  // unreadable or corrupt input, a failed run, a failed write
  kExitUsage = 2,    // a command line that does not say something runnable
  kExitNoGL = 3,     // the GLES back end was asked for and no GL context can be made (or none is built)
};

class Status {
 public:
  Status() = default;
  static Status usage(std::string message) { return Status(kExitUsage, std::move(message)); }
  static Status failure(std::string message) { return Status(kExitFailure, std::move(message)); }
  static Status noGL(std::string message) { return Status(kExitNoGL, std::move(message)); }
  // The GLES back end asked of a tool built without it.
  static Status noGlesBuilt() {
    return noGL(
        "this render-engine was built without the GLES back end (RENDER_ENGINE_GL=OFF).\n"
        "  Use --backend cpu to run on the CPU back end instead.");
  }

  bool ok() const { return code_ == kExitOk; }
  int code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status(int code, std::string message) : code_(code), message_(std::move(message)) {}

  int code_ = kExitOk;
  std::string message_;
};
