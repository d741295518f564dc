// Writing a result so that nothing the user has is lost. The bytes go to a temporary with
// a short name in the output's own directory (removed on any failure or signal) and
// replace the output only when complete; an existing output keeps its mode, and a
// hard-linked one is rewritten in place, so that every name of it sees the new image.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "byte_sink.h"
#include "input_file.h"
#include "status.h"
#include "temporary_files.h"

struct OutputPolicy {
  bool inPlace = false;              // --in-place: an output may be one of the protected inputs
  bool force = false;                // --force: a read-only output may be replaced
  std::vector<FileIdentity> inputs;  // the files this run reads, which it must not replace
};

class OutputFile : public ByteSink {
 public:
  // Refuses an output that is one of the policy's inputs (unless inPlace), read-only
  // (unless force) or not a regular file, then opens the temporary.
  static Status open(const std::string& path, const OutputPolicy& policy, std::unique_ptr<OutputFile>* file);
  ~OutputFile() override;

  bool write(const void* data, size_t size) override;
  // Puts the complete file in place of the output.
  Status commit();
  // The first write error, or OK.
  Status writeStatus() const;

 private:
  OutputFile(std::string path, std::string target);
  bool flush();
  Status fail(const std::string& what, int error);
  Status rewrite_linked_target();

  std::string path;    // as the user named it, for messages
  std::string target;  // what is replaced: `path`, or the file its symbolic link names
  bool existing = false;
  bool hardLinked = false;
  mode_t mode = 0;
  TemporaryFile temporary;
  int fd = -1;
  int error = 0;  // the first write error
  std::vector<char> buffer;
};

// Checks, without writing, what OutputFile::open would refuse.
Status checkOutput(const std::string& path, const OutputPolicy& policy);
