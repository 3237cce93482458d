#pragma once

#include <cstdio>
#include <functional>
#include <optional>

#include "system/ByteSink.h"
#include "system/FilePath.h"

namespace pmphost {

// A file that appears under its name only when complete: the bytes go to a temporary file in the
// same folder, which commit() renames over the target. Without commit() (a failed write, an
// exception) the temporary file is removed and the target is left as it was.
// A symlink is followed and its final target replaced. A target that exists and is not a regular
// file nor a folder (a FIFO, a device) is written in place, as a shell redirection would.
// Every failure is a FileError that names the target and the system's reason.
class OutputFile {
  public:
    // Throws FileError when the file (temporary or in place) cannot be created.
    explicit OutputFile(const FilePath& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Runs produce on the file's sink. When it fails (an InputOutputError) because a write
    // failed, the FileError with the system's reason is thrown in place of its own error.
    void write(const std::function<void(ByteSink&)>& produce);
    // Throws FileError when the bytes cannot be completed or the rename fails.
    void commit();
    // True when the bytes go to a temporary file (false: a FIFO or a device, written in place).
    bool replacesTarget() const { return !temporary.empty(); }

  private:
    FilePath target;       // as given, for messages
    FilePath destination;  // with symlinks resolved
    FilePath temporary;    // empty when writing in place
    std::FILE* file = nullptr;
    std::optional<ByteSink> sink;
    bool committed = false;
};

}  // namespace pmphost
