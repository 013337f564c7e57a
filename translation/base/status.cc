#include "base/status.h"

namespace obc {

std::string Status::ToString() const {
  const char* name = "OK";
  switch (code_) {
    case Code::kOk:
      return name;
    case Code::kCorruption:
      name = "Corruption";
      break;
    case Code::kInvalidArgument:
      name = "Invalid argument";
      break;
    case Code::kIoError:
      name = "IO error";
      break;
    case Code::kNotFound:
      name = "Not found";
      break;
  }
  return std::string(name) + ": " + message_;
}

}  // namespace obc
