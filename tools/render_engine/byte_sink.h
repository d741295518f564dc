// Where an encoder puts the bytes of a file as it makes them.
#pragma once

#include <cstddef>

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False once anything failed; the sink then drops what follows.
  virtual bool write(const void* data, size_t size) = 0;
};
