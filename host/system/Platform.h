#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "system/FilePath.h"

namespace pmphost {

// The few things the host needs from the operating system beyond the standard library.
namespace platform {

// True when the stream is an interactive terminal (for the progress bar and the preview).
bool isTerminal(std::FILE* stream);

// Switches a standard stream to binary mode, so that image bytes pass unchanged on Windows.
void setBinaryMode(std::FILE* stream);

// The folder of the running program, when the system can tell.
std::optional<FilePath> executableDirectory();

// Makes a write to a pipe whose reader has gone fail with EPIPE, which the writer reports (exit
// status 1), instead of ending the program silently by SIGPIPE. Nothing to do on Windows.
void reportBrokenPipes();

// Lets the C library keep memory that is freed and soon allocated again (on glibc: no trimming of
// the heap below 64 MiB, no separate mappings below 32 MiB). A batch allocates and frees zlib's
// state of about 260 KB per image; handed back each time, it comes back as 64 page
// faults per image, a quarter of the time of a one-thread batch. Elsewhere nothing changes.
void keepFreedMemory();

// A random number from the system, to seed the names of temporary files: on POSIX getentropy, one
// request to the kernel (std::random_device first probes the processor for a random-number
// instruction, each probe a trap to the hypervisor on a virtual machine); on Windows
// std::random_device, which asks the system.
uint64_t randomSeed();

// What a path names, symlinks followed; unknown when the system cannot tell (no permission).
enum class FileKind { missing, regular, directory, other, unknown };
FileKind fileKind(const FilePath& path);
// The path with every symlink resolved in the part of it that exists, the rest lexically normal
// (std::filesystem::weakly_canonical); on failure an empty path and the reason.
FilePath weaklyCanonical(const FilePath& path, std::error_code& error);
// The path from the root: a relative one is taken from the current folder.
FilePath absolutePath(const FilePath& path, std::error_code& error);
// True when both paths name one existing file.
bool isSameFile(const FilePath& first, const FilePath& second);
// Makes the folder and the folders above it that do not exist (std::filesystem::create_directories);
// the system's reason on failure, "not a directory" when a file has its name.
std::error_code createDirectories(const FilePath& path);

// A folder kept open while files are made in it by name (on POSIX systems a descriptor, so that
// each file costs no look-up of the folder's path; elsewhere the path).
class OpenFolder {
  public:
    // Opens the folder; the system's reason on failure (then every call below fails the same way).
    OpenFolder(const FilePath& path, std::error_code& error);
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    const FilePath& path() const { return folderPath; }

    // What a name in the folder is, a symlink not followed, with its permission bits and number of
    // hard links (1 where the system does not tell).
    struct Entry {
        enum class Kind { missing, regular, symlink, other, unknown } kind = Kind::unknown;
        uint32_t mode = 0;
        uint64_t links = 1;
    };
    Entry lookUp(const std::string& name) const;
    // The names in the folder now (without "." and ".."); empty when it cannot be read.
    std::vector<std::string> names() const;
    // The descriptor of a file with no name in the folder, where the system has them (Linux:
    // O_TMPFILE); -1 when it does not, and the caller makes a named one.
    int createUnnamed() const;
    // Gives the unnamed file a name; EEXIST when the name is taken.
    std::error_code linkUnnamed(int file, const std::string& name) const;
    // Creates the name anew (failing with EEXIST when it exists) or truncates it; the descriptor,
    // or -1 with errno on failure.
    int createNamed(const std::string& name, bool createNew) const;
    // Sets the permission bits of an open file (those of the image it replaces), unless a new file
    // has them already; false on failure.
    static bool setMode(int file, uint32_t mode);
    std::error_code rename(const std::string& from, const std::string& to) const;
    void remove(const std::string& name) const;

  private:
    FilePath folderPath;
    int descriptor = -1;
    mutable std::atomic<bool> unnamedRefused{false};
};

// Writes all count bytes to a descriptor; 0, or the errno of the failed write.
int writeAll(int descriptor, const char* bytes, size_t count);
// Closes a descriptor that was written to; 0, or the errno of a write failure reported there.
int closeWritten(int descriptor);

// A file opened for reading by descriptor (standard input is 0); -1, with errno set, on failure.
int openForReading(const std::string& name);
void closeDescriptor(int descriptor);

// Where reading stands in a regular file, which can be read through and returned to; nothing for
// pipes, terminals and devices.
std::optional<uint64_t> regularFilePosition(int descriptor);
bool seekTo(int descriptor, uint64_t position);
// True when the descriptor is a folder, which opens but cannot be read.
bool isFolder(int descriptor);

// The result of readOrWake: bytes read (0 at the end of the input), a failure with its errno, or
// the wake descriptor became readable first.
struct ReadResult {
    size_t count = 0;
    int error = 0;
    bool woken = false;
};

// Reads up to size bytes, waiting until there are some, the input ends, or wakeDescriptor (when it
// is not -1) becomes readable: a pipe held open without data must not keep an interrupted batch
// from ending. On Windows the wake descriptor is not watched.
ReadResult readOrWake(int descriptor, char* into, size_t size, int wakeDescriptor);

}  // namespace platform
}  // namespace pmphost
