#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace pmphost {

// Where an image writer's bytes go: they are collected and written to a C stream in large pieces,
// and the system's reason for the first failed write is kept. An image writer sees only that the
// sink failed (good() turns false); the owner of the file reads the reason from failure(). The C
// stream should be unbuffered (this sink collects the bytes), so that each failing write(2) is
// seen with its errno. Plain bytes and no iostreams: pmphost sets up no stream or locale at all.
class ByteSink {
  public:
    explicit ByteSink(std::FILE* file);
    // Straight to a descriptor open for writing, with no C stream.
    explicit ByteSink(int descriptor);
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    // Appends the bytes; after a failed write nothing more is written.
    void write(const char* bytes, size_t count);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Writes out what is buffered; false when that or an earlier write failed.
    bool flushBuffered();
    // False once a write has failed.
    bool good() const { return !firstFailure; }
    // The reason of the first failed write; empty while every write succeeded.
    std::error_code failure() const { return firstFailure; }

  private:
    bool writeOut(const char* bytes, size_t count);

    std::FILE* file = nullptr;
    int descriptor = -1;
    std::array<char, 65536> buffer;
    size_t buffered = 0;
    std::error_code firstFailure;
};

// Runs produce on sink, then writes out what is buffered. When a write fails, produce's own error
// (an InputOutputError, such as the PNG writer's) gives way to a FileError "what: the system's
// reason".
void writeThrough(ByteSink& sink, const std::function<void(ByteSink&)>& produce, const std::string& what);

// Runs produce on a sink to standard output; throws FileError "cannot write to standard output:
// reason" when a write fails.
void writeToStandardOutput(const std::function<void(ByteSink&)>& produce);

}  // namespace pmphost
