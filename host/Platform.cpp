#include "Platform.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace pmphost::platform {

#if defined(_WIN32)

bool isTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

void setBinaryMode(std::FILE* stream) {
    _setmode(_fileno(stream), _O_BINARY);
}

std::optional<std::filesystem::path> executableDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

void keepFreedMemory() {}

std::FILE* openForWriting(const std::filesystem::path& path, bool createNew) {
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | (createNew ? _O_EXCL : _O_TRUNC);
    const int descriptor = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

int openForReading(const std::string& name) {
    if (name == "-") {
        _setmode(0, _O_BINARY);
        return 0;
    }
    return _open(name.c_str(), _O_RDONLY | _O_BINARY);
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}

std::optional<uint64_t> regularFilePosition(int descriptor) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    const __int64 position = _lseeki64(descriptor, 0, SEEK_CUR);
    return position < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(position));
}

bool seekTo(int descriptor, uint64_t position) {
    return _lseeki64(descriptor, static_cast<__int64>(position), SEEK_SET) >= 0;
}

bool isFolder(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

ReadResult readOrWake(int descriptor, char* into, size_t size, int) {
    ReadResult result;
    const int got = _read(descriptor, into, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
    if (got < 0) {
        result.error = errno;
    } else {
        result.count = static_cast<size_t>(got);
    }
    return result;
}

#else

bool isTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

void setBinaryMode(std::FILE*) {}

std::optional<std::filesystem::path> executableDirectory() {
    // Linux names the running program here; elsewhere the caller falls back to other places.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return self.parent_path();
}

std::FILE* openForWriting(const std::filesystem::path& path, bool createNew) {
    // "x": O_EXCL, as C11 has it; "e": O_CLOEXEC.
    std::FILE* file = std::fopen(path.c_str(), createNew ? "wbxe" : "wbe");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

void keepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

int openForReading(const std::string& name) {
    return name == "-" ? 0 : open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

void closeDescriptor(int descriptor) {
    close(descriptor);
}

std::optional<uint64_t> regularFilePosition(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const off_t position = lseek(descriptor, 0, SEEK_CUR);
    return position < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(position));
}

bool seekTo(int descriptor, uint64_t position) {
    return lseek(descriptor, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool isFolder(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

ReadResult readOrWake(int descriptor, char* into, size_t size, int wakeDescriptor) {
    ReadResult result;
    pollfd watched[2] = {{descriptor, POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
    for (;;) {
        // A negative descriptor is skipped by poll, so without a wake descriptor this only waits.
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            return result;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            result.woken = true;
            return result;
        }
        const ssize_t got = read(descriptor, into, size);
        if (got >= 0) {
            result.count = static_cast<size_t>(got);
            return result;
        }
        if (errno != EINTR && errno != EAGAIN) {
            result.error = errno;
            return result;
        }
    }
}

#endif

}  // namespace pmphost::platform
