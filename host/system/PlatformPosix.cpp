// The platform layer on Linux and the other POSIX systems; PlatformWindows.cpp is the same on Windows.
#include "system/Platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__APPLE__)
#include <sys/random.h>
#endif

#include "system/FileError.h"

namespace pmphost::platform {

bool isTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

void setBinaryMode(std::FILE*) {}

std::optional<FilePath> executableDirectory() {
    // Linux names the running program here; elsewhere the caller falls back to other places.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            return FilePath(target).parent_path();
        }
        target.resize(target.size() * 2);
    }
}

namespace {

// What stat says of the path; unknown with the reason when it fails for another reason than a
// missing file or folder.
FileKind statKind(const FilePath& path, std::error_code& error) {
    error.clear();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return FileKind::missing;
        }
        error = errnoCode(errno);
        return FileKind::unknown;
    }
    if (S_ISREG(status.st_mode)) {
        return FileKind::regular;
    }
    return S_ISDIR(status.st_mode) ? FileKind::directory : FileKind::other;
}

FilePath canonical(const FilePath& path, std::error_code& error) {
    char* const resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        error = errnoCode(errno);
        return {};
    }
    FilePath result(resolved);
    std::free(resolved);
    return result;
}

// The elements of a path as std::filesystem::path iterates them: the root, each name, and an empty
// name when the path ends with a separator.
std::vector<FilePath> elementsOf(const FilePath& path) {
    std::vector<FilePath> elements;
    const std::string& text = path.string();
    if (path.is_absolute()) {
        elements.emplace_back("/");
    }
    bool named = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            elements.emplace_back(text.substr(start, end - start));
            named = true;
        }
        start = end + 1;
    }
    if (named && text.back() == '/') {
        elements.emplace_back("");
    }
    return elements;
}

// mkdir, where a folder of that name made meanwhile is no failure.
std::error_code createDirectory(const FilePath& path) {
    if (mkdir(path.c_str(), 0777) == 0) {
        return {};
    }
    const int reason = errno;
    std::error_code ignored;
    if (reason == EEXIST && statKind(path, ignored) == FileKind::directory) {
        return {};
    }
    return errnoCode(reason);
}

}  // namespace

uint64_t randomSeed() {
    uint64_t seed = 0;
    // Only a kernel older than getentropy (Linux 3.17) refuses.
    if (getentropy(&seed, sizeof seed) != 0) {
        seed = std::random_device{}();
    }
    return seed;
}

FileKind fileKind(const FilePath& path) {
    std::error_code ignored;
    return statKind(path, ignored);
}

FilePath weaklyCanonical(const FilePath& path, std::error_code& error) {
    const FileKind kind = statKind(path, error);
    if (kind == FileKind::unknown) {
        return {};
    }
    if (kind != FileKind::missing) {
        return canonical(path, error);
    }
    // The longest leading part that exists is resolved; the rest is appended as it is written.
    const std::vector<FilePath> elements = elementsOf(path);
    FilePath existing;
    size_t next = 0;
    for (; next < elements.size(); ++next) {
        FilePath longer = existing / elements[next];
        const FileKind partKind = statKind(longer, error);
        if (partKind == FileKind::unknown) {
            return {};
        }
        if (partKind == FileKind::missing) {
            break;
        }
        existing = std::move(longer);
    }
    FilePath result = existing.empty() ? existing : canonical(existing, error);
    if (error) {
        return {};
    }
    for (; next < elements.size(); ++next) {
        result /= elements[next];
    }
    return result.lexically_normal();
}

FilePath absolutePath(const FilePath& path, std::error_code& error) {
    error.clear();
    if (path.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return {};
    }
    if (path.is_absolute()) {
        return path;
    }
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            error = errnoCode(errno);
            return {};
        }
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return FilePath(folder) / path;
}

bool isSameFile(const FilePath& first, const FilePath& second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    return stat(first.c_str(), &firstStatus) == 0 && stat(second.c_str(), &secondStatus) == 0 &&
           firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

OpenFolder::OpenFolder(const FilePath& path, std::error_code& error) : folderPath(path) {
#if defined(O_PATH)
    constexpr int searchOnly = O_PATH;
#else
    constexpr int searchOnly = O_RDONLY;
#endif
    descriptor = open(path.empty() ? "." : path.c_str(), searchOnly | O_DIRECTORY | O_CLOEXEC);
    error = descriptor < 0 ? errnoCode(errno) : std::error_code();
}

OpenFolder::~OpenFolder() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

OpenFolder::Entry OpenFolder::lookUp(const std::string& name) const {
    struct stat status {};
    Entry entry;
    if (fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        entry.kind = errno == ENOENT ? Entry::Kind::missing : Entry::Kind::unknown;
        return entry;
    }
    entry.kind = S_ISREG(status.st_mode)   ? Entry::Kind::regular
                 : S_ISLNK(status.st_mode) ? Entry::Kind::symlink
                 : S_ISDIR(status.st_mode) ? Entry::Kind::unknown
                                           : Entry::Kind::other;
    // The permission bits, not set-user-ID, set-group-ID or sticky, which a new image should not get.
    entry.mode = static_cast<uint32_t>(status.st_mode & 0777);
    entry.links = static_cast<uint64_t>(status.st_nlink);
    return entry;
}

std::vector<std::string> OpenFolder::names() const {
    std::vector<std::string> found;
    // A descriptor of its own that can be read (the folder's may be search-only), given to the
    // listing, which closes it.
    const int listed = openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const folder = listed < 0 ? nullptr : fdopendir(listed);
    if (folder == nullptr) {
        if (listed >= 0) {
            close(listed);
        }
        return found;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            found.push_back(name);
        }
    }
    closedir(folder);
    return found;
}

namespace {

#if defined(O_TMPFILE)
// An unnamed file is named through its /proc entry, which needs no privilege (AT_EMPTY_PATH does).
bool canNameUnnamedFiles() {
    static const bool procMounted = access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}
#endif

// The permission bits of a new file: 0666 less the umask, read once (reading it sets it).
uint32_t newFileMode() {
    static const uint32_t mode = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<uint32_t>(0666 & ~mask);
    }();
    return mode;
}

}  // namespace

int OpenFolder::createUnnamed() const {
#if defined(O_TMPFILE)
    if (canNameUnnamedFiles() && !unnamedRefused.load(std::memory_order_relaxed)) {
        // 0666 less the umask, as a named file gets.
        const int file = openat(descriptor, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // A kernel or file system without unnamed files: the folder's other files are named.
        if (file < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            unnamedRefused.store(true, std::memory_order_relaxed);
        }
        return file;
    }
#endif
    return -1;
}

std::error_code OpenFolder::linkUnnamed(int file, const std::string& name) const {
#if defined(AT_EMPTY_PATH)
    // By the descriptor itself where the system lets this process (Linux 6.10 on, or with
    // CAP_DAC_READ_SEARCH): no path to walk. Once refused, by the /proc entry for the rest of the
    // run, which needs no privilege.
    static std::atomic<bool> emptyPathRefused{false};
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (linkat(file, "", descriptor, name.c_str(), AT_EMPTY_PATH) == 0) {
            return {};
        }
        if (errno != ENOENT && errno != EPERM) {
            return errnoCode(errno);
        }
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
#endif
    const std::string procEntry = "/proc/self/fd/" + std::to_string(file);
    if (linkat(AT_FDCWD, procEntry.c_str(), descriptor, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        return errnoCode(errno);
    }
    return {};
}

int OpenFolder::createNamed(const std::string& name, bool createNew) const {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (createNew ? O_EXCL : O_TRUNC);
    return openat(descriptor, name.c_str(), flags, 0666);
}

bool OpenFolder::setMode(int file, uint32_t mode) {
    return mode == newFileMode() || fchmod(file, static_cast<mode_t>(mode)) == 0;
}

int writeAll(int descriptor, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return 0;
}

int closeWritten(int descriptor) {
    return close(descriptor) == 0 || errno == EINTR ? 0 : errno;
}

std::error_code OpenFolder::rename(const std::string& from, const std::string& to) const {
    if (renameat(descriptor, from.c_str(), descriptor, to.c_str()) != 0) {
        return errnoCode(errno);
    }
    return {};
}

void OpenFolder::remove(const std::string& name) const {
    unlinkat(descriptor, name.c_str(), 0);
}

std::error_code createDirectories(const FilePath& path) {
    if (path.empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code error;
    const FileKind kind = statKind(path, error);
    if (kind == FileKind::directory || kind == FileKind::unknown) {
        return error;
    }
    if (kind != FileKind::missing) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    // The missing folders from the deepest up, then made from the top down. A trailing separator,
    // "." and ".." name no folder of their own.
    std::vector<FilePath> missing;
    FilePath above = path.filename().empty() ? path.parent_path() : path;
    FileKind aboveKind = FileKind::missing;
    do {
        const std::string name = above.filename().string();
        if (name != "." && name != "..") {
            missing.push_back(above);
        }
        above = above.parent_path();
        if (above.empty()) {
            break;
        }
        // A folder above that cannot be looked at is left to mkdir, whose reason is the one reported.
        aboveKind = fileKind(above);
        if (aboveKind == FileKind::regular || aboveKind == FileKind::other) {
            return std::make_error_code(std::errc::not_a_directory);
        }
    } while (aboveKind == FileKind::missing);
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (const std::error_code made = createDirectory(*folder)) {
            return made;
        }
    }
    return {};
}

void reportBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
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

}  // namespace pmphost::platform
