// A tool built without the GLES back end: every request for it is refused alike.
#include "runner.h"

std::unique_ptr<Runner> makeGlesRunner(Status* status, std::string* reason) {
  if (reason != nullptr) *reason = "this render-engine was built without the GLES back end";
  *status = Status::noGlesBuilt();
  return nullptr;
}
