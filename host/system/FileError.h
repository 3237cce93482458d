#pragma once

#include <string>
#include <system_error>

#include "base/HostError.h"

namespace pmphost {

// An input or output failure that the system reported: the text names the file, what was being
// done and the system's reason ("cannot write out.png: No space left on device"); code() keeps the
// reason for callers that act on it.
class FileError : public InputOutputError {
  public:
    FileError(const std::string& what, std::error_code code)
        : InputOutputError(what + ": " + code.message()), reason(code) {}

    std::error_code code() const { return reason; }

  private:
    std::error_code reason;
};

// The reason in errno, as an error code.
inline std::error_code errnoCode(int value) {
    return {value, std::generic_category()};
}

}  // namespace pmphost
