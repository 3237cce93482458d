#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

namespace pmphost {

// A stream buffer that writes to a C stream and keeps the system's reason for the first failed
// write, which std::ofstream does not: an image writer sees only that its stream went bad, and the
// owner of the file reads the reason from failure(). The C stream should be unbuffered (this
// buffer collects the bytes), so that each failing write(2) is seen with its errno.
class FileStreamBuffer : public std::streambuf {
  public:
    explicit FileStreamBuffer(std::FILE* file);
    FileStreamBuffer(const FileStreamBuffer&) = delete;
    FileStreamBuffer& operator=(const FileStreamBuffer&) = delete;

    // Writes out what is buffered; false when that or an earlier write failed.
    bool flushBuffered();
    // The reason of the first failed write; empty while every write succeeded.
    std::error_code failure() const { return firstFailure; }

  protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char_type* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool writeOut(const char* bytes, size_t count);

    std::FILE* file;
    std::array<char, 65536> buffer;
    std::error_code firstFailure;
};

// Runs produce on out, a stream over buffer, then writes out what is buffered. When a write fails,
// produce's own error (an InputOutputError, such as the PNG writer's) gives way to a FileError
// "what: the system's reason".
void writeThrough(FileStreamBuffer& buffer, std::ostream& out,
                  const std::function<void(std::ostream&)>& produce, const std::string& what);

// Runs produce on a stream to standard output; throws FileError "cannot write to standard output:
// reason" when a write fails.
void writeToStandardOutput(const std::function<void(std::ostream&)>& produce);

}  // namespace pmphost
