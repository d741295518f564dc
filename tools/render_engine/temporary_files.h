// The temporary files the tool has open, kept where a signal handler can reach them, so
// that SIGINT, SIGTERM or SIGHUP never leaves one behind: the handler removes them and
// ends the program by the same signal.
#pragma once

#include <cstddef>
#include <string>

// Installs the handlers; called once at start.
void removeTemporariesOnSignals();

// One registered temporary: made in `directory` with a short unique name, removed by the
// destructor unless released (renamed into place).
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates the file (mode 0600) and returns its descriptor, or -1 with errno set.
  int create(const std::string& directory);
  const char* path() const;
  // The file was renamed or removed by its owner: forget it.
  void release();

 private:
  int slot = -1;
};
