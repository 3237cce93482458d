#include "system/InputReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "system/FileError.h"
#include "system/Platform.h"

namespace pmphost {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string readStream(std::FILE* stream, const std::string& label, size_t limit) {
    std::string bytes;
    char chunk[65536];
    int reason = 0;
    for (;;) {
        const size_t wanted = std::min(sizeof chunk, limit + 1 - bytes.size());
        errno = 0;
        const size_t got = std::fread(chunk, 1, wanted, stream);
        reason = errno;
        bytes.append(chunk, got);
        if (got < wanted || bytes.size() > limit) {
            break;
        }
    }
    if (std::ferror(stream) != 0) {
        throw FileError("cannot read " + label, errnoCode(reason != 0 ? reason : EIO));
    }
    return bytes;
}

}  // namespace

std::string readUpTo(const std::string& name, size_t limit) {
    if (name == "-") {
        platform::setBinaryMode(stdin);
        return readStream(stdin, "standard input", limit);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        throw FileError("cannot open " + name, errnoCode(errno));
    }
    return readStream(file.get(), name, limit);
}

}  // namespace pmphost
