#include "system/ByteSink.h"

#include <cerrno>
#include <cstring>

#include "base/HostError.h"
#include "system/FileError.h"
#include "system/Platform.h"

namespace pmphost {

ByteSink::ByteSink(std::FILE* target) : file(target) {}

ByteSink::ByteSink(int target) : descriptor(target) {}

bool ByteSink::writeOut(const char* bytes, size_t count) {
    if (firstFailure) {
        return false;
    }
    if (file == nullptr) {
        if (const int reason = platform::writeAll(descriptor, bytes, count); reason != 0) {
            firstFailure = errnoCode(reason);
            return false;
        }
        return true;
    }
    errno = 0;
    if (count > 0 && std::fwrite(bytes, 1, count, file) != count) {
        // A short write without errno still failed; EIO stands for a reason the system did not give.
        firstFailure = errnoCode(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

void ByteSink::write(const char* bytes, size_t count) {
    if (count <= buffer.size() - buffered) {
        std::memcpy(buffer.data() + buffered, bytes, count);
        buffered += count;
        return;
    }
    // Larger than the room left: what is buffered goes first, then these bytes directly.
    if (flushBuffered()) {
        writeOut(bytes, count);
    }
}

bool ByteSink::flushBuffered() {
    bool written = writeOut(buffer.data(), buffered);
    buffered = 0;
    // A buffered C stream (standard output) fails only when its own buffer goes out.
    if (written && file != nullptr && std::fflush(file) != 0) {
        firstFailure = errnoCode(errno != 0 ? errno : EIO);
        written = false;
    }
    return written;
}

void writeThrough(ByteSink& sink, const std::function<void(ByteSink&)>& produce, const std::string& what) {
    try {
        produce(sink);
    } catch (const InputOutputError&) {
        if (sink.failure()) {
            throw FileError(what, sink.failure());
        }
        throw;
    }
    if (!sink.flushBuffered()) {
        throw FileError(what, sink.failure());
    }
}

void writeToStandardOutput(const std::function<void(ByteSink&)>& produce) {
    ByteSink sink(stdout);
    writeThrough(sink, produce, "cannot write to standard output");
}

}  // namespace pmphost
