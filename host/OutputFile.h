#pragma once

#include <filesystem>
#include <fstream>

namespace pmphost {

// A file that appears under its name only when complete: the bytes go to a temporary file in the
// same folder, which commit() renames over the target. Without commit() (a failed write, an
// exception) the temporary file is removed and the target is left as it was.
// A symlink is followed and its final target replaced. A target that exists and is not a regular
// file nor a folder (a FIFO, a device) is written in place, as a shell redirection would.
class OutputFile {
  public:
    // Throws InputOutputError when the temporary file cannot be created.
    explicit OutputFile(const std::filesystem::path& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    std::ostream& stream() { return file; }
    // Throws InputOutputError when the bytes cannot be completed or the rename fails.
    void commit();

  private:
    std::filesystem::path target;       // as given, for messages
    std::filesystem::path destination;  // with symlinks resolved
    std::filesystem::path temporary;    // empty when writing in place
    std::ofstream file;
    bool committed = false;
};

// True when both paths name one existing file (so writing one would clobber the other).
bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace pmphost
