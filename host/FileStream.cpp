#include "FileStream.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "FileError.h"
#include "HostError.h"

namespace pmphost {

FileStreamBuffer::FileStreamBuffer(std::FILE* target) : file(target) {
    setp(buffer.data(), buffer.data() + buffer.size());
}

bool FileStreamBuffer::writeOut(const char* bytes, size_t count) {
    if (firstFailure) {
        return false;
    }
    errno = 0;
    if (count > 0 && std::fwrite(bytes, 1, count, file) != count) {
        // A short write without errno still failed; EIO stands for a reason the system did not give.
        firstFailure = errnoCode(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool FileStreamBuffer::flushBuffered() {
    bool written = writeOut(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer.data(), buffer.data() + buffer.size());
    // A buffered C stream (standard output) fails only when its own buffer goes out.
    if (written && std::fflush(file) != 0) {
        firstFailure = errnoCode(errno != 0 ? errno : EIO);
        written = false;
    }
    return written;
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type byte) {
    if (!flushBuffered()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(byte, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(byte);
        pbump(1);
    }
    return traits_type::not_eof(byte);
}

std::streamsize FileStreamBuffer::xsputn(const char_type* bytes, std::streamsize count) {
    const auto size = static_cast<size_t>(count);
    const auto room = static_cast<size_t>(epptr() - pptr());
    if (size <= room) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // Larger than the room left: what is buffered goes first, then these bytes directly.
    if (!flushBuffered() || !writeOut(bytes, size)) {
        return 0;
    }
    return count;
}

int FileStreamBuffer::sync() {
    return flushBuffered() ? 0 : -1;
}

void writeThrough(FileStreamBuffer& buffer, std::ostream& out,
                  const std::function<void(std::ostream&)>& produce, const std::string& what) {
    try {
        produce(out);
    } catch (const InputOutputError&) {
        if (buffer.failure()) {
            throw FileError(what, buffer.failure());
        }
        throw;
    }
    if (!buffer.flushBuffered() || !out) {
        throw FileError(what, buffer.failure() ? buffer.failure() : errnoCode(EIO));
    }
}

void writeToStandardOutput(const std::function<void(std::ostream&)>& produce) {
    // Whatever std::cout holds goes first, so the bytes keep their order.
    std::cout.flush();
    FileStreamBuffer buffer(stdout);
    std::ostream out(&buffer);
    writeThrough(buffer, out, produce, "cannot write to standard output");
}

}  // namespace pmphost
