// The platform layer on Windows; PlatformPosix.cpp is the same on Linux and the other POSIX systems.
#include "system/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include "system/FileError.h"

namespace pmphost::platform {

bool isTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

void setBinaryMode(std::FILE* stream) {
    _setmode(_fileno(stream), _O_BINARY);
}

std::optional<FilePath> executableDirectory() {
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

void reportBrokenPipes() {}

void keepFreedMemory() {}

uint64_t randomSeed() {
    return std::random_device{}();
}

FileKind fileKind(const FilePath& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return FileKind::missing;
    }
    if (error) {
        return FileKind::unknown;
    }
    if (std::filesystem::is_regular_file(status)) {
        return FileKind::regular;
    }
    return std::filesystem::is_directory(status) ? FileKind::directory : FileKind::other;
}

FilePath weaklyCanonical(const FilePath& path, std::error_code& error) {
    return std::filesystem::weakly_canonical(path, error);
}

FilePath absolutePath(const FilePath& path, std::error_code& error) {
    return std::filesystem::absolute(path, error);
}

bool isSameFile(const FilePath& first, const FilePath& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

// Windows keeps the folder's path: its files are made by path, as before.
OpenFolder::OpenFolder(const FilePath& path, std::error_code& error) : folderPath(path) {
    const FileKind kind = fileKind(path.empty() ? FilePath(".") : path);
    error =
        kind == FileKind::directory ? std::error_code() : std::make_error_code(std::errc::not_a_directory);
}

OpenFolder::~OpenFolder() = default;

OpenFolder::Entry OpenFolder::lookUp(const std::string& name) const {
    Entry entry;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folderPath / name, error))) {
        entry.kind = Entry::Kind::symlink;
        return entry;
    }
    switch (fileKind(folderPath / name)) {
        case FileKind::missing:
            entry.kind = Entry::Kind::missing;
            break;
        case FileKind::regular:
            entry.kind = Entry::Kind::regular;
            break;
        case FileKind::other:
            entry.kind = Entry::Kind::other;
            break;
        default:
            entry.kind = Entry::Kind::unknown;
            break;
    }
    return entry;
}

std::vector<std::string> OpenFolder::names() const {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath, error)) {
        found.push_back(entry.path().filename().string());
    }
    return found;
}

int OpenFolder::createUnnamed() const {
    return -1;
}

std::error_code OpenFolder::linkUnnamed(int, const std::string&) const {
    return std::make_error_code(std::errc::operation_not_supported);
}

int OpenFolder::createNamed(const std::string& name, bool createNew) const {
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | (createNew ? _O_EXCL : _O_TRUNC);
    return _wopen((folderPath / name).c_str(), flags, _S_IREAD | _S_IWRITE);
}

bool OpenFolder::setMode(int, uint32_t) {
    return true;
}

int writeAll(int descriptor, const char* bytes, size_t count) {
    while (count > 0) {
        // _write takes an unsigned int count.
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
        const int written = _write(descriptor, bytes, piece);
        if (written < 0) {
            return errno;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return 0;
}

int closeWritten(int descriptor) {
    return _close(descriptor) == 0 ? 0 : errno;
}

std::error_code OpenFolder::rename(const std::string& from, const std::string& to) const {
    std::error_code error;
    std::filesystem::rename(folderPath / from, folderPath / to, error);
    return error;
}

void OpenFolder::remove(const std::string& name) const {
    std::error_code ignored;
    std::filesystem::remove(folderPath / name, ignored);
}

std::error_code createDirectories(const FilePath& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return error;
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

}  // namespace pmphost::platform
